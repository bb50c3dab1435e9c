/*
 * Recognises a command line that starts iexplore and returns its arguments, then tells whether
 * they amount to one web address. A quoted program path is left to the command-line splitter; an
 * unquoted one is found by trying longer and longer prefixes.
 */
#include "platform/shell/BrowserCommand.h"

#include "platform/shell/CommandLine.h"

#include <QUrl>

namespace platform {

namespace {

bool namesBrowser(QStringView path)
{
    // Without a backslash lastIndexOf gives -1, so the name starts at 0.
    const QStringView name = path.mid(path.lastIndexOf(u'\\') + 1);
    return name.compare(u"iexplore.exe", Qt::CaseInsensitive) == 0 ||
           name.compare(u"iexplore", Qt::CaseInsensitive) == 0;
}

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

} // namespace

std::optional<QStringList> browserArguments(const QString& commandLine)
{
    if (commandLine.startsWith(u'"')) {
        QStringList items = splitCommandLine(commandLine);
        if (!namesBrowser(items.first()))
            return std::nullopt;
        items.removeFirst();
        return items;
    }
    const QStringView line(commandLine);
    // For C:\Program Files\iexplore.exe x, "C:\Program" fails and the next candidate matches,
    // leaving " x" to split. The end of the line also closes a candidate.
    for (qsizetype end = 0; end <= line.size(); ++end) {
        const bool candidateEnds = end == line.size() || line[end] == u' ' || line[end] == u'\t';
        if (candidateEnds && namesBrowser(line.left(end)))
            return splitArguments(line.mid(end));
    }
    return std::nullopt;
}

std::optional<QString> openerAddress(const QStringList& browserArguments)
{
    if (browserArguments.size() != 1 || !isWebAddress(browserArguments.first()))
        return std::nullopt;
    return browserArguments.first();
}

} // namespace platform
