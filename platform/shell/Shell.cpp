#include "platform/shell/Shell.h"

#include "platform/shell/BrowserCommand.h"
#include "platform/shell/CommandLine.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

qint64 startDetached(const QString& program, const QStringList& arguments)
{
    // Looked up here rather than by QProcess so that PATH is read at the moment of the call.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    qint64 pid = 0;
    if (path.isEmpty() || !QProcess::startDetached(path, arguments, QString(), &pid))
        return 0;
    return pid;
}

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// The default browser's opener takes one address; anything else has no meaning for it.
qint64 openInDefaultBrowser(const QStringList& arguments)
{
    if (arguments.size() != 1 || !isWebAddress(arguments.first()))
        return 0;
    return startDetached(QStringLiteral("xdg-open"), arguments);
}

} // namespace

qint64 Shell(const QString& commandLine, int /*showState*/) noexcept
{
    if (const auto browser = browserArguments(commandLine))
        return openInDefaultBrowser(*browser);
    QStringList items = splitCommandLine(commandLine);
    if (items.isEmpty() || items.first().isEmpty())
        return 0;
    const QString program = items.takeFirst();
    return startDetached(program, items);
}

} // namespace platform
