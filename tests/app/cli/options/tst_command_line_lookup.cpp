/*
 * Runs the command line against services on this machine and checks its exit status, standard
 * output and standard error, then holds them against what the window shows for the same link.
 * initTestCase starts the demo service, whose port goes into the links and settings of the plain
 * and batch file tests; the faulty service gives the replies that go wrong. The window tests press
 * a link through shownBy and then pass the same link to run(). One window serves all the rows of
 * bothFrontEndsSayTheSame, so a later row starts with the result of an earlier one on screen.
 */
#include "app/cli/options/RunOptions.h"
#include "app/lookup/Settings.h"
#include "app/window/Form1.h"
#include "platform/web/PrepareBrowser.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/CommandLineRun.h"
#include "tests/support/DemoLines.h"
#include "tests/support/FaultyService.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tests/support/ResultBox.h"
#include "tools/demo-service/DemoService.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>
#include <optional>

using app::RunOptions;
using commandline::lookup;
using commandline::Run;
using commandline::run;
using demo::addressLines;
using expected::InvalidCode;
using expected::Unreachable;
using loopback::Checksum;
using loopback::settingsFor;
using loopback::shareLink;
using Format = RunOptions::Format;

Q_DECLARE_METATYPE(Format)

namespace {

using support::Patience;

// The index is the one addressLines takes: links to demoFile(0) and demoFile(1) are answered by
// addressLines({0, 1}).
const DemoFile& demoFile(int index)
{
    return DemoService::files().at(index);
}

// A window on screen, asking the service of `settings`.
std::unique_ptr<Form1> openWindow(const app::Settings& settings)
{
    // Null when the window does not get on screen in time, so a caller checks it before use.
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
    // This has to come before the wait: text still there from the last press would be taken for
    // the answer to this one.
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
    void standardInput();
    void unreadableBatchFile();

private:
    std::unique_ptr<DemoService> m_service;
    quint16 m_port = 0;
    // Declared ahead of the window, so the window, destroyed first, is gone before the service it
    // asks.
    FaultyService m_faultyService;
    // A window asking with the faulty service's patient settings, made once for the test that
    // compares it with the command line.
    std::unique_ptr<Form1> m_patientWindow;
};

// QtTest runs this ahead of the tests and skips them if it fails, so none of them builds a link
// with port 0.
void TestCommandLineLookup::initTestCase()
{
    m_service = std::make_unique<DemoService>(Checksum);
    m_port = m_service->listen();
    QVERIFY(m_port != 0);
}

void TestCommandLineLookup::oneLink()
{
    const Run result = run(lookup({shareLink(m_port, demoFile(0).pickCode)}), settingsFor(m_port));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, addressLines({0}));
    QCOMPARE(result.status, 0);
}

// The bad link gets one line on standard error and leaves no gap on standard output, and the link
// after it is still looked up. One invalid code is enough for status 1.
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
    // The second link is still reported after the first could not be reached: each has its own
    // line, in order.
    const quint16 port = closedPort();
    const QStringList links{shareLink(port, demoFile(0).pickCode), shareLink(port, demoFile(1).pickCode)};
    const Run result = run(lookup(links), settingsFor(port));
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, links[0] + QStringLiteral(": ") + Unreachable + u'\n' + links[1] +
                             QStringLiteral(": ") + Unreachable + u'\n');
    QCOMPARE(result.status, 3);
}

// In these rows the status is 0 when each link is ok, 1 when the worst is an invalid code or a
// link too long, and 3 as soon as one ends in any other way. So unknown, plain500 and good
// together give 3.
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
    // The three busy rows differ in whether the wait asked for fits the time limit and whether the
    // answer after it is good.
    QTest::newRow("busy, asking for a second") << QStringList{"busy"} << QStringList{"ok"} << 0;
    QTest::newRow("busy for longer than the time limit")
        << QStringList{"busylong"} << QStringList{"http-error"} << 3;
    QTest::newRow("busy again after the wait") << QStringList{"busyagain"} << QStringList{"http-error"} << 3;
    QTest::newRow("past the cap, announced")
        << QStringList{"large", "good"} << QStringList{"too-large", "ok"} << 3;
    QTest::newRow("past the cap, never ending")
        << QStringList{"endless", "good"} << QStringList{"too-large", "ok"} << 3;
    // The pick code alone is 2097152 characters. The status is 1, as for an invalid code, and the
    // next link is looked up as usual.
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
        links << m_faultyService.link(pickCode);
    const Run result = run(lookup(links, Format::Json), m_faultyService.settings());
    QCOMPARE(result.status, status);

    QStringList lines = result.out.split(u'\n');
    // Output ending in a newline splits into one piece more than it has lines, the last one empty:
    // two links give three pieces. Taking that piece off checks the final newline and leaves one
    // line for each link.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), links.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(lines[i].toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject object = document.object();
        // QJsonObject gives its keys sorted, whatever order they were written in, and the whole
        // list is compared: a key added to the output has to be added here, in its alphabetical
        // place.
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
        // For an ok link the message is the lines of its addresses. For any other it is what
        // standard error says after the link; lines of other links may be there too, hence a
        // search and not a comparison.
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
    // The program adds one newline at the end; the rest has to match Text2 character for
    // character.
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
    // The pick code is "slower", not the "slow" of outcomesAsJsonLines, as these rows run with
    // patient() and not with settings().
    QTest::newRow("past the time limit") << "slower"
                                         << "timeout";
}

// The service cannot tell the two front ends apart, and the command line asks once for a link.
void TestCommandLineLookup::bothFrontEndsAskTheSame()
{
    const QStringList compared{"user-agent", "accept", "accept-language"};
    // Reads the newest request only, so it has to be called before another is sent. The request
    // line is dropped, names are lowered since HTTP ignores their case, and a line is cut at its
    // first colon, so colons in a value stay.
    const auto headersOfTheLast = [&] {
        QMap<QString, QString> headers;
        for (const QByteArray& line : m_faultyService.server().heads().last().split('\n').mid(1)) {
            const QString name = QString::fromLatin1(line.left(line.indexOf(':'))).toLower();
            if (compared.contains(name))
                headers.insert(name, QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed());
        }
        return headers;
    };
    const std::unique_ptr<Form1> window = openWindow(m_faultyService.settings());
    QVERIFY(window);
    QVERIFY(shownBy(*window, m_faultyService.link("good")));
    const QMap<QString, QString> fromTheWindow = headersOfTheLast();
    // Without this, two empty maps would pass as equal below.
    QVERIFY(fromTheWindow.contains("user-agent"));

    // Counted after the window's lookup, so the two runs below must bring the total to before + 1
    // and then before + 2: a retry or a second fetch would show.
    const qsizetype before = m_faultyService.server().requested().size();
    QCOMPARE(run(lookup({m_faultyService.link("good")}), m_faultyService.settings()).status, 0);
    QCOMPARE(m_faultyService.server().requested().size(), before + 1);
    QCOMPARE(headersOfTheLast(), fromTheWindow);
    // Nor does it ask again for a reply that the engine reads.
    QCOMPARE(run(lookup({m_faultyService.link("html")}), m_faultyService.settings()).status, 0);
    QCOMPARE(m_faultyService.server().requested().size(), before + 2);
}

// Each reply and each fault through the window and through the command line: one outcome, one text.
void TestCommandLineLookup::bothFrontEndsSayTheSame()
{
    QFETCH(QString, pickCode);
    QFETCH(QString, outcome);
    // Made by the first row that runs, so a run of other tests alone does not open it; later rows
    // reuse it.
    if (!m_patientWindow)
        m_patientWindow = openWindow(m_faultyService.patient());
    QVERIFY(m_patientWindow);
    const std::optional<QString> shown = shownBy(*m_patientWindow, m_faultyService.link(pickCode));
    QVERIFY(shown);

    const Run result = run(lookup({m_faultyService.link(pickCode)}, Format::Json), m_faultyService.patient());
    // One link gives one object, and the newline after it is white space to the parser. Output
    // that is not JSON gives an empty object, which fails the comparison of the outcome.
    const QJsonObject line = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(line["outcome"].toString(), outcome);
    QCOMPARE(line["message"].toString(), *shown);
}

void TestCommandLineLookup::batchFileWithBlanksAndComments()
{
    QTemporaryFile batch;
    QVERIFY(batch.open());
    // The commented-out link would add a line to standard output or standard error if it were
    // looked up, and so fail a check below.
    batch.write(QStringLiteral("# the demo files\n\n   \n%1\r\n  # %2\n\t%3  \n")
                    .arg(shareLink(m_port, demoFile(1).pickCode),
                         shareLink(m_port, QStringLiteral("skipped")),
                         shareLink(m_port, demoFile(0).pickCode))
                    .toUtf8());
    // Closing writes the text out before the program opens the file by name; the file itself stays
    // until batch is destroyed.
    batch.close();
    // The links of --get come first.
    const Run result =
        run(lookup({shareLink(m_port, demoFile(0).pickCode)}, Format::Addresses, {batch.fileName()}),
            settingsFor(m_port));
    QCOMPARE(result.err, QString());
    // File 0 is both given and in the batch, and is reported both times: repeated links are not
    // merged.
    QCOMPARE(result.out, addressLines({0, 1, 0}));
    QCOMPARE(result.status, 0);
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
    // The good link given along with the missing file gets no answer either: the run ends with a
    // status of its own, 2, and nothing on standard output.
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(
                 QStringLiteral("norvohelper-mini: cannot read the batch file %1: ").arg(missing)),
             qPrintable(result.err));
    QVERIFY(result.err.endsWith(u'\n' + expected::TryHelp + u'\n'));
}

int main(int argc, char** argv)
{
    // This comes ahead of the application because Qt WebEngine wants custom schemes registered
    // before it starts up, and prepareBrowser registers one. QTEST_MAIN would leave no place for
    // the call.
    platform::prepareBrowser();
    QApplication application(argc, argv);
    // Made after the application, so it is destroyed first: it may still hold a window, and a
    // widget must not outlive QApplication.
    TestCommandLineLookup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_command_line_lookup.moc"
