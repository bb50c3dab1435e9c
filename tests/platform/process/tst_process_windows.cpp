/*
 * Checks two Windows matters: where settingsFolder points for different values of APPDATA, and how
 * a window program behaves when started directly or through its console companion. The first tests
 * change this process's own environment, so each saves APPDATA, calls the function, and restores
 * the value before it compares. The others start real processes: one compares output and exit
 * status over pipes and files, the last kills the companion and watches a local connection to
 * learn whether the program ended too.
 */
#include "platform/process/SettingsFolder.h"
#include "tests/support/Patience.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both programs are given the same arguments and have to give the same results, which is why one
// test can take either as a table column.
const QString WindowProgram = QStringLiteral(CONSOLE_STAND_IN);
const QString Companion = QStringLiteral(CONSOLE_STAND_IN_COMPANION);

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // The marker tells a file that could not be opened from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

class TestProcessWindows : public QObject {
    Q_OBJECT

private slots:
    void settingsFolderIsTheRoamingApplicationData_data();
    void settingsFolderIsTheRoamingApplicationData();
    void settingsFolderIsTheOneAPPDATANames();
    void linesAndStatusReachPipesAndFiles_data();
    void linesAndStatusReachPipesAndFiles();
    void companionKilledEndsTheProgram();
};

void TestProcessWindows::settingsFolderIsTheRoamingApplicationData_data()
{
    // Empty leaves APPDATA as it is, "unset" removes it, and any other text becomes its value.
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("APPDATA as Windows sets it") << QByteArray();
    QTest::newRow("APPDATA not set") << QByteArray("unset");
    // A relative path has to be passed over, with the same folder as a result as when the variable
    // is not set.
    QTest::newRow("APPDATA not absolute") << QByteArray("AppData");
}

void TestProcessWindows::settingsFolderIsTheRoamingApplicationData()
{
    QFETCH(QByteArray, variable);
    const QByteArray asSet = qgetenv("APPDATA");
    if (variable == "unset")
        qunsetenv("APPDATA");
    else if (!variable.isEmpty())
        qputenv("APPDATA", variable);

    const QString folder = platform::settingsFolder();
    // Has to come before the comparisons: a failing QCOMPARE returns at once, and later tests
    // would inherit the changed variable.
    qputenv("APPDATA", asSet);

    QCOMPARE(folder, QDir::fromNativeSeparators(QString::fromLocal8Bit(asSet)));
    QVERIFY2(folder.endsWith(QLatin1String("/AppData/Roaming")), qPrintable(folder));
    // Qt's own generic location is the machine's local folder, which does not follow the user.
    QVERIFY(folder != QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void TestProcessWindows::settingsFolderIsTheOneAPPDATANames()
{
    const QByteArray asSet = qgetenv("APPDATA");
    // Nothing here creates this folder: an absolute value is expected back as named, with only its
    // separators changed.
    qputenv("APPDATA", "C:\\elsewhere\\Roaming");
    const QString folder = platform::settingsFolder();
    qputenv("APPDATA", asSet);
    QCOMPARE(folder, QStringLiteral("C:/elsewhere/Roaming"));
}

void TestProcessWindows::linesAndStatusReachPipesAndFiles_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("toFiles");
    QTest::newRow("the program, into pipes") << WindowProgram << false;
    QTest::newRow("the program, into files") << WindowProgram << true;
    QTest::newRow("its console companion, into pipes") << Companion << false;
    QTest::newRow("its console companion, into files") << Companion << true;
}

void TestProcessWindows::linesAndStatusReachPipesAndFiles()
{
    QFETCH(QString, program);
    QFETCH(bool, toFiles);
    // Declared before the process so that it is destroyed after it, when the output files are no
    // longer in use.
    const QTemporaryDir dir;
    QProcess process;
    if (toFiles) {
        // Redirection applies only to a later start, so it must be set up before it.
        process.setStandardOutputFile(dir.filePath(QStringLiteral("out")));
        process.setStandardErrorFile(dir.filePath(QStringLiteral("err")));
    }

    // The arguments are the ones quoting can break: a blank inside, a quote inside, and an empty
    // one at the end.
    process.start(program, {QStringLiteral("print"), QStringLiteral("5"), QStringLiteral("a b"),
                            QStringLiteral("c\"d"), QString()});

    QVERIFY(process.waitForFinished(support::Patience));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 5);
    const QByteArray out =
        toFiles ? contentsOf(dir.filePath(QStringLiteral("out"))) : process.readAllStandardOutput();
    const QByteArray err =
        toFiles ? contentsOf(dir.filePath(QStringLiteral("err"))) : process.readAllStandardError();
    // The words are joined by '|', so the bar at the end stands for the empty argument. The first
    // line's "\n" became "\r\n" in text mode, while the "raw:" line was written with "\r\n". The
    // program flushes before the raw write, which fixes their order.
    QCOMPARE(out, QByteArray("out:a b|c\"d|\r\nraw:a b|c\"d|\r\n"));
    QCOMPARE(err, QByteArray("err:\r\n"));
}

void TestProcessWindows::companionKilledEndsTheProgram()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QProcess companion;
    companion.start(Companion, {QStringLiteral("hold"), QString::number(server.serverPort())});
    QVERIFY(server.waitForNewConnection(support::Patience));
    // The server owns this socket, so it is not deleted here and must not be used after the server
    // is gone.
    QTcpSocket* const program = server.nextPendingConnection();
    QVERIFY(program->waitForReadyRead(support::Patience));
    QCOMPARE(program->readLine(), QByteArray("holding\n"));

    // The companion is ended from outside and can run no code of its own, so the program's end
    // cannot depend on a farewell from it.
    companion.kill();

    // The program's end of the connection closes when it ends: well before its own time is out.
    if (program->state() == QAbstractSocket::ConnectedState)
        QVERIFY(QSignalSpy(program, &QTcpSocket::disconnected).wait(support::Patience));
}

QTEST_GUILESS_MAIN(TestProcessWindows)
#include "tst_process_windows.moc"
