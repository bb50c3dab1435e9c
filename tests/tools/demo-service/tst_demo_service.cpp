/*
 * Tests the demo service over real HTTP, in two ways: most tests ask one service living in this
 * process, the last starts the built program and asks that. Requests are built with the program's
 * own settings and address functions, and replies are checked both by Qt's JSON parser and by the
 * program's reading of them. The in-process service shares the tests' thread, so it answers only
 * while a test waits in an event loop. The tables take their rows from the service's own file list
 * where they can.
 */
#include "app/lookup/Lookup.h"
#include "app/lookup/LookupResult.h"
#include "tests/support/DemoLines.h"
#include "tests/support/Loopback.h"
#include "tests/support/Patience.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/ServiceReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

using loopback::Checksum;
using support::Patience;

// The in-process service must refuse this checksum, while the started program is set up to accept
// it.
const QString OtherChecksum = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");

// After a timeout it keeps these defaults, so tests look at `finished` before the rest. A reply
// that ended without an HTTP status has status 0.
struct Reply {
    bool finished = false;
    int status = 0;
    QString contentType;
    QByteArray body;
};

// Straight to the address, never through a proxy.
Reply get(const QString& address)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    // Declared after the manager and so destroyed before it: the manager owns its replies and
    // would otherwise delete this one first.
    const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(address))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // A reply that finished before the spy was attached would never signal again, hence the check
    // ahead of the wait. The wait runs the event loop, in which the in-process service answers as
    // well.
    if (!reply->isFinished() && !finished.wait(Patience))
        return {};
    return {true, reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toString(), reply->readAll()};
}

bool isPlainOrJson(const QString& contentType)
{
    // Only the start is compared, because parameters may follow, as in "text/plain;
    // charset=utf-8".
    return contentType.startsWith(QLatin1String("text/plain")) ||
           contentType.startsWith(QLatin1String("application/json"));
}

// What the program reads of a reply.
app::LookupResult resultOf(const QByteArray& body)
{
    return app::resultOf(
        {{platform::LoadOutcome::Status::Succeeded}, platform::HtmlDocument(QString::fromUtf8(body))});
}

// The "Url" of each entry of "DownloadUrl", as a parser of its own reads them.
QStringList jsonUrls(const QJsonObject& reply)
{
    // A missing member or one of another type reads as an empty array or string, so a malformed
    // reply shows up as a difference in the caller's comparison.
    QStringList urls;
    for (const QJsonValue& entry : reply.value(QLatin1String("DownloadUrl")).toArray())
        urls << entry.toObject().value(QLatin1String("Url")).toString();
    return urls;
}

} // namespace

// Lets a test table hold the form as a column. It has to stand outside any namespace.
Q_DECLARE_METATYPE(DemoFile::Form)

class TestDemoService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listensOnLoopbackOnly();
    void demoLinksGiveTheirAddresses_data();
    void demoLinksGiveTheirAddresses();
    void repliesAreInTheirFilesForm_data();
    void repliesAreInTheirFilesForm();
    void sizedRepliesNameTheirFile_data();
    void sizedRepliesNameTheirFile();
    void demoAddressesAreReserved();
    void invalidRequestsGetNoFileName_data();
    void invalidRequestsGetNoFileName();
    void otherRequestsAreNotFound();
    void versionPage();
    void programPrintsItsPortAndStopsOnSigterm_data();
    void programPrintsItsPortAndStopsOnSigterm();

private:
    // The reply to the request for the share link of this code, made as the program makes it.
    Reply demoReply(const QString& pickCode) const;

    // Shared by all tests and built without a large reply size, so the large reply's code is
    // unknown to it.
    DemoService m_service{Checksum};
    quint16 m_port = 0;
};

// Builds the share link and takes the pick code out of it again, so the program's link parsing is
// part of what is tested. `m_port` must be set already.
Reply TestDemoService::demoReply(const QString& pickCode) const
{
    const app::Settings settings = loopback::settingsFor(m_port);
    const QString link = settings.ShareLinkPrefix() + pickCode;
    return get(app::requestAddress(settings, app::pickCodeFromLink(link, settings.ShareLinkPrefix())));
}

void TestDemoService::initTestCase()
{
    // Port 0 asks for a free one, so parallel runs don't collide. When this check fails, Qt Test
    // runs none of the tests, and none meets a port of 0.
    m_port = m_service.listen();
    QVERIFY(m_port != 0);
}

void TestDemoService::listensOnLoopbackOnly()
{
    const QList<QHostAddress> addresses = m_service.listeningAddresses();
    // Without this check an empty list would pass the loop untested.
    QVERIFY(!addresses.isEmpty());
    for (const QHostAddress& address : addresses)
        QCOMPARE(address, QHostAddress(QHostAddress::LocalHost));
}

void TestDemoService::demoLinksGiveTheirAddresses_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("fileName");
    // A file added to the service gets its row here by itself, named after its pick code, which
    // should therefore be unique.
    for (const DemoFile& file : DemoService::files())
        QTest::newRow(qPrintable(file.pickCode)) << file.pickCode << file.downloadUrls << file.fileName;
}

// Whatever its form, a reply is JSON that names the file and its addresses exactly.
void TestDemoService::demoLinksGiveTheirAddresses()
{
    QFETCH(QString, pickCode);
    QFETCH(QStringList, urls);
    QFETCH(QString, fileName);
    const Reply reply = demoReply(pickCode);
    QVERIFY(reply.finished);
    QCOMPARE(reply.status, 200);
    QVERIFY2(isPlainOrJson(reply.contentType), qPrintable(reply.contentType));

    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(reply.body, &error);
    QVERIFY2(error.error == QJsonParseError::NoError && json.isObject(), qPrintable(error.errorString()));
    // Compares count and order as well as the addresses themselves.
    QCOMPARE(jsonUrls(json.object()), urls);
    QCOMPARE(json.object().value(QLatin1String("FileName")).toString(), fileName);

    // The same bytes again, now through the program's reading. For "nvdemo3" this also shows that
    // a "," and a "Url" inside an address survive.
    const app::LookupResult result = resultOf(reply.body);
    QCOMPARE(result.outcome, app::LookupOutcome::Ok);
    QCOMPARE(result.text, demo::expectedLines(urls, QStringLiteral("\r\n")));
    QCOMPARE(result.addresses, urls);
    QCOMPARE(result.fileName, std::optional<QString>(fileName));
}

void TestDemoService::repliesAreInTheirFilesForm_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<DemoFile::Form>("form");
    for (const DemoFile& file : DemoService::files())
        QTest::newRow(qPrintable(file.pickCode)) << file.pickCode << file.downloadUrls << file.form;
}

// A compact reply is the service's own, which the rewriting reads too; an indented one has a line
// for each member and each address, with "/" unescaped.
void TestDemoService::repliesAreInTheirFilesForm()
{
    QFETCH(QString, pickCode);
    QFETCH(QStringList, urls);
    QFETCH(DemoFile::Form, form);
    const Reply reply = demoReply(pickCode);
    QVERIFY(reply.finished);
    if (form == DemoFile::Form::Compact) {
        // In the raw string the backslashes are literal: the body must hold `http:\/\/`. A compact
        // file's first address therefore has to be http, not https.
        const QByteArray replyStart = R"({"DownloadUrl":[{"Url":"http:\/\/)";
        QVERIFY2(reply.body.startsWith(replyStart), reply.body.constData());
        QVERIFY(reply.body.contains(",\"UrlKey\":\""));
        QVERIFY(reply.body.contains(",\"FileName\":\""));
        // The rewriting cuts "," and "Url" wherever they stand, so a file whose addresses hold
        // them can't be compact and pass here.
        QCOMPARE(app::RewriteReply(QString::fromUtf8(reply.body)),
                 demo::expectedLines(urls, QStringLiteral("\r\n")));
        return;
    }
    // Indentation is four blanks a level: members of the reply stand at 4, the objects in the
    // array at 8 and their "Url" at 12.
    QVERIFY2(reply.body.startsWith("{\n    \"DownloadUrl\": [\n"), reply.body.constData());
    QVERIFY(reply.body.contains("\n    \"UrlKey\": \""));
    QVERIFY(reply.body.contains("\n    \"FileName\": \""));
    for (const QString& url : urls)
        QVERIFY2(reply.body.contains("\n            \"Url\": \"" + url.toUtf8() + "\"\n"), qPrintable(url));
}

void TestDemoService::sizedRepliesNameTheirFile_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<int>("kib");
    QTest::newRow("1 KiB") << "nvkib1" << 1;
    QTest::newRow("1 MiB") << "nvkib1024" << 1024;
    // The service's upper limit, 64 MiB; one more KiB is refused in the table of invalid requests.
    QTest::newRow("the largest") << "nvkib65536" << 65536;
}

// At least the size asked for, and less than one address more; every address of this code.
void TestDemoService::sizedRepliesNameTheirFile()
{
    QFETCH(QString, pickCode);
    QFETCH(int, kib);
    const Reply reply = get(app::requestAddress(loopback::settingsFor(m_port), pickCode));
    QVERIFY(reply.finished);
    QCOMPARE(reply.status, 200);

    // The rewritten text opens with a line break and then has a label line and an address line for
    // each address. Two addresses thus split into 1 + 2 * 2 = 5 pieces, the first one empty, so
    // the count is odd and half of it, rounded down, is the number of addresses.
    const QStringList lines = app::RewriteReply(QString::fromUtf8(reply.body)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size() % 2, 1);
    const qsizetype addresses = lines.size() / 2;
    // An average that spreads the reply's fixed part over the addresses too, so it is no smaller
    // than what one address adds, and the upper bound below is not too tight.
    const qsizetype each = reply.body.size() / addresses;
    QVERIFY2(reply.body.size() >= kib * 1024 && reply.body.size() < kib * 1024 + each,
             qPrintable(QString::number(reply.body.size())));
    QVERIFY(reply.body.contains(",\"FileName\":\"" + pickCode.toUtf8() + ".bin\""));
    // Skips the empty first piece: address 0 has its label at 1 and its text at 2, address 1 at 3
    // and 4. The number in each address shows that none is lost, doubled or out of order.
    for (qsizetype n = 0; n < addresses; ++n) {
        QCOMPARE(lines.at(1 + 2 * n), QStringLiteral("真实下载地址:"));
        QCOMPARE(lines.at(2 + 2 * n), QStringLiteral("http://dl1.norvo.example/d/%1/part%2.bin?key=5a5a5a")
                                          .arg(pickCode)
                                          .arg(n, 7, 10, QLatin1Char('0')));
    }
}

// Names under .example are reserved and never registered, so a demo link followed by mistake
// reaches nobody's host.
void TestDemoService::demoAddressesAreReserved()
{
    for (const DemoFile& file : DemoService::files()) {
        QVERIFY(!file.downloadUrls.isEmpty());
        for (const QString& url : file.downloadUrls)
            QVERIFY2(QUrl(url).host().endsWith(QLatin1String(".example")), qPrintable(url));
    }
}

void TestDemoService::invalidRequestsGetNoFileName_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<QString>("checksum");
    QTest::newRow("unknown code") << "nodemo" << Checksum;
    QTest::newRow("code in another case") << "NVDEMO1" << Checksum;
    // Fails if the blank is trimmed on either side, since "nvdemo1" itself is known.
    QTest::newRow("code with a blank") << "nvdemo1 " << Checksum;
    QTest::newRow("empty code") << "" << Checksum;
    QTest::newRow("sized, 0 KiB") << "nvkib0" << Checksum;
    QTest::newRow("sized, negative") << "nvkib-1" << Checksum;
    // Reads as the number 1, yet only "nvkib1" is the code for that size.
    QTest::newRow("sized, leading zero") << "nvkib01" << Checksum;
    QTest::newRow("sized, past the largest") << "nvkib65537" << Checksum;
    QTest::newRow("sized, no number") << "nvkib" << Checksum;
    // The code is a valid one, so only the checksum can cause the refusal.
    QTest::newRow("wrong checksum") << "nvdemo1" << OtherChecksum;
}

void TestDemoService::invalidRequestsGetNoFileName()
{
    QFETCH(QString, pickCode);
    QFETCH(QString, checksum);
    const Reply reply = get(app::requestAddress(loopback::settingsFor(m_port, checksum), pickCode));
    QVERIFY(reply.finished);
    // A refusal is still an HTTP success; what marks it is a body without "FileName", which the
    // rewriting turns into its message for an invalid code.
    QCOMPARE(reply.status, 200);
    QVERIFY2(isPlainOrJson(reply.contentType), qPrintable(reply.contentType));
    QVERIFY(!reply.body.isEmpty());
    QVERIFY2(!reply.body.contains("FileName"), reply.body.constData());
    QCOMPARE(app::RewriteReply(QString::fromUtf8(reply.body)), QStringLiteral("无效的提取码或地址不正确"));
}

void TestDemoService::otherRequestsAreNotFound()
{
    const QString service = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    // Each is close to something that is served: the right query with another "ac", a path with no
    // route, and the version page's path with a small "n".
    for (const QString& path : {QStringLiteral("/?ct=upload_api&ac=other&pickcode=nvdemo1"),
                                QStringLiteral("/file/nvdemo1"), QStringLiteral("/norvover2.html")}) {
        const Reply reply = get(service + path);
        QVERIFY2(reply.finished, qPrintable(path));
        QCOMPARE(reply.status, 404);
    }
}

void TestDemoService::versionPage()
{
    const Reply reply = get(loopback::settingsFor(m_port).VersionPageUrl());
    QVERIFY(reply.finished);
    QCOMPARE(reply.status, 200);
    QVERIFY2(reply.contentType.startsWith(QLatin1String("text/html")), qPrintable(reply.contentType));
    QVERIFY(reply.body.contains("<body"));
    // The colon is the full-width one, as in the page.
    QVERIFY(QString::fromUtf8(reply.body).contains(QStringLiteral("最新版本：3.1")));
}

void TestDemoService::programPrintsItsPortAndStopsOnSigterm_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environmentChecksum");
    QTest::addColumn<int>("largeReplyBytes"); // 0: the large reply's code is unknown
    // Option and environment differ and the requests use the option's value, so this row passes
    // only if the option wins.
    QTest::newRow("checksum option") << QStringList{"--checksum", OtherChecksum} << Checksum << 0;
    QTest::newRow("checksum from the environment") << QStringList{} << OtherChecksum << 0;
    QTest::newRow("large reply") << QStringList{"--large-reply-mib", "3"} << OtherChecksum << 3 * 1024 * 1024;
}

void TestDemoService::programPrintsItsPortAndStopsOnSigterm()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environmentChecksum);
    QFETCH(int, largeReplyBytes);
    // If a check below fails and leaves early, the destructor kills the program, so none is left
    // running.
    QProcess program;
    // Starts from the full environment, so the program keeps whatever else it needs to start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NORVO_CLIENT_CHECKSUM"), environmentChecksum);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DEMO_SERVICE_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
    // Output can arrive in pieces, so this waits for a whole line. It also ends when the program
    // exits or the wait times out; with nothing read, the conversion below then fails.
    while (!program.canReadLine() && program.waitForReadyRead()) {
    }
    bool ok = false;
    const quint16 port = program.readLine().trimmed().toUShort(&ok);
    QVERIFY(ok && port != 0);

    // A reply with a file name proves that the program took on the expected checksum, since any
    // other gets a refusal.
    const Reply reply =
        get(app::requestAddress(loopback::settingsFor(port, OtherChecksum), QStringLiteral("nvdemo1")));
    QVERIFY(reply.finished);
    QVERIFY2(reply.body.contains("FileName"), reply.body.constData());

    const Reply large = get(app::requestAddress(loopback::settingsFor(port, OtherChecksum),
                                                QLatin1String(DemoService::LargeReplyPickCode)));
    QVERIFY(large.finished);
    QCOMPARE(large.status, 200);
    QVERIFY(!large.body.contains("FileName"));
    // Without the option the code is refused like any unknown one, byte for byte. With 3 MiB the
    // body must be exactly 3145728 bytes.
    if (largeReplyBytes == 0)
        QCOMPARE(large.body, failureReply(QStringLiteral("pick code not found")));
    else
        QCOMPARE(large.body.size(), largeReplyBytes);

    // Sends SIGTERM. Dying of the signal would count as a crash exit, so the two checks after the
    // wait show that the program left by way of its event loop.
    program.terminate();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Needs an event loop but no display, so it runs on a plain core application.
QTEST_GUILESS_MAIN(TestDemoService)
#include "tst_demo_service.moc"
