// A command line from the input: how it is split, and what, if anything, reaches the desktop's
// opener. Whatever does is one web address, never an option of the opener.

#include "fuzz/FuzzInput.h"
#include "fuzz/Require.h"
#include "platform/shell/BrowserCommand.h"
#include "platform/shell/CommandLine.h"

#include <QUrl>

#include <algorithm>

using fuzz::require;

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Without quotes or backslashes the runtime's rules come down to splitting at runs of blanks.
QStringList plainSplit(QStringView text)
{
    // Splits at spaces first and then each piece at tabs; skipping empty parts makes a mixed run
    // of both count as one separator.
    QStringList words;
    for (const QStringView word : text.split(u' ', Qt::SkipEmptyParts)) {
        for (const QStringView part : word.split(u'\t', Qt::SkipEmptyParts))
            words.append(part.toString());
    }
    return words;
}

void checkSplit(const QString& line)
{
    const QStringList items = platform::splitCommandLine(line);
    // A line of blanks alone still gives one item, an empty program name.
    require(line.isEmpty() == items.isEmpty(), "only an empty line gives no items");
    // Quotes and backslashes can change where an item ends, so the plain model below is compared
    // only without them.
    if (line.contains(u'"') || line.contains(u'\\'))
        return;
    // For "app  a b" this is 3: the first item is "app" and the rest splits into "a" and "b". A
    // leading blank gives 0 and an empty name; without a blank it is the whole length.
    const qsizetype programEnd = std::find_if(line.cbegin(), line.cend(), isBlank) - line.cbegin();
    require(items.value(0) == line.left(programEnd), "the program name runs to the first blank");
    require(items.mid(1) == plainSplit(QStringView(line).mid(programEnd)), "plain arguments split at blanks");
}

bool startsWebAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool isOneToken(const QString& text)
{
    // The comparison with a space covers the control characters below it as well; 0x7f is the one
    // ASCII control character above.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c <= u' ' || c == QChar(0x7f); });
}

void checkOpener(const QString& line)
{
    // Either step may refuse the line, and then nothing reaches the opener and there is nothing to
    // check.
    const std::optional<QStringList> arguments = platform::browserArguments(line);
    if (!arguments)
        return;
    const std::optional<QString> address = platform::openerAddress(*arguments);
    if (!address)
        return;
    require(*arguments == QStringList{*address}, "the opener gets the browser's one argument");
    require(!address->startsWith(u'-'), "the opener never gets an option");
    require(startsWebAddress(*address), "the opener gets an http or https address");
    require(isOneToken(*address), "the address holds no blank or control character");
    // Strict parsing leaves the host empty for a malformed address too, so this also fails on one
    // that does not parse.
    require(!QUrl(*address, QUrl::StrictMode).host().isEmpty(), "the address has a host");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString line = fuzz::textOf(data, size);
    checkSplit(line);
    checkOpener(line);
    return 0;
}
