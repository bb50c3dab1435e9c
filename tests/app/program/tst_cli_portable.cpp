// The real norvohelper-mini started from the command line against the demo service in this process:
// this build's program (tst_cli_portable), or under Wine the Windows build's norvohelper-mini.exe
// (tst_cli_portable_wine) or the norvohelper-mini.com a console runs (tst_cli_portable_wine_console).
// The rows it shares with tst_cli_process, links from a batch file, replies only the engine can read,
// and its output whole through a pipe and into a file.
#include "app/lookup/Settings.h"
#include "tests/support/Aria2StandIn.h"
#include "tests/support/CommandLineCases.h"
#include "tests/support/Environment.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tests/support/WinePrefix.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/ServiceReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using loopback::Checksum;
using support::Patience;

#ifdef NORVO_WINDOWS_PROGRAM
// The Windows build's program, started through Wine in a prefix of this test's own. It writes its
// standard output and error through the C runtime's text mode, which ends each line with CR LF.
constexpr bool UnderWine = true;
const QString Program = QStringLiteral("wine");
const QStringList ProgramArguments{QStringLiteral(NORVO_WINDOWS_PROGRAM)};
#else
constexpr bool UnderWine = false;
const QString Program = QStringLiteral(NORVO_PROGRAM);
const QStringList ProgramArguments;
#endif

struct Ended {
    int status = -1;
    QByteArray out;
    QString err;
};

// What a test does to the program's channels before it starts: a file for its standard output.
using OutputTo = std::function<void(QProcess&)>;

// Lines as the program under test prints them.
QString printed(QString lines)
{
    return UnderWine ? lines.replace(u'\n', QLatin1String("\r\n")) : lines;
}

QString addressLines(const QStringList& addresses)
{
    return addresses.join(u'\n') + u'\n';
}

QStringList addressesOf(const QByteArray& reply)
{
    QStringList addresses;
    for (const QJsonValue entry : QJsonDocument::fromJson(reply).object().value("DownloadUrl").toArray())
        addresses << entry.toObject().value("Url").toString();
    return addresses;
}

} // namespace

class TestCliPortable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void run_data();
    void run();
    void sendToAnAria2StandIn_data();
    void sendToAnAria2StandIn();
    void batchFile_data();
    void batchFile();
    void replyTheEngineReads_data();
    void replyTheEngineReads();
    void outputReachesItWhole_data();
    void outputReachesItWhole();

private:
    QProcessEnvironment environmentFor(quint16 servicePort, const QString& checksum = Checksum) const;
    // The program with `arguments`, its standard output a pipe unless `outputTo` says otherwise.
    Ended started(const QStringList& arguments, const QProcessEnvironment& environment,
                  const QByteArray& input = {}, const OutputTo& outputTo = {}) const;
    QString link(const QString& pickCode) const { return loopback::shareLink(m_port, pickCode); }
    // A file of this machine as the program names it.
    static QString programPath(const QString& path) { return UnderWine ? windowsPath(path) : path; }

    std::unique_ptr<WinePrefix> m_wine;
    std::unique_ptr<DemoService> m_service;
    quint16 m_port = 0;
    QTemporaryDir m_home;
};

void TestCliPortable::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The suite's config home, which holds no settings file; Wine's programs have the prefix's own.
    const QString settingsFile = app::defaultSettingsFile();
    QVERIFY2(settingsFile.isEmpty() || !QFileInfo::exists(settingsFile), qPrintable(settingsFile));
#ifdef NORVO_WINDOWS_PROGRAM
    QVERIFY2(
        QFile::exists(ProgramArguments.front()),
        qPrintable(ProgramArguments.front() + QStringLiteral(" is not there: build the windows preset, or "
                                                             "set NORVO_WINDOWS_PROGRAM_DIR to its folder")));
    QVERIFY2(QFile::exists(QStringLiteral(WINDOWS_QT_BIN "/Qt6Core.dll")),
             "there is no Qt for Windows (tools/bootstrap --windows builds it)");
    m_wine = std::make_unique<WinePrefix>(QStringLiteral(WINDOWS_QT_BIN));
    QString error;
    QVERIFY2(m_wine->start(error), qPrintable(error));
#endif
    m_service = std::make_unique<DemoService>(Checksum);
    m_port = m_service->listen();
    QVERIFY(m_port != 0);
}

void TestCliPortable::cleanupTestCase()
{
    m_wine.reset();
}

QProcessEnvironment TestCliPortable::environmentFor(quint16 servicePort, const QString& checksum) const
{
    const QProcessEnvironment environment =
        support::commandLineEnvironment(loopback::host(servicePort), checksum, m_home.path());
    return m_wine ? m_wine->environment(environment) : environment;
}

Ended TestCliPortable::started(const QStringList& arguments, const QProcessEnvironment& environment,
                               const QByteArray& input, const OutputTo& outputTo) const
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (outputTo)
        outputTo(process);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(Program, ProgramArguments + arguments);
    process.write(input);
    process.closeWriteChannel();
    // In the event loop: the services answer from this process.
    if (!finished.wait(Patience)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

void TestCliPortable::run_data()
{
    commandline::addLookupColumns();
    commandline::addLookupRows(m_port);
}

// Help's first line alone is compared; the rest is the options' list.
void TestCliPortable::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, checksum);
    QFETCH(quint16, servicePort);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Ended ended = started(arguments, environmentFor(servicePort, checksum));
    const QString output = QString::fromUtf8(ended.out);
    QCOMPARE(ended.err, printed(err));
    QCOMPARE(arguments.contains("--help") ? output.section(u'\n', 0, 0) + u'\n' : output, printed(out));
    QCOMPARE(ended.status, status);
}

void TestCliPortable::sendToAnAria2StandIn_data()
{
    commandline::addSendColumns();
    commandline::addSendRows(m_port);
}

// --send to an aria2 that takes the call, answers wrong or not at all: one call, none elsewhere.
void TestCliPortable::sendToAnAria2StandIn()
{
    QFETCH(Aria2Fault, fault);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Aria2StandIn aria2(fault);
    QProcessEnvironment environment = environmentFor(m_port);
    environment.insert(QStringLiteral("NORVO_ARIA2_RPC"), aria2.rpcAddress());
    environment.insert(QStringLiteral("NORVO_REQUEST_TIMEOUT_MS"),
                       QString::number(commandline::SendTimeLimitMs));
    const Ended ended = started({"--send", link("nvdemo1")}, environment);
    QCOMPARE(ended.err, printed(err));
    QCOMPARE(QString::fromUtf8(ended.out), printed(out));
    QCOMPARE(ended.status, status);
    QCOMPARE(aria2.requests(), 1);
    QCOMPARE(aria2.redirectedRequests(), 0);
}

void TestCliPortable::batchFile_data()
{
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::addColumn<QByteArray>("start"); // before the file's first line
    QTest::addColumn<bool>("standardInput");
    QTest::addColumn<QString>("name");
    const QString plain = QStringLiteral("links.txt");
    QTest::newRow("a file, LF") << QByteArray("\n") << QByteArray() << false << plain;
    QTest::newRow("a file, CR LF as Windows editors write it")
        << QByteArray("\r\n") << QByteArray() << false << plain;
    QTest::newRow("a file that starts with UTF-8's byte order mark")
        << QByteArray("\r\n") << QByteArray("\xef\xbb\xbf") << false << plain;
    // Not in every code page: the name reaches the program only as the system keeps it.
    QTest::newRow("a file with a Chinese name")
        << QByteArray("\n") << QByteArray() << false << QStringLiteral("链接列表.txt");
    QTest::newRow("-a -: standard input, CR LF") << QByteArray("\r\n") << QByteArray() << true << plain;
}

// -a FILE: a link a line, blank lines and # lines skipped, the links in the file's order.
void TestCliPortable::batchFile()
{
    QFETCH(QByteArray, lineBreak);
    QFETCH(QByteArray, start);
    QFETCH(bool, standardInput);
    QFETCH(QString, name);
    const QByteArrayList lines{link("nvdemo3").toUtf8(), "", "# the second demo file is left for later",
                               "  " + link("nvdemo1").toUtf8() + "  ", ""};
    const QByteArray links = start + lines.join(lineBreak);
    const QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(links), links.size());
    file.close();
    const Ended ended = standardInput ? started({"-a", "-"}, environmentFor(m_port), links)
                                      : started({"-a", programPath(file.fileName())}, environmentFor(m_port));
    QCOMPARE(ended.err, QString());
    QCOMPARE(QString::fromUtf8(ended.out), printed(addressLines(DemoService::files().at(2).downloadUrls +
                                                                DemoService::files().at(0).downloadUrls)));
    QCOMPARE(ended.status, 0);
}

void TestCliPortable::replyTheEngineReads_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message"); // after the link on standard error, if any
    const DemoFile& first = DemoService::files().front();
    const QByteArray reply = pickCodeReply(first);
    const QString addresses = addressLines(first.downloadUrls);
    const QByteArray html = "text/html; charset=utf-8";
    QTest::newRow("HTML around the reply")
        << html << "<!DOCTYPE html><html><head><title>Norvo</title></head><body>" + reply + "</body></html>"
        << 0 << addresses << QString();
    QByteArray escaped = reply;
    escaped.replace("\"", "&quot;");
    QTest::newRow("HTML, the reply's quotes as entities")
        << html << "<html><body><p>" + escaped + "</p></body></html>" << 0 << addresses << QString();
    QTest::newRow("HTML that names no file")
        << html << QByteArray("<html><body><h1>系统维护中</h1><p>请稍后再试</p></body></html>") << 1
        << QString() << expected::InvalidCode;
    // The browser engine's body text leaves out what a style hides; Qt's reader of HTML, which the
    // Windows engine reads with, keeps it, so that the reply names a file and gives no address.
    QTest::newRow("HTML whose only file name is hidden")
        << html
        << QByteArray("<html><body><div style=\"display:none\">FileName</div><p>维护中</p></body></html>")
        << (UnderWine ? 3 : 1) << QString() << (UnderWine ? expected::NoAddresses : expected::InvalidCode);
    // Not one JSON document: the chain of replacements makes the result box's lines of it.
    QTest::newRow("plain text that is not JSON")
        << QByteArray("text/plain; charset=utf-8")
        << QByteArray("{\"DownloadUrl\":[{\"Url\":\"http://dl.norvo.example/a.zip\"}],\"UrlKey\":\"k\","
                      "\"FileName\":\"a.zip\"} and more")
        << 0 << addressLines({"http://dl.norvo.example/a.zip"}) << QString();
}

// A reply that is not JSON text goes to the engine program, which reads it as a page: on Linux the
// browser engine, on Windows Qt's own reader of HTML.
void TestCliPortable::replyTheEngineReads()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, message);
    LocalServer service;
    const QString code = QStringLiteral("page");
    service.setReply(loopback::requestTarget(loopback::settingsFor(service.port()), code),
                     {200, contentType, body});
    const QString page = loopback::shareLink(service.port(), code);
    const Ended ended = started({page}, environmentFor(service.port()));
    QCOMPARE(ended.err,
             message.isEmpty() ? QString() : printed(page + QStringLiteral(": ") + message + u'\n'));
    QCOMPARE(QString::fromUtf8(ended.out), printed(out));
    QCOMPARE(ended.status, status);
}

void TestCliPortable::outputReachesItWhole_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::newRow("a pipe") << false;
    QTest::newRow("a file") << true;
}

// Addresses of a reply of 256 KiB, far more than a pipe holds at once: every byte arrives, in order,
// as the program wrote it, before it ends.
void TestCliPortable::outputReachesItWhole()
{
    QFETCH(bool, toFile);
    const QString code = QLatin1String(DemoService::SizedReplyPrefix) + QStringLiteral("256");
    const QStringList addresses = addressesOf(sizedReply(code, 256 * 1024));
    QVERIFY(addresses.size() > 1000);
    const QTemporaryDir folder;
    const QString outFile = QDir(folder.path()).filePath(QStringLiteral("addresses.txt"));
    const OutputTo intoFile = [&outFile](QProcess& process) {
        process.setStandardOutputFile(outFile);
    };
    const Ended ended = started({link(code)}, environmentFor(m_port), {}, toFile ? intoFile : OutputTo());
    QCOMPARE(ended.err, QString());
    QCOMPARE(ended.status, 0);
    QByteArray out = ended.out;
    if (toFile) {
        QCOMPARE(out, QByteArray());
        QFile written(outFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        out = written.readAll();
    }
    const QString whole = printed(addressLines(addresses));
    QCOMPARE(out.size(), whole.toUtf8().size());
    QCOMPARE(QString::fromUtf8(out), whole);
}

QTEST_GUILESS_MAIN(TestCliPortable)

#include "tst_cli_portable.moc"
