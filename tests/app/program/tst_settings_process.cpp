// The settings file as the real norvohelper-mini reads it from the command line, with no display:
// the default file in a config home of the test's own, beside the variables, against the demo
// service and a real aria2 on 127.0.0.1.
#include "tests/support/Aria2Daemon.h"
#include "tests/support/Environment.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tools/demo-service/DemoService.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

using loopback::Checksum;
using support::Patience;

const QString Secret = QStringLiteral("s3cret-token");
const QString Keys = QStringLiteral("the keys are author-host, service-host, client-checksum, "
                                    "request-timeout-ms, max-reply-bytes, aria2-rpc, aria2-secret.");
const int Mine = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const int Shared = Mine | QFileDevice::ReadGroup | QFileDevice::ReadOther;

const char* const Variables[] = {"NORVO_AUTHOR_HOST",        "NORVO_SERVICE_HOST",    "NORVO_CLIENT_CHECKSUM",
                                 "NORVO_REQUEST_TIMEOUT_MS", "NORVO_MAX_REPLY_BYTES", "NORVO_ARIA2_RPC",
                                 "NORVO_ARIA2_SECRET"};

QString error(const QString& line)
{
    return QStringLiteral("norvohelper-mini: ") + line + u'\n' + expected::TryHelp + u'\n';
}

// What standard output must match: the text itself, where {gid} stands for one of aria2's GIDs.
QRegularExpression outputPattern(const QString& text)
{
    return QRegularExpression(
        QLatin1Char('^') +
        QRegularExpression::escape(text).replace(QLatin1String("\\{gid\\}"), QLatin1String("[0-9a-f]{16}")) +
        QLatin1Char('$'));
}

bool writeSettings(const QString& path, const QString& text, int permissions)
{
    QFile settings(path);
    return QDir().mkpath(QFileInfo(path).path()) && settings.open(QIODevice::WriteOnly) &&
           settings.write(text.toUtf8()) == text.toUtf8().size() &&
           settings.setPermissions(QFileDevice::Permissions(permissions));
}

} // namespace

class TestSettingsProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void table_data();
    void table();

private:
    // The row's text with {service}, {link}, {checksum}, {secret}, {aria2} (aria2's host and port),
    // {file} (the default settings file) and {given} (another one) filled in.
    QString filled(QString text) const;
    QProcessEnvironment environmentWith(const QStringList& variables) const;
    QString defaultFile() const { return m_home->filePath(QStringLiteral("config/norvohelper-mini/config")); }
    QString givenFile() const { return m_home->filePath(QStringLiteral("given")); }

    std::unique_ptr<DemoService> m_service;
    quint16 m_port = 0;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<Aria2Daemon> m_aria2;
};

void TestSettingsProcess::initTestCase()
{
    m_service = std::make_unique<DemoService>(Checksum);
    m_port = m_service->listen();
    QVERIFY(m_port != 0);
    // The addresses are the service's own, so that aria2 fetches nothing from elsewhere.
    m_service->serveFiles();
}

void TestSettingsProcess::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_aria2.reset();
}

QString TestSettingsProcess::filled(QString text) const
{
    const QString aria2 = m_aria2 ? QUrl(m_aria2->rpcAddress()).authority() : QStringLiteral("127.0.0.1:9");
    return text.replace(QLatin1String("{service}"), loopback::host(m_port))
        .replace(QLatin1String("{link}"), loopback::shareLink(m_port, QStringLiteral("nvdemo1")))
        .replace(QLatin1String("{checksum}"), Checksum)
        .replace(QLatin1String("{secret}"), Secret)
        .replace(QLatin1String("{aria2}"), aria2)
        .replace(QLatin1String("{file}"), defaultFile())
        .replace(QLatin1String("{given}"), givenFile());
}

// No variable of the program's but the row's, and a home and config home of the test's own.
QProcessEnvironment TestSettingsProcess::environmentWith(const QStringList& variables) const
{
    QProcessEnvironment environment = support::commandLineEnvironment({}, {}, m_home->path());
    for (const char* variable : Variables)
        environment.remove(QLatin1String(variable));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), filled(variable.section(u'=', 1)));
    return environment;
}

void TestSettingsProcess::table_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("file"); // the default settings file's text; none when empty
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("given"); // the text of another settings file at {given}; none when empty
    QTest::addColumn<bool>("aria2");    // a real aria2 with the secret {secret}
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString hosts = QStringLiteral("service-host = {service}\nauthor-host = {service}\n");
    const QString service = hosts + QStringLiteral("client-checksum = {checksum}\n");
    // The service serves its files: its addresses are its own.
    QString addresses;
    for (const QString& address : DemoService::files().front().downloadUrls) {
        const QUrl url(address);
        addresses += QStringLiteral("http://{service}") + url.path() + u'?' + url.query() + u'\n';
    }
    const QStringList get{"--get", "{link}"};
    const QStringList send{"--send", "{link}"};

    QTest::newRow("file only") << QStringList{} << "# the demo service\n\n" + service << Mine << "" << false
                               << get << 0 << addresses << "";
    QTest::newRow("environment over file") << QStringList{"NORVO_CLIENT_CHECKSUM={checksum}"}
                                           << hosts + "client-checksum = FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
                                           << Mine << "" << false << get << 0 << addresses << "";
    QTest::newRow("no file: the built-in values")
        << QStringList{"NORVO_SERVICE_HOST={service}", "NORVO_AUTHOR_HOST={service}"} << "" << Mine << ""
        << false << get << 1 << ""
        << "{link}: " + expected::InvalidCode + u'\n';
    QTest::newRow("unknown key") << QStringList{} << service + "proxy = http://127.0.0.1:3128\n"
                                 << Mine << "" << false << get << 2 << ""
                                 << error("{file}:4: unknown key; " + Keys);
    QTest::newRow("repeated key") << QStringList{} << service + "\nservice-host = {service}\n"
                                  << Mine << "" << false << get << 2 << ""
                                  << error("{file}:5: service-host is given again; it was given on line 1.");
    QTest::newRow("bad value")
        << QStringList{} << service + "request-timeout-ms = 30s\n"
        << Mine << "" << false << get << 2 << ""
        << error("{file}:4: request-timeout-ms must be a whole number of milliseconds from 1 to 3600000; it "
                 "is \"30s\".");
    QTest::newRow("the secret never echoed")
        << QStringList{} << service + "aria2-rpc = http://{aria2}/jsonrpc\n{secret}\n"
        << Mine << "" << false << send << 2 << "" << error("{file}:5: this line is no \"key = value\".");
    QTest::newRow("token in the aria2 address")
        << QStringList{} << service + "aria2-rpc = http://token:{secret}@{aria2}/jsonrpc\n"
        << Mine << "" << true << send << 0 << "{gid}\n"
        << "";
    QTest::newRow("a wrong token in the aria2 address")
        << QStringList{} << service + "aria2-rpc = http://token:not-it@{aria2}/jsonrpc\n"
        << Mine << "" << true << send << 5 << ""
        << "{link}: " + expected::Aria2Refused + "Unauthorized\n";
    QTest::newRow("token in both places") << QStringList{"NORVO_ARIA2_SECRET={secret}"}
                                          << service + "aria2-rpc = http://token:{secret}@{aria2}/jsonrpc\n"
                                          << Mine << "" << false << send << 2 << ""
                                          << error("aria2's secret is given twice, as the token in {file}:4: "
                                                   "aria2-rpc and as NORVO_ARIA2_SECRET: "
                                                   "give it once.");
    for (const char* scheme : {"ws", "wss"})
        QTest::addRow("%s://", scheme)
            << QStringList{}
            << service + QStringLiteral("aria2-rpc = %1://token:{secret}@{aria2}/jsonrpc\n").arg(scheme)
            << Mine << "" << false << send << 2 << ""
            << error("{file}:4: aria2-rpc is a WebSocket address; this program speaks aria2's HTTP JSON-RPC: "
                     "give "
                     "its http or https address, like http://127.0.0.1:6800/jsonrpc.");
    QTest::newRow("aria2-secret in a 0644 file")
        << QStringList{} << service + "aria2-rpc = http://{aria2}/jsonrpc\naria2-secret = {secret}\n"
        << Shared << "" << true << send << 0 << "{gid}\n"
        << "norvohelper-mini: {file}: others can read this file, and it holds aria2's secret; make it yours "
           "alone: chmod 600 {file}\n";
    QTest::newRow("aria2-secret in a 0600 file")
        << QStringList{} << service + "aria2-rpc = http://{aria2}/jsonrpc\naria2-secret = {secret}\n"
        << Mine << "" << true << send << 0 << "{gid}\n"
        << "";
    QTest::newRow("a 0644 file without a secret")
        << QStringList{} << service << Shared << "" << false << get << 0 << addresses << "";
    // --config FILE ({given}) and --no-config: rows below.
    const QString wrongChecksum = QStringLiteral("client-checksum = FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n");
    const QStringList fromGiven{"--config", "{given}", "--get", "{link}"};
    QTest::newRow("--config FILE, the default file unread")
        << QStringList{} << hosts + wrongChecksum << Mine << service << false << fromGiven << 0 << addresses
        << "";
    QTest::newRow("--config FILE, the variable over it")
        << QStringList{"NORVO_CLIENT_CHECKSUM={checksum}"} << "" << Mine << hosts + wrongChecksum << false
        << fromGiven << 0 << addresses << "";
    QTest::newRow("--config FILE, a bad value by its file and line")
        << QStringList{} << service << Mine << service + "max-reply-bytes = 12\n"
        << false << fromGiven << 2 << ""
        << error("{given}:4: max-reply-bytes must be a whole number of bytes from 1024 to 268435456; it is "
                 "\"12\".");
    QTest::newRow("--config FILE that is not there")
        << QStringList{} << service << Mine << "" << false << fromGiven << 2 << ""
        << error("{given}: the settings file cannot be read: No such file or directory.");
    QTest::newRow("--no-config: the file unread, the variables used")
        << QStringList{"NORVO_SERVICE_HOST={service}", "NORVO_AUTHOR_HOST={service}",
                       "NORVO_CLIENT_CHECKSUM={checksum}"}
        << service + "proxy = http://127.0.0.1:3128\n"
        << Mine << "" << false << QStringList{"--no-config", "--get", "{link}"} << 0 << addresses << "";
}

// Each row runs the program once; the secret shows in none of its output.
void TestSettingsProcess::table()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, file);
    QFETCH(int, permissions);
    QFETCH(QString, given);
    QFETCH(bool, aria2);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    if (aria2) {
        m_aria2 = std::make_unique<Aria2Daemon>(Secret);
        QVERIFY(m_aria2->start());
    }
    if (!file.isEmpty())
        QVERIFY(writeSettings(defaultFile(), filled(file), permissions));
    if (!given.isEmpty())
        QVERIFY(writeSettings(givenFile(), filled(given), permissions));
    for (QString& argument : arguments)
        argument = filled(argument);

    QProcess program;
    program.setProcessEnvironment(environmentWith(variables));
    QSignalSpy finished(&program, &QProcess::finished);
    program.start(QStringLiteral(NORVO_PROGRAM), arguments);
    QVERIFY(finished.wait(Patience));
    const QString gotOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString gotErr = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(!gotOut.contains(Secret) && !gotErr.contains(Secret), qPrintable(gotErr));
    QCOMPARE(gotErr, filled(err));
    QVERIFY2(outputPattern(filled(out)).match(gotOut).hasMatch(), qPrintable(gotOut));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
}

QTEST_GUILESS_MAIN(TestSettingsProcess)
#include "tst_settings_process.moc"
