// The real norvohelper-mini started from the command line with no display, against the demo
// service on 127.0.0.1.
#include "tests/support/Aria2Daemon.h"
#include "tests/support/Aria2StandIn.h"
#include "tests/support/AuthProxy.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/CommandLineCases.h"
#include "tests/support/Environment.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/ServiceReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

using support::Patience;

using loopback::Checksum;

const QString Secret = QStringLiteral("s3cret-token");

struct Ended {
    int status = -1;
    QString out;
    QString err;
    qint64 pid = 0;
};

// With LD_DEBUG=files, the dynamic loader of each process writes what it loads to a file of its own.
struct LoadedLibraries {
    explicit LoadedLibraries(const QString& directory)
        : prefix(QDir(directory).filePath(QStringLiteral("loaded")))
    {
    }

    void setUp(QProcessEnvironment& environment) const
    {
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), prefix);
    }

    // The processes that loaded a library whose name has `part`.
    QList<qint64> loading(const QString& part) const
    {
        QList<qint64> pids;
        const QFileInfo file(prefix);
        for (const QFileInfo& log : QDir(file.path()).entryInfoList({file.fileName() + ".*"}, QDir::Files)) {
            QFile read(log.filePath());
            if (read.open(QIODevice::ReadOnly) && read.readAll().contains(part.toUtf8()))
                pids << log.suffix().toLongLong();
        }
        return pids;
    }

    QString prefix;
};

} // namespace

class TestCliProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void run_data();
    void run();
    void engineOnlyWhenNeeded();
    void verboseTellsTheRequest();
    void verboseTellsTheStatusThatCame();
    void aria2DownloadsEachFileOnce();
    void sendToAria2_data();
    void sendToAria2();
    void sendToAnAria2StandIn_data();
    void sendToAnAria2StandIn();
    void sendToAria2HandsOnASafeName();
    void proxyLogin_data();
    void proxyLogin();
    void completion_data();
    void completion();
    void zshAndFishCompletion_data();
    void zshAndFishCompletion();
    void timeoutOverTheSettings_data();
    void timeoutOverTheSettings();
    void linksOnStandardInput_data();
    void linksOnStandardInput();
    void desktopStartOpensTheWindow();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();

private:
    // Waits in the event loop: the service answers from this process.
    // Against the demo service, or the one at `servicePort`.
    // The program's environment: no display and no proxy, the service (and the author) at
    // `serviceHost`, its home in the run's own folder.
    QProcessEnvironment environmentFor(const QString& serviceHost, const QString& checksum = Checksum) const;
    Ended started(const QStringList& arguments, const QString& checksum,
                  const LoadedLibraries* loaded = nullptr, quint16 servicePort = 0) const;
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

QProcessEnvironment TestCliProcess::environmentFor(const QString& serviceHost, const QString& checksum) const
{
    QProcessEnvironment environment = support::withoutProxies(QProcessEnvironment::systemEnvironment());
    for (const char* gone : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(gone));
    environment.insert(QStringLiteral("NORVO_SERVICE_HOST"), serviceHost);
    environment.insert(QStringLiteral("NORVO_AUTHOR_HOST"), serviceHost);
    environment.insert(QStringLiteral("NORVO_CLIENT_CHECKSUM"), checksum);
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    return environment;
}

Ended TestCliProcess::started(const QStringList& arguments, const QString& checksum,
                              const LoadedLibraries* loaded, quint16 servicePort) const
{
    const quint16 port = servicePort != 0 ? servicePort : m_port;
    QProcessEnvironment environment = environmentFor(loopback::host(port), checksum);
    if (loaded)
        loaded->setUp(environment);

    QProcess process;
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(NORVO_PROGRAM), arguments);
    const qint64 pid = process.processId();
    if (!finished.wait(Patience)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()), pid};
}

void TestCliProcess::run_data()
{
    commandline::addLookupColumns();
    commandline::addLookupRows(m_port);
}

// Help's first line alone is compared; the rest is the options' list.
void TestCliProcess::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, checksum);
    QFETCH(quint16, servicePort);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Ended ended = started(arguments, checksum, nullptr, servicePort);
    QCOMPARE(ended.err, err);
    QCOMPARE(arguments.contains("--help") ? ended.out.section(u'\n', 0, 0) + u'\n' : ended.out, out);
    QCOMPARE(ended.status, status);
}

// Loading the engine's libraries holds a run up before it does anything: a run whose replies are
// JSON loads none, and one that needs the engine has it in a program of its own.
void TestCliProcess::engineOnlyWhenNeeded()
{
    const QString engineLibrary = QStringLiteral("libQt6WebEngineCore");
    const QTemporaryDir jsonRun;
    const LoadedLibraries json(jsonRun.path());
    const Ended fromJson = started({"--get", link("nvdemo1")}, Checksum, &json);
    QCOMPARE(fromJson.status, 0);
    QCOMPARE(json.loading(QStringLiteral("libQt6Network")), QList<qint64>{fromJson.pid});
    QCOMPARE(json.loading(engineLibrary), QList<qint64>());

    LocalServer service;
    const QByteArray reply = pickCodeReply(DemoService::files().front());
    const app::Settings settings = loopback::settingsFor(service.port(), Checksum);
    service.setReply(loopback::requestTarget(settings, QStringLiteral("html")),
                     {200, "text/html; charset=utf-8", reply});
    const QTemporaryDir htmlRun;
    const LoadedLibraries html(htmlRun.path());
    const Ended fromHtml = started({"--get", loopback::shareLink(service.port(), QStringLiteral("html"))},
                                   Checksum, &html, service.port());
    QCOMPARE(fromHtml.status, 0);
    QCOMPARE(fromHtml.out, DemoService::files().front().downloadUrls.join(u'\n') + u'\n');
    const QList<qint64> engine = html.loading(engineLibrary);
    QVERIFY(!engine.isEmpty());
    QVERIFY(!engine.contains(fromHtml.pid));
}

// Where each request went and how it ended, without the checksum.
void TestCliProcess::verboseTellsTheRequest()
{
    const Ended ended = started({"-v", link("nvdemo1")}, Checksum);
    QCOMPARE(ended.status, 0);
    QVERIFY2(!ended.err.contains(Checksum), qPrintable(ended.err));
    const QRegularExpression line(
        QRegularExpression::escape(link("nvdemo1") + QStringLiteral(": http://") + loopback::host(m_port) +
                                   QStringLiteral("/?ct=upload_api&ac=get_pick_code_info&pickcode=nvdemo1"
                                                  "&checksum=***&version=1160 HTTP 200 in ")) +
        QStringLiteral("\\d+ ms\n"));
    QVERIFY2(line.match(ended.err).hasMatch(), qPrintable(ended.err));
}

// A reply the engine reads keeps the status it came with.
void TestCliProcess::verboseTellsTheStatusThatCame()
{
    LocalServer service;
    const app::Settings settings = loopback::settingsFor(service.port(), Checksum);
    service.setReply(loopback::requestTarget(settings, QStringLiteral("none")), {204, "text/plain", {}});
    const Ended ended = started({"-v", loopback::shareLink(service.port(), QStringLiteral("none"))}, Checksum,
                                nullptr, service.port());
    QVERIFY2(ended.err.contains(QRegularExpression(QStringLiteral("&version=1160 HTTP 204 in \\d+ ms\n"))),
             qPrintable(ended.err));
}

// `--aria2 | aria2c -i -` with a real aria2c, from share links to files on disk: each file once,
// under the name its reply gave, with its bytes, though its addresses are two mirrors.
void TestCliProcess::aria2DownloadsEachFileOnce()
{
    DemoService service(Checksum);
    const quint16 port = service.listen();
    QVERIFY(port != 0);
    service.serveFiles();
    const QProcessEnvironment environment = environmentFor(loopback::host(port));
    const QTemporaryDir downloads;
    QProcess lookup;
    QProcess aria2;
    lookup.setProcessEnvironment(environment);
    aria2.setProcessEnvironment(environment);
    lookup.setStandardOutputProcess(&aria2);
    QSignalSpy finished(&aria2, &QProcess::finished);
    aria2.start(QStringLiteral("aria2c"),
                {"--no-conf", "--quiet", "--dir=" + downloads.path(), "--input-file=-"});
    lookup.start(QStringLiteral(NORVO_PROGRAM),
                 {"--aria2", loopback::shareLink(port, "nvdemo1"), loopback::shareLink(port, "nvdemo3")});
    QVERIFY2(finished.wait(Patience), "aria2c did not end");
    QTRY_COMPARE_WITH_TIMEOUT(lookup.state(), QProcess::NotRunning, Patience);
    QCOMPARE(lookup.exitCode(), 0);
    QCOMPARE(aria2.exitCode(), 0);
    const QDir saved(downloads.path());
    QCOMPARE(saved.entryList(QDir::Files, QDir::Name), (QStringList{"报告.pdf", "演示文件.zip"}));
    for (const DemoFile& file : {DemoService::files().at(0), DemoService::files().at(2)}) {
        QFile read(saved.filePath(file.fileName));
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), DemoService::fileBytes(file));
    }
}

void TestCliProcess::sendToAria2_data()
{
    QTest::addColumn<QString>("secret"); // the program's; aria2's is always Secret
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // the start of each link's line on standard error
    QTest::newRow("sent") << Secret << true << 0 << QString();
    QTest::newRow("a wrong secret") << QStringLiteral("not-it") << true << 5
                                    << expected::Aria2Refused + "Unauthorized";
    QTest::newRow("aria2 not running") << Secret << false << 5 << expected::Aria2Unreachable;
}

// --send with a real aria2 on 127.0.0.1: each file arrives once, named, with its bytes, and its GID is
// printed; a wrong secret and a missing aria2 say so and exit 5. The secret shows nowhere.
void TestCliProcess::sendToAria2()
{
    QFETCH(QString, secret);
    QFETCH(bool, running);
    QFETCH(int, status);
    QFETCH(QString, message);
    DemoService service(Checksum);
    const quint16 port = service.listen();
    QVERIFY(port != 0);
    service.serveFiles();
    Aria2Daemon aria2(Secret);
    if (running)
        QVERIFY(aria2.start());
    QProcessEnvironment environment = environmentFor(loopback::host(port));
    environment.insert(QStringLiteral("NORVO_ARIA2_RPC"), aria2.rpcAddress());
    environment.insert(QStringLiteral("NORVO_ARIA2_SECRET"), secret);
    QProcess lookup;
    lookup.setProcessEnvironment(environment);
    QSignalSpy finished(&lookup, &QProcess::finished);
    const QStringList links{loopback::shareLink(port, "nvdemo1"), loopback::shareLink(port, "nvdemo3")};
    lookup.start(QStringLiteral(NORVO_PROGRAM), QStringList{"--send", "-v"} + links);
    QVERIFY(finished.wait(Patience));
    const QString out = QString::fromUtf8(lookup.readAllStandardOutput());
    const QString err = QString::fromUtf8(lookup.readAllStandardError());
    QVERIFY2(!out.contains(secret) && !err.contains(secret), qPrintable(err));
    QCOMPARE(lookup.exitCode(), status);
    if (status != 0) {
        QCOMPARE(out, QString());
        for (const QString& link : links)
            QVERIFY2(err.contains(link + QStringLiteral(": ") + message), qPrintable(err));
        return;
    }
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{16}\\n[0-9a-f]{16}\\n$")).match(out).hasMatch(),
             qPrintable(out));
    // aria2 creates a file before its control file and ends with the control file gone: only the
    // whole bytes under each name, and nothing beside them, are the downloads done.
    QMap<QString, QByteArray> downloads;
    for (const DemoFile& file : {DemoService::files().at(0), DemoService::files().at(2)})
        downloads.insert(file.fileName, DemoService::fileBytes(file));
    QTRY_VERIFY2_WITH_TIMEOUT(aria2.savedFiles() == downloads,
                              qPrintable(aria2.savedFiles().keys().join(QStringLiteral(", "))), Patience);
}

void TestCliProcess::sendToAnAria2StandIn_data()
{
    commandline::addSendColumns();
    commandline::addSendRows(m_port);
}

// --send against an aria2 that takes the call, answers wrong or not at all: the GID alone on standard
// output, or the link's one line on standard error that says how; one call that went nowhere else,
// within the send's time limit.
void TestCliProcess::sendToAnAria2StandIn()
{
    QFETCH(Aria2Fault, fault);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Aria2StandIn aria2(fault);
    QProcessEnvironment environment = environmentFor(loopback::host(m_port));
    environment.insert(QStringLiteral("NORVO_ARIA2_RPC"), aria2.rpcAddress());
    environment.insert(QStringLiteral("NORVO_ARIA2_SECRET"), Secret);
    environment.insert(QStringLiteral("NORVO_REQUEST_TIMEOUT_MS"),
                       QString::number(commandline::SendTimeLimitMs));
    QProcess send;
    send.setProcessEnvironment(environment);
    QSignalSpy finished(&send, &QProcess::finished);
    send.start(QStringLiteral(NORVO_PROGRAM), {"--send", link("nvdemo1")});
    QVERIFY(finished.wait(Patience));
    QCOMPARE(send.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(send.readAllStandardError()), err);
    QCOMPARE(QString::fromUtf8(send.readAllStandardOutput()), out);
    QCOMPARE(send.exitCode(), status);
    QCOMPARE(aria2.requests(), 1);
    QCOMPARE(aria2.redirectedRequests(), 0);
}

// The name the reply gave goes to aria2 as its last path component, without what would make it
// show as another name, and the GID is printed alone on its line.
void TestCliProcess::sendToAria2HandsOnASafeName()
{
    LocalServer service;
    const app::Settings settings = loopback::settingsFor(service.port(), Checksum);
    // The name in JSON's escapes: the reply as a service may send it.
    const QByteArray reply =
        "{\"DownloadUrl\":[\"http://x.example/f\"],\"FileName\":\"a/invoice\\u202egpj.exe\"}";
    service.setReply(loopback::requestTarget(settings, QStringLiteral("named")),
                     {200, "application/json", reply});
    Aria2StandIn aria2(Aria2Fault::Gid);
    QProcessEnvironment environment = environmentFor(loopback::host(service.port()));
    environment.insert(QStringLiteral("NORVO_ARIA2_RPC"), aria2.rpcAddress());
    QProcess send;
    send.setProcessEnvironment(environment);
    QSignalSpy finished(&send, &QProcess::finished);
    send.start(QStringLiteral(NORVO_PROGRAM),
               {"--send", loopback::shareLink(service.port(), QStringLiteral("named"))});
    QVERIFY(finished.wait(Patience));
    QCOMPARE(QString::fromUtf8(send.readAllStandardError()), QString());
    QCOMPARE(send.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(send.readAllStandardOutput()), Aria2StandIn::Gid + u'\n');
    const QJsonArray params = QJsonDocument::fromJson(aria2.lastCall()).object().value("params").toArray();
    QCOMPARE(params.last().toObject().value("out").toString(), QStringLiteral("invoicegpj.exe"));
}

void TestCliProcess::proxyLogin_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // on standard error after the link; none for addresses
    const QString refused = expected::ProxyRefused;
    QTest::newRow("the right login") << QByteArray("norvo") << QByteArray("pa:ss@1") << true << 0
                                     << QString();
    QTest::newRow("a wrong password") << QByteArray("norvo") << QByteArray("wrong") << true << 3 << refused;
    QTest::newRow("no login") << QByteArray() << QByteArray() << true << 3 << refused;
    // A proxy that is not there is no refusal: the service cannot be reached.
    QTest::newRow("the proxy down") << QByteArray("norvo") << QByteArray("pa:ss@1") << false << 3
                                    << QString(expected::Unreachable);
}

// A proxy that asks for a login gets the one its address in http_proxy carries, once: the right one
// reaches the service, a wrong or missing one ends the lookup at once with its own line.
void TestCliProcess::proxyLogin()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(bool, up);
    QFETCH(int, status);
    QFETCH(QString, message);
    AuthProxy proxy("norvo", "pa:ss@1", m_port);
    // A host under .example, reached through the proxy alone: no name is looked up anywhere.
    const QString host = QStringLiteral("norvo.example:%1").arg(m_port);
    const QString link = QStringLiteral("http://%1/file/nvdemo1").arg(host);
    QProcessEnvironment environment = environmentFor(host);
    environment.remove(QStringLiteral("no_proxy"));
    environment.insert(QStringLiteral("http_proxy"),
                       up ? proxy.address(user, password)
                          : QStringLiteral("http://norvo:x@127.0.0.1:%1").arg(closedPort()));
    QProcess lookup;
    lookup.setProcessEnvironment(environment);
    QSignalSpy finished(&lookup, &QProcess::finished);
    lookup.start(QStringLiteral(NORVO_PROGRAM), {link});
    QVERIFY(finished.wait(Patience));
    const QString err = QString::fromUtf8(lookup.readAllStandardError());
    QCOMPARE(lookup.exitCode(), status);
    if (status == 0) {
        QCOMPARE(QString::fromUtf8(lookup.readAllStandardOutput()),
                 DemoService::files().front().downloadUrls.join(u'\n') + u'\n');
        QCOMPARE(proxy.passed(), 1);
    } else {
        QCOMPARE(err, link + QStringLiteral(": ") + message + u'\n');
        QCOMPARE(proxy.passed(), 0);
    }
    QVERIFY2(proxy.requests() <= 2, qPrintable(QString::number(proxy.requests())));
}

void TestCliProcess::completion_data()
{
    QTest::addColumn<QStringList>("words"); // after the program's name; the last is the one completed
    QTest::addColumn<QStringList>("offered");
    const QStringList files{"-", "links.txt"};
    QTest::newRow("after -a: files and standard input") << QStringList{"-a", ""} << files;
    QTest::newRow("after --batch-file=") << QStringList{"--batch-file", "=", ""} << files;
    QTest::newRow("on the = itself") << QStringList{"--batch-file", "="} << files;
    QTest::newRow("a flag given is not offered again") << QStringList{"--json", "--js"} << QStringList();
    QTest::newRow("nor its other name") << QStringList{"-v", "--verb"} << QStringList();
    QTest::newRow("batch files may be many")
        << QStringList{"-a", "x", "--batch"} << QStringList{"--batch-file"};
    QTest::newRow("--jobs takes 1 to 4") << QStringList{"-j", ""} << QStringList{"1", "2", "3", "4"};
    QTest::newRow("--config takes a file") << QStringList{"--config", ""} << QStringList{"links.txt"};
    QTest::newRow("--no-config is no --config") << QStringList{"--no-config", "--con"} << QStringList();
}

// The installed bash completion, driven as bash drives it.
void TestCliProcess::completion()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    const QTemporaryDir folder;
    QFile links(QDir(folder.path()).filePath(QStringLiteral("links.txt")));
    QVERIFY(links.open(QIODevice::WriteOnly));
    links.close();
    QProcess bash;
    bash.setWorkingDirectory(folder.path());
    const QString script =
        QStringLiteral("source \"$0\"; COMP_WORDS=(norvohelper-mini \"$@\"); COMP_CWORD=$#; "
                       "_norvohelper_mini; printf '%s\\n' \"${COMPREPLY[@]}\"");
    bash.start(QStringLiteral("bash"), QStringList{"-c", script, QStringLiteral(NORVO_COMPLETION)} + words);
    QVERIFY(bash.waitForFinished());
    QCOMPARE(bash.exitCode(), 0);
    const QString out = QString::fromUtf8(bash.readAllStandardOutput());
    QCOMPARE(out.split(u'\n', Qt::SkipEmptyParts), offered);
}

void TestCliProcess::zshAndFishCompletion_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QString>("line");        // after the program's name, up to where it is completed
    QTest::addColumn<QStringList>("offered"); // in order, each once
    const QStringList files{"-", "links.txt"};
    for (const char* shell : {"zsh", "fish"}) {
        const auto row = [shell](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", shell, name) << shell;
        };
        row("after -a: files and standard input") << "-a " << files;
        row("after --batch-file") << "--batch-file " << files;
        row("--jobs takes 1 to 4") << "-j " << QStringList{"1", "2", "3", "4"};
        row("--retries takes 0 to 5") << "--retries " << QStringList{"0", "1", "2", "3", "4", "5"};
        row("--config takes a file") << "--config " << QStringList{"links.txt"};
        row("--timeout") << "--tim" << QStringList{"--timeout"};
        row("one output format") << "--json --l" << QStringList();
        row("a flag given is not offered again") << "-v --verb" << QStringList();
        row("--no-config is no --config") << "--no-config --con" << QStringList();
        row("nor --config --no-config") << "--config x --no-" << QStringList();
    }
}

// The installed zsh and fish completions, asked by the shells themselves.
void TestCliProcess::zshAndFishCompletion()
{
    QFETCH(QString, shell);
    QFETCH(QString, line);
    QFETCH(QStringList, offered);
    const QTemporaryDir folder;
    QFile links(QDir(folder.path()).filePath(QStringLiteral("links.txt")));
    QVERIFY(links.open(QIODevice::WriteOnly));
    links.close();
    QProcess process;
    process.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.path()); // the shells keep their own files there
    process.setProcessEnvironment(environment);
    const QString completed = QStringLiteral("norvohelper-mini ") + line;
    if (shell == QLatin1String("zsh"))
        process.start(QStringLiteral("zsh"),
                      {"-f", QStringLiteral(NORVO_ZSH_COMPLETE),
                       QFileInfo(QStringLiteral(NORVO_ZSH_COMPLETION)).path(), completed});
    else
        process.start(QStringLiteral("fish"), {"--no-config", "-c", "source $argv[1]; complete -C $argv[2]",
                                               QStringLiteral(NORVO_FISH_COMPLETION), completed});
    QVERIFY(process.waitForFinished(Patience));
    QCOMPARE(process.exitCode(), 0);
    QStringList got;
    for (const QString& match :
         QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        got << match.section(u'\t', 0, 0); // fish: the match, a tab, its description
    got.removeDuplicates();                // zsh adds an option once per name it is listed under
    got.sort();
    QCOMPARE(got, offered);
}

void TestCliProcess::timeoutOverTheSettings_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("file"); // given with --config when not empty
    const QString hour = QStringLiteral("3600000");
    QTest::newRow("over the variable") << QStringList{"NORVO_REQUEST_TIMEOUT_MS=" + hour} << QString();
    QTest::newRow("over the settings file") << QStringList() << "request-timeout-ms = " + hour + u'\n';
}

// A service that never answers: the hour the settings allow is cut to --timeout's fifth of a second,
// so the run ends long before the test's patience does.
void TestCliProcess::timeoutOverTheSettings()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, file);
    QTcpServer silent; // connections wait in its backlog, never read or answered
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QProcessEnvironment environment = environmentFor(loopback::host(silent.serverPort()));
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    const QTemporaryDir folder;
    QStringList arguments{"--timeout", "0.2"};
    if (!file.isEmpty()) {
        QFile settings(QDir(folder.path()).filePath(QStringLiteral("config")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        QVERIFY(settings.write(file.toUtf8()) > 0);
        arguments << "--config" << settings.fileName();
    }
    const QString silentLink = loopback::shareLink(silent.serverPort(), QStringLiteral("nvdemo1"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NORVO_PROGRAM), arguments << silentLink);
    QVERIFY(process.waitForFinished(Patience));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             silentLink + ": " + expected::NoAnswer + u'\n');
    QCOMPARE(process.exitCode(), 3);
}

void TestCliProcess::linksOnStandardInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");   // "pipe", "file" or "null"
    QTest::addColumn<QString>("display"); // DISPLAY, unset when empty
    QTest::addColumn<QString>("err");
    const QString hint =
        "norvohelper-mini: standard input is not a terminal and no link was given: use -a - to "
        "read links from it\n" +
        expected::TryHelp + u'\n';
    const QStringList none;
    QTest::newRow("piped, no display") << none << "pipe" << QString() << hint;
    QTest::newRow("from a file, no display") << none << "file" << QString() << hint;
    // A desktop start gives the null device, or maybe a pipe, and a display: the window is meant, here
    // one whose display cannot be reached.
    const QString unreachable = QStringLiteral(":99999");
    const QString window =
        "norvohelper-mini: no display: cannot connect to the X display \"" + unreachable + "\"\n";
    QTest::newRow("the null device, a display") << none << "null" << unreachable << window;
    QTest::newRow("piped, a display") << none << "pipe" << unreachable << window;
    QTest::newRow("the null device, no display")
        << none << "null" << QString() << "norvohelper-mini: no display: DISPLAY is not set\n";
    // Options without a link: the command line is meant, display or not.
    QTest::newRow("--json, piped") << QStringList{"--json"} << "pipe" << unreachable << hint;
    QTest::newRow("-v, from a file") << QStringList{"-v"} << "file" << QString() << hint;
    QTest::newRow("--json, the null device")
        << QStringList{"--json"} << "null" << QString()
        << "norvohelper-mini: nothing to look up: give a LINK or --batch-file\n" + expected::TryHelp + u'\n';
}

// Links given to the program with no argument: where no window could open, the line tells how to
// read them; with a display the window is tried as from the menu.
void TestCliProcess::linksOnStandardInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QString, display);
    QFETCH(QString, err);
    QProcessEnvironment environment = environmentFor(loopback::host(m_port));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    const QTemporaryDir folder;
    const QString linksFile = QDir(folder.path()).filePath(QStringLiteral("links.txt"));
    QFile links(linksFile);
    QVERIFY(links.open(QIODevice::WriteOnly));
    QVERIFY(links.write(link("nvdemo1").toUtf8() + '\n') > 0);
    links.close();
    QProcess process;
    process.setProcessEnvironment(environment);
    if (input == QLatin1String("file"))
        process.setStandardInputFile(linksFile);
    if (input == QLatin1String("null"))
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(NORVO_PROGRAM), arguments);
    QVERIFY(process.waitForStarted(Patience));
    if (input == QLatin1String("pipe")) {
        process.write(link("nvdemo1").toUtf8() + '\n');
        process.closeWriteChannel();
    }
    QVERIFY(process.waitForFinished(Patience));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(process.exitCode(), 2);
}

// As from the menu: no argument, the null device for standard input, a display. The window opens.
void TestCliProcess::desktopStartOpensTheWindow()
{
    const auto quietly = [](QProcess& process) {
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    };
    // Xvfb picks a free display and writes its number to standard output.
    ChildProcess xvfb(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                      QProcessEnvironment::systemEnvironment(), quietly);
    const QString display = firstLine(xvfb.process(), Patience);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+$")).match(display).hasMatch(), qPrintable(display));
    QProcessEnvironment environment = environmentFor(loopback::host(m_port));
    environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    const QTemporaryDir folder;
    const QString errors = QDir(folder.path()).filePath(QStringLiteral("stderr"));
    ChildProcess program(QStringLiteral(NORVO_PROGRAM), {}, environment, [&](QProcess& process) {
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(errors);
    });
    // The main window's title: a box that tells why it could not start has the caption alone.
    QProcess search;
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--name", " by Talvenor$"});
    QVERIFY(search.waitForFinished(Patience));
    QCOMPARE(search.exitCode(), 0);
    QVERIFY(program.running());
    QFile said(errors);
    QVERIFY(said.open(QIODevice::ReadOnly));
    // No line of the program's own: no hint, no reason it could not start (the engine may speak).
    const QString err = QString::fromUtf8(said.readAll());
    QVERIFY2(!err.contains(QLatin1String("norvohelper-mini:")), qPrintable(err));
}

void TestCliProcess::outputThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("readerGone");
    QTest::newRow("a full disk") << false;
    QTest::newRow("the reader gone") << true;
}

// The run stops at the first output it cannot write: no further request, its own status, one line.
void TestCliProcess::outputThatCannotBeWritten()
{
    QFETCH(bool, readerGone);
    LocalServer service;
    const app::Settings settings = loopback::settingsFor(service.port(), Checksum);
    service.setReply(loopback::requestTarget(settings, QStringLiteral("f")),
                     {200, "text/plain", pickCodeReply(DemoService::files().front())});
    const QString one = loopback::shareLink(service.port(), QStringLiteral("f"));

    const QProcessEnvironment environment = environmentFor(loopback::host(service.port()));
    QProcess process;
    process.setProcessEnvironment(environment);
    // A pipe whose reading end is closed before the program starts, as `| head -1` leaves it.
    int pipe[2] = {-1, -1};
    if (readerGone) {
        QCOMPARE(::pipe(pipe), 0);
        ::close(pipe[0]);
        process.setChildProcessModifier([&pipe] { ::dup2(pipe[1], STDOUT_FILENO); });
    } else {
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    }
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(NORVO_PROGRAM), {one, one, one});
    if (readerGone)
        ::close(pipe[1]);
    QVERIFY(finished.wait(Patience));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 4);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("norvohelper-mini: cannot write the output: ")) &&
                 err.count(u'\n') == 1 && err.endsWith(u'\n'),
             qPrintable(err));
    QCOMPARE(service.requested().size(), 1);
}

QTEST_GUILESS_MAIN(TestCliProcess)

#include "tst_cli_process.moc"
