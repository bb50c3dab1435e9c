#include "platform/shell/Shell.h"

#include "platform/shell/BrowserCommand.h"
#include "platform/shell/CommandLine.h"

#include <QProcess>
#include <QStandardPaths>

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

} // namespace

qint64 Shell(const QString& commandLine, int /*showState*/) noexcept
{
    if (const auto browser = browserArguments(commandLine)) {
        const std::optional<QString> address = openerAddress(*browser);
        return address ? startDetached(QStringLiteral("xdg-open"), {*address}) : 0;
    }
    QStringList items = splitCommandLine(commandLine);
    if (items.isEmpty() || items.first().isEmpty())
        return 0;
    const QString program = items.takeFirst();
    return startDetached(program, items);
}

} // namespace platform
