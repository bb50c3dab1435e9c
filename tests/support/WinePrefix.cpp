#include "tests/support/WinePrefix.h"

#include "tests/support/Patience.h"
#include "tests/support/Processes.h"
#include "tests/support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <utility>

namespace {

// The prefix's wineserver in a shell that, once told to end, has the server end every process of
// the prefix, then removes the prefix: helpers left without a server would live on.
const QString Keeper = QStringLiteral(
    "trap 'wineserver --kill; rm -rf \"$WINEPREFIX\"' TERM; wineserver --foreground --persistent & wait");

// Whether a process `pid` started has opened a socket: a wineserver does so once it serves.
bool childListens(qint64 pid)
{
    const QList<qint64> children = descendants(pid);
    return std::any_of(children.begin(), children.end(), [](qint64 child) {
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(child));
        const QStringList entries = descriptors.entryList(QDir::Files | QDir::System);
        return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
            return QFile::symLinkTarget(descriptors.filePath(entry)).contains(QLatin1String("socket:"));
        });
    });
}

} // namespace

WinePrefix::WinePrefix(QString windowsQtBin, QProcessEnvironment base)
    : m_windowsQtBin(std::move(windowsQtBin))
    , m_base(std::move(base))
{
}

QProcessEnvironment WinePrefix::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("WINEPREFIX"), path());
    base.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    base.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    base.insert(QStringLiteral("WINEPATH"), m_windowsQtBin);
    return base;
}

QString WinePrefix::path() const
{
    return QDir(m_folder.path()).filePath(QStringLiteral("prefix"));
}

// The server comes first and serves before the first program asks for one, which would otherwise
// start one of its own; its helpers then start once, not for every program.
bool WinePrefix::start(QString& error)
{
    if (!m_folder.isValid() || !QDir(m_folder.path()).mkdir(QStringLiteral("prefix"))) {
        error = QStringLiteral("no folder for the prefix: ") + m_folder.errorString();
        return false;
    }
    const QProcessEnvironment wine = environment(m_base);
    const QString log = QDir(m_folder.path()).filePath(QStringLiteral("wineserver.log"));
    m_keeper = std::make_unique<ChildProcess>(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), Keeper},
                                              wine, [&log](QProcess& process) {
                                                  process.setProcessChannelMode(QProcess::MergedChannels);
                                                  process.setStandardOutputFile(log);
                                              });
    const qint64 pid =
        m_keeper->process().waitForStarted(support::Patience) ? m_keeper->process().processId() : 0;
    if (pid == 0 ||
        !QTest::qWaitFor([&] { return childListens(pid) || !m_keeper->running(); }, support::Patience) ||
        !m_keeper->running()) {
        error = QStringLiteral("wineserver does not serve: ") + support::logTail(log);
        return false;
    }
    const support::Output made = support::runIn(
        wine, QStringLiteral("wine"), {QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("exit")},
        {}, support::Patience);
    error = made.error;
    // Its server still runs: no other served the prefix.
    if (made.ok && !m_keeper->running())
        error = QStringLiteral("another wineserver served the prefix: ") + support::logTail(log);
    return made.ok && m_keeper->running();
}

QString windowsPath(QString path)
{
    return QStringLiteral("Z:") + path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}
