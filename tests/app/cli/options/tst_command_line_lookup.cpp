#include "app/cli/batch/BatchLookup.h"
#include "app/cli/batch/Links.h"
#include "app/cli/options/CommandLineLookup.h"
#include "app/cli/options/RunOptions.h"
#include "app/lookup/Settings.h"
#include "app/window/Form1.h"
#include "platform/web/PrepareBrowser.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/DemoLines.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tests/support/ResultBox.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/ServiceReply.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>
#include <optional>

using app::RunOptions;
using expected::InvalidCode;
using expected::Unreachable;
using expected::Unreadable;
using loopback::settingsFor;
using loopback::shareLink;
using Format = RunOptions::Format;

Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(app::LookupOutcome)

namespace {

using support::Patience;
// Short, so that a reply that never comes is given up soon.
constexpr int ShortTimeLimit = 1500;
constexpr int PatientTimeLimit = 5000;
// The faulty service's replies are a few KiB at most, but for those made to pass it.
constexpr int SmallCap = 4096;

using loopback::Checksum;
const QString Usage = QStringLiteral("Try 'norvohelper-mini --help' for more information.");

// Pretty-printed, https, and an address holding what the rewriting would have dropped.
const QByteArray PrettyReply = R"({
    "DownloadUrl": [
        { "Url": "https://x.example/a,b[1]{c}.bin?sigUrl=Q&z=*" },
        { "Url": "https://y.example/2" }
    ],
    "FileName": "a.bin"
})";

// What a JSON line says of the files of the faulty service's pick codes that have addresses.
struct Expected {
    QStringList addresses;
    QJsonValue fileName;
};

Expected expectedFor(const QString& pickCode)
{
    if (pickCode == u"good" || pickCode == u"busy")
        return {DemoService::files().front().downloadUrls, DemoService::files().front().fileName};
    if (pickCode == u"pretty")
        return {{"https://x.example/a,b[1]{c}.bin?sigUrl=Q&z=*", "https://y.example/2"}, "a.bin"};
    if (pickCode == u"empty")
        return {{}, "f"};
    return {{}, QJsonValue::Null};
}

const DemoFile& demoFile(int index)
{
    return DemoService::files().at(index);
}

// What --get prints for demo files: their addresses, one a line.
QString addressLines(std::initializer_list<int> files)
{
    QString lines;
    for (const int index : files)
        for (const QString& url : demoFile(index).downloadUrls)
            lines += url + u'\n';
    return lines;
}

RunOptions lookup(const QStringList& links, Format format = Format::Addresses,
                  const QStringList& batchFiles = {})
{
    RunOptions options;
    options.links = links;
    options.batchFiles = batchFiles;
    options.format = format;
    return options;
}

// One run of the command line's lookups and all it wrote.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run run(const RunOptions& options, const app::Settings& settings, const QByteArray& input = {},
        const QString& engine = NORVO_ENGINE_PROGRAM)
{
    Run result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    result.status = app::runLookups(options, settings, engine, out, err, in);
    return result;
}

// A window on screen, asking the service of `settings`.
std::unique_ptr<Form1> openWindow(const app::Settings& settings)
{
    auto window = std::make_unique<Form1>(settings);
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) ? std::move(window) : nullptr;
}

// What the window's Text2 shows once a press with `link` in Text1 has ended; nothing when the
// press leaves the last result there or the lookup does not end.
std::optional<QString> shownBy(Form1& window, const QString& link)
{
    auto* text2 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    resultbox::lookUpIn(window, link);
    if (!text2->toPlainText().isEmpty())
        return std::nullopt;
    return resultbox::resultOf(text2, Patience);
}

} // namespace

class TestCommandLineLookup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void oneLink();
    void aBadLinkInTheMiddle();
    void stoppedService();
    void outcomesAsJsonLines_data();
    void outcomesAsJsonLines();
    void labelsAreTheWindowsText();
    void bothFrontEndsAskTheSame();
    void bothFrontEndsSayTheSame_data();
    void bothFrontEndsSayTheSame();
    void batchFileWithBlanksAndComments();
    void retries_data();
    void retries();
    void engineThatFails_data();
    void engineThatFails();
    void jobsRunTogetherAndReportInOrder_data();
    void jobsRunTogetherAndReportInOrder();
    void standardInput();
    void unreadableBatchFile();

private:
    QString faultyLink(const QString& pickCode) const { return shareLink(m_faultyService.port(), pickCode); }

    std::unique_ptr<DemoService> m_service;
    quint16 m_port = 0;
    LocalServer m_faultyService;
    app::Settings m_faulty;
    // The same with a time limit that a busy machine's engine meets with room to spare, and a window
    // asking with it, made once for the test that compares it with the command line.
    app::Settings m_patient;
    std::unique_ptr<Form1> m_patientWindow;
};

void TestCommandLineLookup::initTestCase()
{
    m_service = std::make_unique<DemoService>(Checksum);
    m_port = m_service->listen();
    QVERIFY(m_port != 0);

    m_faulty = settingsFor(m_faultyService.port());
    m_faulty.requestTimeoutMs = ShortTimeLimit;
    const auto target = [this](const QString& pickCode) {
        return loopback::requestTarget(m_faulty, pickCode);
    };
    const QByteArray json = "text/plain; charset=utf-8";
    const QByteArray reply = pickCodeReply(demoFile(0));
    m_faultyService.setReply(target("good"), {200, json, reply});
    m_faultyService.setReply(target("pretty"), {200, json, PrettyReply});
    m_faultyService.setReply(target("empty"), {200, json, R"({"DownloadUrl": [], "FileName": "f"})"});
    m_faultyService.setReply(target("unknown"), {200, json, failureReply(QStringLiteral("not found"))});
    m_faultyService.setReply(target("plain500"), {500, "text/plain", "internal error"});
    m_faultyService.setReply(target("nothttp"), {LocalServer::NotHttp, {}, "SSH-2.0-FileName\r\n"});
    m_faultyService.setReply(target("cut"), {200, json, reply, {}, LocalServer::Ending::Cut});
    m_faultyService.setReply(target("slow"),
                             {200, json, reply, {}, LocalServer::Ending::Complete, 3 * ShortTimeLimit});
    const QByteArray toGood = "Location: " + m_faultyService.url(target("good")).toUtf8() + "\r\n";
    m_faultyService.setReply(target("redirected"), {302, "text/html", {}, toGood});
    m_faultyService.setReply(target("toftp"), {302, "text/html", {}, "Location: ftp://127.0.0.1/x\r\n"});
    m_faultyService.setReply(target("html"), {200, "text/html; charset=utf-8", reply});
    m_faultyService.setReply(target("gbk"), {200, "text/plain; charset=gbk", reply});
    const QString text = QString::fromUtf8(reply);
    m_faultyService.setReply(
        target("utf16"),
        {200, "text/plain",
         QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)});
    m_faultyService.setReply(target("large"), {200, json, QByteArray(2 * SmallCap, ' ') + reply});
    // In large pieces, so that the window's renderer too goes past its cap well within the time limit.
    m_faultyService.setReply(
        target("endless"),
        {200, json, QByteArray(256 * 1024, ' ') + reply, {}, LocalServer::Ending::Endless});
    m_faulty.maxReplyBytes = SmallCap;
    m_patient = m_faulty;
    m_patient.requestTimeoutMs = PatientTimeLimit;
    m_faultyService.setReply(target("slower"),
                             {200, json, reply, {}, LocalServer::Ending::Complete, 2 * PatientTimeLimit});
    const LocalServer::Reply busy{503, "text/plain", "busy", "Retry-After: 1\r\n"};
    m_faultyService.setReplies(target("busy"), {busy, {200, json, reply}});
    m_faultyService.setReplies(target("busyonce"), {busy, {200, json, reply}});
    m_faultyService.setReply(target("busylong"), {429, "text/plain", "busy", "Retry-After: 5\r\n"});
    m_faultyService.setReply(target("busyagain"), {503, "text/plain", "busy", "Retry-After: 0\r\n"});
    m_faultyService.setReplies(target("flaky"), {{503, "text/plain", "busy"}, {200, json, reply}});
    m_faultyService.setReply(target("missing"), {404, "text/plain", "no such page"});
}

void TestCommandLineLookup::oneLink()
{
    const Run result = run(lookup({shareLink(m_port, demoFile(0).pickCode)}), settingsFor(m_port));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, addressLines({0}));
    QCOMPARE(result.status, 0);
}

void TestCommandLineLookup::aBadLinkInTheMiddle()
{
    const QString bad = shareLink(m_port, QStringLiteral("nosuchcode"));
    const Run result =
        run(lookup({shareLink(m_port, demoFile(0).pickCode), bad, shareLink(m_port, demoFile(1).pickCode)}),
            settingsFor(m_port));
    QCOMPARE(result.out, addressLines({0, 1}));
    QCOMPARE(result.err, bad + QStringLiteral(": ") + InvalidCode + u'\n');
    QCOMPARE(result.status, 1);
}

void TestCommandLineLookup::stoppedService()
{
    const quint16 port = closedPort();
    const QStringList links{shareLink(port, demoFile(0).pickCode), shareLink(port, demoFile(1).pickCode)};
    const Run result = run(lookup(links), settingsFor(port));
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, links[0] + QStringLiteral(": ") + Unreachable + u'\n' + links[1] +
                             QStringLiteral(": ") + Unreachable + u'\n');
    QCOMPARE(result.status, 3);
}

void TestCommandLineLookup::outcomesAsJsonLines_data()
{
    QTest::addColumn<QStringList>("pickCodes");
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<int>("status");
    QTest::newRow("all good") << QStringList{"good", "good"} << QStringList{"ok", "ok"} << 0;
    QTest::newRow("an invalid code") << QStringList{"good", "unknown"} << QStringList{"ok", "invalid"} << 1;
    QTest::newRow("an HTTP error outweighs an invalid code")
        << QStringList{"unknown", "plain500", "good"} << QStringList{"invalid", "http-error", "ok"} << 3;
    QTest::newRow("a reply cut short") << QStringList{"cut", "good"} << QStringList{"unreachable", "ok"} << 3;
    QTest::newRow("an answer that is not HTTP")
        << QStringList{"nothttp", "good"} << QStringList{"unreadable", "ok"} << 3;
    QTest::newRow("past the time limit, then the next")
        << QStringList{"slow", "good"} << QStringList{"timeout", "ok"} << 3;
    QTest::newRow("pretty-printed https") << QStringList{"pretty"} << QStringList{"ok"} << 0;
    QTest::newRow("a valid reply without addresses")
        << QStringList{"good", "empty"} << QStringList{"ok", "no-addresses"} << 3;
    QTest::newRow("busy, asking for a second") << QStringList{"busy"} << QStringList{"ok"} << 0;
    QTest::newRow("busy for longer than the time limit")
        << QStringList{"busylong"} << QStringList{"http-error"} << 3;
    QTest::newRow("busy again after the wait") << QStringList{"busyagain"} << QStringList{"http-error"} << 3;
    QTest::newRow("past the cap, announced")
        << QStringList{"large", "good"} << QStringList{"too-large", "ok"} << 3;
    QTest::newRow("past the cap, never ending")
        << QStringList{"endless", "good"} << QStringList{"too-large", "ok"} << 3;
    QTest::newRow("a link too long to send, then the next")
        << QStringList{QString(2 * 1024 * 1024, u'a'), "good"} << QStringList{"link-too-long", "ok"} << 1;
}

// Each line is one JSON object with the link, its pick code, the outcome, the addresses and the
// window's message for it.
void TestCommandLineLookup::outcomesAsJsonLines()
{
    QFETCH(QStringList, pickCodes);
    QFETCH(QStringList, outcomes);
    QFETCH(int, status);
    QStringList links;
    for (const QString& pickCode : pickCodes)
        links << faultyLink(pickCode);
    const Run result = run(lookup(links, Format::Json), m_faulty);
    QCOMPARE(result.status, status);

    QStringList lines = result.out.split(u'\n');
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), links.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(lines[i].toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject object = document.object();
        QCOMPARE(object.keys(),
                 (QStringList{"addresses", "fileName", "link", "message", "outcome", "pickCode"}));
        QCOMPARE(object["link"].toString(), links[i]);
        QCOMPARE(object["pickCode"].toString(), pickCodes[i]);
        QCOMPARE(object["outcome"].toString(), outcomes[i]);
        const Expected expected = expectedFor(pickCodes[i]);
        QCOMPARE(object["addresses"].toArray(), QJsonArray::fromStringList(expected.addresses));
        QCOMPARE(object["fileName"], expected.fileName);
        const QString message = object["message"].toString();
        const bool ok = outcomes[i] == u"ok";
        QVERIFY2(ok ? message == demo::expectedLines(expected.addresses)
                    : result.err.contains(links[i] + ": " + message),
                 qPrintable(message));
    }
}

// The window's Text2 and --labels for the same link.
void TestCommandLineLookup::labelsAreTheWindowsText()
{
    const QString link = shareLink(m_port, demoFile(0).pickCode);
    const std::unique_ptr<Form1> window = openWindow(settingsFor(m_port));
    QVERIFY(window);
    const std::optional<QString> shown = shownBy(*window, link);
    QVERIFY(shown);

    const Run result = run(lookup({link}, Format::Labels), settingsFor(m_port));
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, *shown + u'\n');
}

void TestCommandLineLookup::bothFrontEndsSayTheSame_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("JSON text") << "good"
                               << "ok";
    QTest::newRow("pretty-printed https") << "pretty"
                                          << "ok";
    QTest::newRow("no addresses") << "empty"
                                  << "no-addresses";
    QTest::newRow("unknown code") << "unknown"
                                  << "invalid";
    QTest::newRow("redirected") << "redirected"
                                << "ok";
    QTest::newRow("HTML, read by the engine") << "html"
                                              << "ok";
    QTest::newRow("a charset only the engine knows") << "gbk"
                                                     << "ok";
    QTest::newRow("UTF-16 with its byte order mark") << "utf16"
                                                     << "ok";
    QTest::newRow("HTTP 500") << "plain500"
                              << "http-error";
    QTest::newRow("HTTP 404") << "nosuchtarget"
                              << "http-error";
    QTest::newRow("cut off") << "cut"
                             << "unreachable";
    QTest::newRow("not HTTP") << "nothttp"
                              << "unreadable";
    QTest::newRow("redirected to ftp") << "toftp"
                                       << "unreadable";
    QTest::newRow("never ending") << "endless"
                                  << "too-large";
    QTest::newRow("past the time limit") << "slower"
                                         << "timeout";
}

// The service cannot tell the two front ends apart, and the command line asks once for a link.
void TestCommandLineLookup::bothFrontEndsAskTheSame()
{
    const QStringList compared{"user-agent", "accept", "accept-language"};
    const auto headersOfTheLast = [&] {
        QMap<QString, QString> headers;
        for (const QByteArray& line : m_faultyService.heads().last().split('\n').mid(1)) {
            const QString name = QString::fromLatin1(line.left(line.indexOf(':'))).toLower();
            if (compared.contains(name))
                headers.insert(name, QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed());
        }
        return headers;
    };
    const std::unique_ptr<Form1> window = openWindow(m_faulty);
    QVERIFY(window);
    QVERIFY(shownBy(*window, faultyLink("good")));
    const QMap<QString, QString> fromTheWindow = headersOfTheLast();
    QVERIFY(fromTheWindow.contains("user-agent"));

    const qsizetype before = m_faultyService.requested().size();
    QCOMPARE(run(lookup({faultyLink("good")}), m_faulty).status, 0);
    QCOMPARE(m_faultyService.requested().size(), before + 1);
    QCOMPARE(headersOfTheLast(), fromTheWindow);
    // Nor does it ask again for a reply that the engine reads.
    QCOMPARE(run(lookup({faultyLink("html")}), m_faulty).status, 0);
    QCOMPARE(m_faultyService.requested().size(), before + 2);
}

// Each reply and each fault through the window and through the command line: one outcome, one text.
void TestCommandLineLookup::bothFrontEndsSayTheSame()
{
    QFETCH(QString, pickCode);
    QFETCH(QString, outcome);
    if (!m_patientWindow)
        m_patientWindow = openWindow(m_patient);
    QVERIFY(m_patientWindow);
    const std::optional<QString> shown = shownBy(*m_patientWindow, faultyLink(pickCode));
    QVERIFY(shown);

    const Run result = run(lookup({faultyLink(pickCode)}, Format::Json), m_patient);
    const QJsonObject line = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(line["outcome"].toString(), outcome);
    QCOMPARE(line["message"].toString(), *shown);
}

void TestCommandLineLookup::batchFileWithBlanksAndComments()
{
    QTemporaryFile batch;
    QVERIFY(batch.open());
    batch.write(QStringLiteral("# the demo files\n\n   \n%1\r\n  # %2\n\t%3  \n")
                    .arg(shareLink(m_port, demoFile(1).pickCode),
                         shareLink(m_port, QStringLiteral("skipped")),
                         shareLink(m_port, demoFile(0).pickCode))
                    .toUtf8());
    batch.close();
    // The links of --get come first.
    const Run result =
        run(lookup({shareLink(m_port, demoFile(0).pickCode)}, Format::Addresses, {batch.fileName()}),
            settingsFor(m_port));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, addressLines({0, 1, 0}));
    QCOMPARE(result.status, 0);
}

void TestCommandLineLookup::jobsRunTogetherAndReportInOrder_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("together");
    QTest::newRow("one at a time") << 1 << false;
    QTest::newRow("two at a time") << 2 << true;
}

// A slow link first and a quick one after it: with two at a time the quick one is asked before the
// slow one ends, and still reported after it.
void TestCommandLineLookup::jobsRunTogetherAndReportInOrder()
{
    QFETCH(int, jobs);
    QFETCH(bool, together);
    const QStringList links{faultyLink("slow"), faultyLink("good")};
    const QByteArray quick = loopback::requestTarget(m_faulty, "good");
    QStringList reported;
    bool quickAskedFirst = false;
    QBuffer none;
    QString error;
    std::optional<app::Links> source = app::Links::open(links, {}, none, error);
    QVERIFY(source);
    const qsizetype before = m_faultyService.requested().size();
    app::lookUpEach(m_faulty, NORVO_ENGINE_PROGRAM, *source, {jobs}, [&](const app::LinkLookup& lookup) {
        if (reported.isEmpty())
            quickAskedFirst = m_faultyService.requested().mid(before).contains(quick);
        reported << lookup.link;
        return true;
    });
    QCOMPARE(reported, links);
    QCOMPARE(quickAskedFirst, together);
}

void TestCommandLineLookup::retries_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<int>("retries");
    QTest::addColumn<app::LookupOutcome>("outcome");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("requests");
    using Outcome = app::LookupOutcome;
    QTest::newRow("5xx, then the answer") << "flaky" << 1 << Outcome::Ok << 2 << 2;
    QTest::newRow("5xx every time, twice more") << "plain500" << 2 << Outcome::HttpError << 3 << 3;
    QTest::newRow("no retries asked") << "plain500" << 0 << Outcome::HttpError << 1 << 1;
    QTest::newRow("no answer in time") << "slow" << 1 << Outcome::Timeout << 2 << 2;
    // A wait the service asks for is part of a try: one request a try.
    QTest::newRow("asked to wait every time") << "busyagain" << 2 << Outcome::HttpError << 3 << 3;
    QTest::newRow("asked to wait, then the answer") << "busyonce" << 1 << Outcome::Ok << 2 << 2;
    QTest::newRow("asked to wait, no retries: asked once more")
        << "busyagain" << 0 << Outcome::HttpError << 1 << 2;
    QTest::newRow("asked to wait longer than a try") << "busylong" << 2 << Outcome::HttpError << 1 << 1;
    // What the service did answer stands.
    QTest::newRow("4xx") << "missing" << 3 << Outcome::HttpError << 1 << 1;
    QTest::newRow("no addresses") << "empty" << 3 << Outcome::NoAddresses << 1 << 1;
    QTest::newRow("too large") << "large" << 3 << Outcome::TooLarge << 1 << 1;
}

// A link the service may answer another time is asked again, each try with its own time limit.
void TestCommandLineLookup::retries()
{
    QFETCH(QString, pickCode);
    QFETCH(int, retries);
    QFETCH(app::LookupOutcome, outcome);
    QFETCH(int, tries);
    QFETCH(int, requests);
    QBuffer none;
    QString error;
    std::optional<app::Links> source = app::Links::open({faultyLink(pickCode)}, {}, none, error);
    QVERIFY(source);
    const QByteArray target = loopback::requestTarget(m_faulty, pickCode);
    const qsizetype before = m_faultyService.requested().count(target);
    std::optional<app::LinkLookup> looked;
    app::lookUpEach(m_faulty, NORVO_ENGINE_PROGRAM, *source, {1, {false, retries}},
                    [&](const app::LinkLookup& lookup) {
                        looked = lookup;
                        return true;
                    });
    QVERIFY(looked);
    QCOMPARE(looked->result.outcome, outcome);
    QCOMPARE(looked->traces.size(), tries);
    QCOMPARE(m_faultyService.requested().count(target) - before, requests);
}

void TestCommandLineLookup::engineThatFails_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("not there") << QDir::temp().filePath(QStringLiteral("norvo-no-such-engine"));
    QTest::newRow("ends at once") << QStringLiteral("/bin/false");
}

// Each link an engine that cannot start or ends was to read is unreadable, the later one too; the
// link that needs no engine keeps its result.
void TestCommandLineLookup::engineThatFails()
{
    QFETCH(QString, engine);
    const QString html = faultyLink("html");
    const Run result = run(lookup({html, faultyLink("good"), html}), m_faulty, {}, engine);
    QCOMPARE(result.out, addressLines({0}));
    const QString unreadable = html + QStringLiteral(": ") + Unreadable + u'\n';
    QCOMPARE(result.err, unreadable + unreadable);
    QCOMPARE(result.status, 3);
}

void TestCommandLineLookup::standardInput()
{
    const QByteArray input =
        (shareLink(m_port, demoFile(1).pickCode) + "\n#\n" + shareLink(m_port, demoFile(0).pickCode))
            .toUtf8();
    const Run result = run(lookup({}, Format::Addresses, {"-"}), settingsFor(m_port), input);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, addressLines({1, 0}));
    QCOMPARE(result.status, 0);
}

void TestCommandLineLookup::unreadableBatchFile()
{
    const QString missing = QDir::temp().filePath(QStringLiteral("norvo-no-such-batch-file"));
    QVERIFY(!QFile::exists(missing));
    const Run result = run(lookup({shareLink(m_port, demoFile(0).pickCode)}, Format::Addresses, {missing}),
                           settingsFor(m_port));
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(
                 QStringLiteral("norvohelper-mini: cannot read the batch file %1: ").arg(missing)),
             qPrintable(result.err));
    QVERIFY(result.err.endsWith(u'\n' + Usage + u'\n'));
}

int main(int argc, char** argv)
{
    platform::prepareBrowser();
    QApplication application(argc, argv);
    TestCommandLineLookup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_command_line_lookup.moc"
