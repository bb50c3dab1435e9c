#include "tests/support/Aria2Daemon.h"

#include "tests/support/ClosedPort.h"
#include "tests/support/Environment.h"
#include "tests/support/Patience.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTest>

namespace {

bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

} // namespace

Aria2Daemon::Aria2Daemon(QString secret)
    : m_secret(std::move(secret))
    , m_port(closedPort())
{
}

Aria2Daemon::~Aria2Daemon() = default;

bool Aria2Daemon::start()
{
    // It fetches from 127.0.0.1 only, never through a proxy the test process may have been given.
    m_process = std::make_unique<ChildProcess>(
        QStringLiteral("aria2c"),
        QStringList{"--no-conf", "--quiet", "--enable-rpc",
                    QStringLiteral("--rpc-listen-port=%1").arg(m_port),
                    QStringLiteral("--rpc-secret=") + m_secret, "--dir=" + m_folder.path()},
        support::withoutProxies(QProcessEnvironment::systemEnvironment()));
    if (!m_process->process().waitForStarted())
        return false;
    // Ready once it takes connections; one that has ended never will.
    bool ready = false;
    const auto settled = [&] {
        ready = accepts(m_port);
        return ready || !m_process->running();
    };
    return QTest::qWaitFor(settled, support::Patience) && ready;
}

QString Aria2Daemon::rpcAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/jsonrpc").arg(m_port);
}

QMap<QString, QByteArray> Aria2Daemon::savedFiles() const
{
    QMap<QString, QByteArray> files;
    const QDir folder(m_folder.path());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}
