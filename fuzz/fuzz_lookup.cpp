// The lookup on text from the input. Line 1 is the service host (through the settings, as the program
// reads it; the built-in settings when it is refused), line 2 the pasted link, the rest a reply body.
// The rewriting in one pass is held against its chain of steps on that body and on the whole input
// read as UTF-16.

#include "app/Lookup.h"
#include "app/Messages.h"
#include "app/Settings.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/Require.h"
#include "tests/support/RewriteChain.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>

using fuzz::require;

namespace {

const QString Label = QStringLiteral("\r\n真实下载地址:\r\n");

app::Settings settingsFor(const QString& serviceHost)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("NORVO_SERVICE_HOST"), serviceHost);
    const app::SettingsOrError read = app::readSettings(environment);
    return read.settings ? *read.settings : *app::readSettings(QProcessEnvironment()).settings;
}

void checkPickCode(const QString& link, const QString& prefix)
{
    const QString code = app::PickCodeFromLink(link, prefix);
    require((link.size() - code.size()) % prefix.size() == 0, "only whole prefixes are removed");
    require(link.contains(prefix) || code == link, "a link without the prefix is the pick code");
    require(code.contains(prefix) || app::PickCodeFromLink(prefix + code, prefix) == code,
            "a share link gives its pick code");
}

void checkRequestAddress(const app::Settings& settings, const QString& pickCode)
{
    const QUrl address(app::RequestAddress(settings, pickCode), QUrl::StrictMode);
    require(address.isValid(), "the request address is a valid address");
    const QUrlQuery query(address);
    const QStringList keys{"ct", "ac", "pickcode", "checksum", "version"};
    QStringList found;
    for (const auto& item : query.queryItems())
        found.append(item.first);
    require(found == keys, "the query has exactly its five keys, in order");
    require(query.queryItemValue(QStringLiteral("pickcode"), QUrl::FullyDecoded) == pickCode,
            "the pickcode value decodes to the pick code");
}

// Characters of the body that the rewriting removes or turns into line breaks.
bool rewritingDrops(QChar c)
{
    return QStringView(u"\\\",[]{}*").contains(c);
}

void checkAnyReply(const QString& body)
{
    const QString result = app::RewriteReply(body);
    if (!app::NamesAFile(body)) {
        require(result == app::messages::InvalidCode,
                "a reply naming no file gives the invalid-code message");
        return;
    }
    require(std::none_of(result.cbegin(), result.cend(), rewritingDrops), "dropped characters stay dropped");
    require(!result.contains(QLatin1String(":http://")), "every address is put on a line of its own");
}

// The bytes as UTF-16 code units, two by two: every unit, lone surrogates too, which the text of
// the input as UTF-8 never holds.
QString codeUnitsOf(const std::uint8_t* data, std::size_t size)
{
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size / 2 * 2);
    return units;
}

void checkAsTheChain(const QString& body)
{
    require(app::RewriteReply(body) == rewrite_chain::rewriteReply(body),
            "the rewriting in one pass gives what its chain of steps gives");
}

// An address of a well-formed reply: whatever of the text the rewriting leaves as it is, so that
// it must come out unchanged. Without capitals it can hold none of the reply's key names.
QString addressFrom(const QString& text)
{
    QString address;
    for (const QChar c : text) {
        if (!rewritingDrops(c) && c != u':' && !(c >= u'A' && c <= u'Z'))
            address += c;
    }
    return address;
}

// A reply as the service sends it, with one download address per line of `lines`.
void checkWellFormedReply(const QStringList& lines)
{
    QStringList items;
    QString expected;
    for (const QString& line : lines) {
        const QString address = QStringLiteral("http://") + addressFrom(line);
        const QString escaped = QString(address).replace(u'/', QLatin1String(R"(\/)"));
        items.append(QStringLiteral(R"({"Url":"%1"})").arg(escaped));
        expected += Label + address;
    }
    const QString reply =
        QStringLiteral(R"({"DownloadUrl":[%1],"UrlKey":"k","FileName":"f"})").arg(items.join(u','));
    require(app::RewriteReply(reply) == expected, "each address of a reply follows its own label line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines = fuzz::textOf(data, size).split(u'\n');
    const app::Settings settings = settingsFor(lines.value(0));
    const QString link = lines.value(1);
    const QStringList bodyLines = lines.mid(2);

    checkPickCode(link, settings.ShareLinkPrefix());
    checkRequestAddress(settings, app::PickCodeFromLink(link, settings.ShareLinkPrefix()));
    const QString body = bodyLines.join(u'\n');
    checkAnyReply(body);
    checkAsTheChain(body);
    checkAsTheChain(codeUnitsOf(data, size));
    checkWellFormedReply(bodyLines);
    return 0;
}
