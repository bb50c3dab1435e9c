// The real norvohelper-mini started from the command line with no display, against the demo
// service on 127.0.0.1.
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tools/demo-service/DemoService.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The first start of the web engine alone can take seconds.
constexpr int Patience = 60000;

const QString Checksum = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString Usage = QStringLiteral("Try 'norvohelper-mini --help' for more information.");

struct Ended {
    int status = -1;
    QString out;
    QString err;
};

} // namespace

class TestCliProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void run_data();
    void run();

private:
    // Waits in the event loop: the service answers from this process.
    Ended started(const QStringList& arguments, const QString& checksum) const;
    QString link(const QString& pickCode) const { return loopback::shareLink(m_port, pickCode); }

    std::unique_ptr<DemoService> m_service;
    quint16 m_port = 0;
    QTemporaryDir m_home;
};

void TestCliProcess::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_service = std::make_unique<DemoService>(Checksum);
    m_port = m_service->listen();
    QVERIFY(m_port != 0);
}

Ended TestCliProcess::started(const QStringList& arguments, const QString& checksum) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* gone : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "http_proxy", "all_proxy"})
        environment.remove(QLatin1String(gone));
    environment.insert(QStringLiteral("NORVO_SERVICE_HOST"), loopback::host(m_port));
    environment.insert(QStringLiteral("NORVO_AUTHOR_HOST"), loopback::host(m_port));
    environment.insert(QStringLiteral("NORVO_CLIENT_CHECKSUM"), checksum);
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(NORVO_PROGRAM), arguments);
    if (!finished.wait(Patience)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCliProcess::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString bad = QStringLiteral("not a checksum");
    QTest::newRow("--version") << QStringList{"--version"} << Checksum << 0
                               << "norvohelper-mini 3.1 (3.1.0.0)\n"
                               << "";
    // Neither needs the settings to be right.
    QTest::newRow("-v, a wrong setting")
        << QStringList{"-v"} << bad << 0 << "norvohelper-mini 3.1 (3.1.0.0)\n"
        << "";
    QTest::newRow("--help, a wrong setting")
        << QStringList{"--help"} << bad << 0 << "Usage: norvohelper-mini [options] [LINK...]\n"
        << "";
    QStringList addresses = DemoService::files().front().downloadUrls;
    addresses << DemoService::files().at(1).downloadUrls;
    QTest::newRow("--get") << QStringList{"--get", link("nvdemo1"), link("nvdemo2")} << Checksum << 0
                           << addresses.join(u'\n') + u'\n' << "";
    QTest::newRow("--get, an invalid code")
        << QStringList{"--get", link("nosuchcode")} << Checksum << 1 << ""
        << link("nosuchcode") + QStringLiteral(": ") + expected::InvalidCode + u'\n';
    QTest::newRow("a wrong setting")
        << QStringList{"--get", link("nvdemo1")} << bad << 2 << ""
        << "norvohelper-mini: NORVO_CLIENT_CHECKSUM must be 32 characters of 0-9 "
           "and A-F (uppercase); it has 14 characters.\n" +
               Usage + u'\n';
    QTest::newRow("an unknown option")
        << QStringList{"--get", link("nvdemo1"), "--bogus"} << Checksum << 2 << ""
        << "norvohelper-mini: Unknown option 'bogus'.\n" + Usage + u'\n';
}

// Help's first line alone is compared; the rest is the options' list.
void TestCliProcess::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, checksum);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Ended ended = started(arguments, checksum);
    QCOMPARE(ended.err, err);
    QCOMPARE(arguments.contains("--help") ? ended.out.section(u'\n', 0, 0) + u'\n' : ended.out, out);
    QCOMPARE(ended.status, status);
}

QTEST_GUILESS_MAIN(TestCliProcess)

#include "tst_cli_process.moc"
