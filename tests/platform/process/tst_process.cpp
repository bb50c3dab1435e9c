/*
 * Checks standard input and output, and the watch on a parent process, from outside: each test
 * starts a helper program whose first argument picks its role. The echo tests write to the
 * helper's pipe and compare what comes back. The watch tests listen on a local port that the
 * helper connects to only after it has accepted its parent, so a connection proves the watch is on
 * and its closing shows that the helper ended. Helpers started here are held in Child objects, so
 * a failed check, which returns early, still ends them.
 */
#include "tests/support/Patience.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// PROCESS_CHILD has to expand to a string literal, since QStringLiteral takes nothing else.
const QString ChildProgram = QStringLiteral(PROCESS_CHILD);

// A child ended by the test when it goes, whatever it was doing.
class Child {
public:
    // Returns before the program runs and reports no failure, so a test that needs the process id
    // or a live pipe calls waitForStarted first.
    explicit Child(const QStringList& arguments) { m_process.start(ChildProgram, arguments); }
    ~Child()
    {
        // Does nothing if the process has already ended. The wait lets it be gone before QProcess
        // is destroyed.
        m_process.kill();
        m_process.waitForFinished(support::Patience);
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// Bytes no text mode leaves alone: line ends of both kinds, a NUL, and ^Z, which ends a text
// stream on Windows.
QByteArray controlBytes()
{
    // The length is given because a NUL inside would otherwise end the array after 9 bytes. The
    // literal is split after \x1a because the "e" that follows would be read as another hex digit.
    return QByteArray("a\nb\r\nc\r\r\n\0d\x1a"
                      "e\n",
                      14);
}

QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(27);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// The watcher of a `watch` child once it has said so.
std::unique_ptr<QTcpSocket> watcherOn(QTcpServer& server)
{
    if (!server.waitForNewConnection(support::Patience))
        return nullptr;
    std::unique_ptr<QTcpSocket> watcher(server.nextPendingConnection());
    // The server is the socket's parent and would delete it as well; cutting that tie leaves the
    // unique_ptr as sole owner.
    watcher->setParent(nullptr);
    // 9 is the length of "watching\n", which may arrive in parts. A timeout or a closed connection
    // ends the loop, and the comparison below then gives null.
    while (watcher->bytesAvailable() < 9 && watcher->waitForReadyRead(support::Patience)) {
    }
    return watcher->readLine() == "watching\n" ? std::move(watcher) : nullptr;
}

} // namespace

class TestProcess : public QObject {
    Q_OBJECT

private slots:
    void inputComesBackAsItWas_data();
    void inputComesBackAsItWas();
    void piecesComeBeforeTheInputEnds();
    void watcherEndsWithItsParentKilled();
    void watchOfAProcessNotTheParentIsRefused_data();
    void watchOfAProcessNotTheParentIsRefused();
};

void TestProcess::inputComesBackAsItWas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pieces");
    // No byte is sent, so the end of input alone has to make the helper finish.
    QTest::newRow("nothing") << QByteArray() << 1;
    QTest::newRow("line ends, NUL and ^Z") << controlBytes() << 1;
    QTest::newRow("1 MiB of every byte, in pieces") << noise(1024 * 1024) << 7;
}

void TestProcess::inputComesBackAsItWas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pieces);
    Child echo({QStringLiteral("echo")});
    QProcess& process = echo.process();
    QVERIFY(process.waitForStarted(support::Patience));

    // The +1 keeps the step above zero for empty input and the count within pieces: 1048576 / 7 +
    // 1 = 149797, so six full pieces and a last one of 149794.
    const qsizetype piece = bytes.size() / pieces + 1;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        process.write(bytes.mid(at, piece));
    // Takes effect once the queued bytes are written; the helper then sees the end of its input
    // and quits.
    process.closeWriteChannel();

    QVERIFY(process.waitForFinished(support::Patience));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QByteArray back = process.readAllStandardOutput();
    // Sizes first, then a plain QVERIFY, so that a failure reports two numbers instead of the
    // bytes themselves.
    QCOMPARE(back.size(), bytes.size());
    QVERIFY(back == bytes);
}

void TestProcess::piecesComeBeforeTheInputEnds()
{
    Child echo({QStringLiteral("echo")});
    QProcess& process = echo.process();
    QVERIFY(process.waitForStarted(support::Patience));
    // The write channel stays open here, so an echo that waited for the end of input would time
    // out. The second piece has no line end, which also rules out waiting for whole lines.
    for (const QByteArray& piece : {QByteArray("first\n"), QByteArray("second")}) {
        process.write(piece);
        QByteArray back;
        while (back.size() < piece.size() && process.waitForReadyRead(support::Patience))
            back += process.readAllStandardOutput();
        QCOMPARE(back, piece);
        QCOMPARE(process.state(), QProcess::Running);
    }
}

void TestProcess::watcherEndsWithItsParentKilled()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Child parent({QStringLiteral("parent"), QString::number(server.serverPort())});
    const std::unique_ptr<QTcpSocket> watcher = watcherOn(server);
    QVERIFY(watcher);

    // A kill gives the parent no chance to stop its own child, so the watcher has to notice by
    // itself. The state is tested before waiting because a disconnection already seen would not be
    // signalled again.
    parent.process().kill();

    // The watcher's end of the connection closes when it ends: well before its own time is out.
    if (watcher->state() == QAbstractSocket::ConnectedState)
        QVERIFY(QSignalSpy(watcher.get(), &QTcpSocket::disconnected).wait(support::Patience));
}

void TestProcess::watchOfAProcessNotTheParentIsRefused_data()
{
    QTest::addColumn<QString>("whose");
    QTest::newRow("a sibling that runs") << "sibling";
    QTest::newRow("a process that has ended") << "ended";
    QTest::newRow("no process") << "none";
}

void TestProcess::watchOfAProcessNotTheParentIsRefused()
{
    QFETCH(QString, whose);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Child sibling({QStringLiteral("echo")});
    QVERIFY(sibling.process().waitForStarted(support::Patience));
    // Read while the process runs, because QProcess reports 0 once it has finished.
    qint64 pid = sibling.process().processId();
    if (whose == QLatin1String("ended")) {
        sibling.process().kill();
        QVERIFY(sibling.process().waitForFinished(support::Patience));
    } else if (whose == QLatin1String("none")) {
        pid = 0;
    }

    Child watcher({QStringLiteral("watch"), QString::number(pid), QString::number(server.serverPort())});

    QVERIFY(watcher.process().waitForFinished(support::Patience));
    // The helper returns 3 before it tries to connect; 2 would mean bad arguments and 4 a port it
    // could not reach.
    QCOMPARE(watcher.process().exitCode(), 3);
    QVERIFY(!server.hasPendingConnections());
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
