#include "tests/support/WinePrefix.h"

#include "tests/support/Patience.h"
#include "tests/support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <utility>

namespace {

// Whether the process has opened a socket: a wineserver does so once it serves its prefix.
bool listening(qint64 pid)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    const QStringList entries = descriptors.entryList(QDir::Files | QDir::System);
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
        return QFile::symLinkTarget(descriptors.filePath(entry)).contains(QLatin1String("socket:"));
    });
}

} // namespace

WinePrefix::WinePrefix(QString windowsQtBin)
    : m_windowsQtBin(std::move(windowsQtBin))
{
}

WinePrefix::~WinePrefix()
{
    if (m_server && m_server->running()) {
        support::runIn(environment(QProcessEnvironment::systemEnvironment()), QStringLiteral("wineserver"),
                       {QStringLiteral("-k")}, {}, support::Patience);
        m_server->process().waitForFinished(support::Patience);
    }
}

QProcessEnvironment WinePrefix::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("WINEPREFIX"), QDir(m_folder.path()).filePath(QStringLiteral("prefix")));
    base.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    base.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    base.insert(QStringLiteral("WINEPATH"), m_windowsQtBin);
    return base;
}

// The server comes first and serves before the first program asks for one, which would otherwise
// start one of its own; its helpers then start once, not for every program.
bool WinePrefix::start(QString& error)
{
    if (!m_folder.isValid() || !QDir(m_folder.path()).mkdir(QStringLiteral("prefix"))) {
        error = QStringLiteral("no folder for the prefix: ") + m_folder.errorString();
        return false;
    }
    const QProcessEnvironment wine = environment(QProcessEnvironment::systemEnvironment());
    const QString log = QDir(m_folder.path()).filePath(QStringLiteral("wineserver.log"));
    m_server = std::make_unique<ChildProcess>(
        QStringLiteral("wineserver"),
        QStringList{QStringLiteral("--foreground"), QStringLiteral("--persistent")}, wine,
        [&log](QProcess& process) {
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.setStandardOutputFile(log);
        });
    const qint64 pid =
        m_server->process().waitForStarted(support::Patience) ? m_server->process().processId() : 0;
    if (pid == 0 ||
        !QTest::qWaitFor([&] { return listening(pid) || !m_server->running(); }, support::Patience) ||
        !m_server->running()) {
        error = QStringLiteral("wineserver does not serve: ") + support::logTail(log);
        return false;
    }
    const support::Output made = support::runIn(
        wine, QStringLiteral("wine"), {QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("exit")},
        {}, support::Patience);
    error = made.error;
    return made.ok;
}

QString windowsPath(QString path)
{
    return QStringLiteral("Z:") + path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}
