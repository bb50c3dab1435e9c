/*
 * Runs the web view and its helpers against a local HTTP server and checks what a caller hears of
 * each load: its outcome, its text, and when it completes. main sets the environment and calls
 * prepareBrowser before the application exists, then hands one TestWeb object to Qt's test runner.
 * A typical test gives the server a reply, makes a view, attaches a recorder of completions,
 * navigates, and then waits for the recorder to fill. The server is shared by the tests, and with
 * it the replies set and the requests logged so far. Much of the checking sets a view made for
 * reading against one made for showing, which differ in scripts, history, layout width, what they
 * fetch, and how they take a dead renderer.
 */
#include "tests/support/ClosedPort.h"
#include "tests/support/Completions.h"
#include "tests/support/CompressedZeros.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Patience.h"
#include "tests/support/Processes.h"

#include "platform/web/PrepareBrowser.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/webengine/OrderedReads.h"
#include "platform/web/webengine/RendererBudget.h"
#include "platform/web/webengine/ServedDocuments.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineUrlScheme>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>

#include <zlib.h>

#include <sys/types.h>
#include <unistd.h>

using namespace platform;
using Status = LoadOutcome::Status;
using ErrorDomain = LoadOutcome::ErrorDomain;
using Ending = LocalServer::Ending;

// The data tables carry these enums as columns, and addColumn and QFETCH need their metatypes. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(WebBrowser::Use)
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(ErrorDomain)
Q_DECLARE_METATYPE(Ending)

namespace {

using support::Completions;
using support::describe;
using support::Patience;

// main puts these in the environment as a user's own, with one switch that prepareBrowser has to
// extend and one that it has to leave alone. preparesTheProcess checks the merged result, so its
// expected string changes with this one.
const QByteArray UserFlags = "--disable-features=BrowsingTopics --no-pings";
// A raw string, so the backslashes before the slashes are part of the reply. The tests compare
// text exactly, and a step that parsed or unescaped the JSON on its way would show as a
// difference.
const QByteArray ServiceReply =
    R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"},{"Url":"http:\/\/y\/2"}],"UrlKey":"k","FileName":"f"})";
// The window's reply cap, and how far past the renderer budget it sets (three times it and 32 MiB) a
// renderer may grow before the next look at it ends the load: a tenth of a second at loopback speed.
constexpr qint64 WindowCap = 8 * 1024 * 1024;
// In numbers: 3 * 8 MiB + 32 MiB is a budget of 56 MiB, and with 200 MiB for growth between two
// looks the bound is 256 MiB.
constexpr qint64 GrowthBound = 3 * WindowCap + 32 * 1024 * 1024 + 200 * 1024 * 1024;

// The body text of the page now shown, asked for behind anything already sent to the renderer.
QString shownText(WebBrowser& browser)
{
    // Shared with the callback by value, because the answer may still come after the wait below
    // has given up and this function has returned; references to locals would dangle then.
    auto text = std::make_shared<QString>();
    // Kept apart from the text, since an empty body is a valid answer and must end the wait too.
    auto answered = std::make_shared<bool>(false);
    // Asked in a world apart from the page's own scripts, so that views whose page scripts are off
    // answer as well. The error page test relies on that: it expects an empty text of a read view,
    // not a missing answer.
    browser.page()->runJavaScript(QStringLiteral("document.body.innerText"),
                                  QWebEngineScript::ApplicationWorld,
                                  [text, answered](const QVariant& answer) {
                                      *text = answer.toString();
                                      *answered = true;
                                  });
    // A timeout gives a marker instead of an empty string, so that a renderer that does not answer
    // cannot pass for a page without text.
    return QTest::qWaitFor([&] { return *answered; }, Patience) ? *text : QStringLiteral("<no answer>");
}

bool killRenderer(WebBrowser& browser)
{
    // Only a positive number names one process: kill() with 0 would signal the test's own process
    // group. Without a renderer the result is false, and the caller's QVERIFY ends the test.
    const qint64 pid = browser.page()->renderProcessPid();
    return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

// A reply of 1 MiB that no view is wide enough for: one long line of addresses, then short lines
// of text and blanks, as a service gone wrong might send.
QByteArray largeReply()
{
    // Built anew by each call but the same each time, as it depends on the counters alone. The
    // size ends a little past 1 MiB, because the last line is added whole, so callers take size()
    // as the cap instead of a constant.
    QByteArray reply = R"({"DownloadUrl":[)";
    // The counter makes each address differ, so a piece lost, doubled or moved on the way would
    // change the text. The first half stays one line until the newline after the loop.
    for (int n = 0; reply.size() < 512 * 1024; ++n)
        reply += R"({"Url":"http:\/\/dl.norvo.example\/d\/code\/part)" + QByteArray::number(n) + R"(.bin"},)";
    reply += "]}\n";
    // Where n is a multiple of 7 (0, 7, 14 and so on) the line has no Chinese text and is followed
    // by a blank one. The other lines hold characters of several bytes, so the size in bytes and
    // the length in characters differ.
    for (int n = 0; reply.size() < 1024 * 1024; ++n)
        reply += "line " + QByteArray::number(n) + (n % 7 ? " 分享 文件\n" : "\n\n");
    return reply;
}

// A gzip member's head: deflate, no file name, no time, an unknown system.
const QByteArray GzipHeader("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);

// `body` whole as gzip, or as deflate (zlib's format, which HTTP's "deflate" names).
QByteArray zlibCompressed(const QByteArray& body, bool gzip)
{
    // Zeroed, which leaves zlib's allocator hooks null and so picks its default ones; deflateInit2
    // reads them.
    z_stream stream{};
    // The window bits choose the wrapper: 16 added to MAX_WBITS writes a gzip header and trailer,
    // MAX_WBITS alone the zlib ones.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? MAX_WBITS + 16 : MAX_WBITS, 9,
                 Z_DEFAULT_STRATEGY);
    // deflateBound gives the most that a single pass can write with this stream's settings, so it
    // is asked after the set-up. With that much room one call with Z_FINISH takes the whole body,
    // and no loop is needed.
    QByteArray output(static_cast<qsizetype>(deflateBound(&stream, body.size())) + 64, '\0');
    // zlib declares its input pointer without const, but deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    deflate(&stream, Z_FINISH);
    // avail_out now holds the bytes left unused, so what is kept is exactly what was written.
    output.truncate(output.size() - stream.avail_out);
    deflateEnd(&stream);
    return output;
}

// Every piece of `zeros`, as one body.
QByteArray wholeBody(CompressedZeros& zeros)
{
    // Drains the generator, which is why it is taken by plain reference: afterwards it is done and
    // gives nothing more. Only the compressed bytes are held, not what they inflate to.
    QByteArray body;
    while (!zeros.done())
        body += zeros.next();
    return body;
}

// The width of its layout viewport in CSS pixels.
int layoutWidth(WebBrowser& browser)
{
    // Zero stands for "no answer yet" as well, so a document that really is 0 pixels wide waits
    // out the patience and gives 0 like a missing answer. The callback shares ownership because it
    // may come after that.
    auto width = std::make_shared<int>(0);
    browser.page()->runJavaScript(QStringLiteral("document.documentElement.offsetWidth"),
                                  QWebEngineScript::ApplicationWorld,
                                  [width](const QVariant& answer) { *width = answer.toInt(); });
    return QTest::qWaitFor([&] { return *width != 0; }, Patience) ? *width : 0;
}

// What a document refers to on `server`: everything a page may fetch besides itself.
QByteArray referencesTo(const LocalServer& server)
{
    // The addresses are absolute, so a page served by one server can refer to another, whose log
    // then holds nothing but what the references caused.
    const auto at = [&server](const QByteArray& target) {
        return server.url(target).toUtf8();
    };
    // None of these elements adds visible text of its own, so a page that carries them still reads
    // as "as served".
    return "<link rel='stylesheet' href='" + at("/style.css") + "'><link rel='prefetch' href='" +
           at("/prefetch") + "'><link rel='icon' href='" + at("/icon.png") + "'><script src='" +
           at("/script.js") + "'></script><img src='" + at("/picture.png") + "'><iframe src='" +
           at("/frame.html") + "'></iframe>";
}

// Every dialog that shows while it lives, by its title; each is closed as soon as it shows, so
// that nothing waits for it.
class DialogWatch : public QObject {
public:
    // Filtering on the application shows the events of its widgets before they are delivered,
    // whichever object opened the dialog. It needs the QApplication to exist; QObject's destructor
    // takes the filter off again.
    DialogWatch() { qApp->installEventFilter(this); }
    const QStringList& shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // The cast gives null for anything but a dialog, so that is tested before the title is
        // taken.
        if (dialog && event->type() == QEvent::Show) {
            m_shown << dialog->windowTitle();
            // Queued, so that the dialog is rejected from the event loop after its showing is
            // finished, not in the middle of it. If the dialog is destroyed first, Qt drops the
            // call.
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        // The base class filters nothing out, so the event goes on to its receiver and the watch
        // changes nothing but the closing.
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_shown;
};

// How far the renderer of a browser's page grows while it lives, from its first look on, looked
// at every 20 ms from the navigation that made the page; and how long after it had first grown
// past `mark` the browser's load completed. A renderer holds what it was sent, so a reply past
// `mark` bytes has crossed it by then at the latest. Past GrowthBound it stops the browser itself,
// so that a load the browser fails to end fails its test at once, not the machine.
class RendererGrowth : public QObject {
public:
    // Made after Navigate in the tests, since a view has no page of its own before that. The
    // browser must outlive it: look() may call Stop on it.
    RendererGrowth(WebBrowser& browser, qint64 mark)
        : m_browser(browser)
        , m_page(browser.page())
        , m_mark(mark)
    {
        connect(&m_look, &QTimer::timeout, this, &RendererGrowth::look);
        m_look.start(20);
        // Kept for the first completion after the crossing alone, so the later load of another
        // page by the same browser does not overwrite it. A load that completes before the mark
        // was seen crossed leaves it empty.
        connect(&browser, &WebBrowser::DocumentComplete, this, [this] {
            if (m_pastMark.isValid() && !m_msToComplete)
                m_msToComplete = m_pastMark.elapsed();
        });
    }

    // Growth, not size: a renderer first seen at 60 MiB and at most at 130 MiB gives 70 MiB. It
    // means something only after a first look has set the baseline.
    qint64 peak() const { return m_peak - m_first; }
    // The last one seen while the page lived. It outlasts the page, so a test can wait for that
    // process to end after the browser has dropped it.
    qint64 pid() const { return m_pid; }
    std::optional<qint64> msFromMarkToCompletion() const { return m_msToComplete; }

private:
    void look()
    {
        // Asked again at each look, since the process may not be there yet at the first ones. Once
        // the page is gone the last number stays.
        if (m_page)
            m_pid = m_page->renderProcessPid();
        const std::optional<qint64> resident = residentBytes(m_pid);
        // No figure, no look: the baseline, the peak and the mark stay as they are.
        if (!resident)
            return;
        // The first figure becomes the baseline, so that what an empty renderer takes anyway does
        // not count as growth.
        if (m_first < 0)
            m_first = *resident;
        m_peak = std::max(m_peak, *resident);
        // Started once, at the first look past the mark. Looks are 20 ms apart, so the crossing
        // itself may lie that much earlier than the time measured.
        if (*resident - m_first > m_mark && !m_pastMark.isValid())
            m_pastMark.start();
        // Such a load ends as stopped, not as too large, and the comparison in the test then
        // fails.
        if (peak() >= GrowthBound)
            m_browser.Stop();
    }

    WebBrowser& m_browser;
    // The browser deletes its page when it ends a load as too large or is stopped, between two
    // looks; the guarded pointer turns null then instead of dangling.
    const QPointer<QWebEnginePage> m_page;
    const qint64 m_mark;
    QTimer m_look;
    qint64 m_pid = 0;
    // Negative until the first look has a figure, which tells "not seen yet" from any real size.
    qint64 m_first = -1;
    qint64 m_peak = 0;
    // Invalid until the mark is crossed, which is also how look() and the completion handler know
    // whether it was.
    QElapsedTimer m_pastMark;
    std::optional<qint64> m_msToComplete;
};

// The messages that pages' consoles log (Qt's category "js") while it lives.
class ConsoleLog {
public:
    // Qt's message handler is a plain function without a context, so the state is static and one
    // log can be live at a time. Messages of an earlier log are dropped before the handler goes
    // in.
    ConsoleLog()
    {
        s_messages.clear();
        s_next = qInstallMessageHandler(&ConsoleLog::handle);
    }
    // Puts back the handler found at the start, which under Qt's test runner is the runner's own.
    ~ConsoleLog() { qInstallMessageHandler(s_next); }
    // A copy would put the earlier handler back a second time when it went, perhaps over a newer
    // one.
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    const QStringList& messages() const { return s_messages; }

private:
    // Passes each message on after noting it, so warnings and the runner's expected messages work
    // as they do without a log.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (qstrcmp(context.category, "js") == 0)
            s_messages << message;
        s_next(type, context, message);
    }

    static inline QtMessageHandler s_next = nullptr;
    static inline QStringList s_messages;
};

} // namespace

Q_DECLARE_METATYPE(CompressedZeros::Encoding)

class TestWeb : public QObject {
    Q_OBJECT

private slots:
    // The runner calls the private slots in the order they are declared here, and takes a slot's
    // rows from the one of the same name with _data.
    void preparesTheProcess();
    void readsAreHandedOnInLoadOrder_data();
    void readsAreHandedOnInLoadOrder();
    void noDocumentBeforeAnyLoad();
    void bodyTextArrivesVerbatim_data();
    void bodyTextArrivesVerbatim();
    void documentWithoutBodyHasNoBody();
    void loadOutcomes_data();
    void loadOutcomes();
    void errorPageOnlyWhereShown_data();
    void errorPageOnlyWhereShown();
    void pageScriptsRunOnlyWhereAsked_data();
    void pageScriptsRunOnlyWhereAsked();
    void pagesOpenNoWindows();
    void addressesOutsideTheWebLoadNothing_data();
    void addressesOutsideTheWebLoadNothing();
    void stopEndsARefusalStillToBeTold();
    void pagesCannotLeaveTheWeb_data();
    void pagesCannotLeaveTheWeb();
    void documentsCompleteInLoadOrder();
    void survivesARendererCrash();
    void loadCutOffByACrashStillCompletes();
    void newNavigationCancelsAnUnfinishedOne();
    void stopEndsTheLoadAndItsRenderer();
    void stopWhenIdleCompletesNothing();
    void pageOnlyFromNavigationToStop();
    void capEndsOnlyARepliesTooLarge_data();
    void capEndsOnlyARepliesTooLarge();
    void pagesThatNeverEndStopWithinTheirBudget_data();
    void pagesThatNeverEndStopWithinTheirBudget();
    void compressedRepliesAreReadInflated_data();
    void compressedRepliesAreReadInflated();
    void compressedBombsEndTooLargeSoon_data();
    void compressedBombsEndTooLargeSoon();
    void renderersOfLargeReadsGo_data();
    void renderersOfLargeReadsGo();
    void historyKeptOnlyWhereShown_data();
    void historyKeptOnlyWhereShown();
    void readPagesAreLaidOutWide_data();
    void readPagesAreLaidOutWide();
    void shownPageComesBackWhenItsRendererDies();
    void shownPageThatKillsItsRendererLoadingStaysDown();
    void shownPageComesBackOnceANavigation();
    void readPagesFetchOnlyTheReply_data();
    void readPagesFetchOnlyTheReply();
    void readPagesFollowServerRedirects_data();
    void readPagesFollowServerRedirects();
    void redirectsFollowedUpToTheEnginesLimit_data();
    void redirectsFollowedUpToTheEnginesLimit();
    void shownPagesLoadWhatTheyReferTo();
    void consoleLoggedOnlyWhereShown_data();
    void consoleLoggedOnlyWhereShown();
    void pageDialogsAreDismissedUnseen();
    void pageAskingToStayStaysUnseen();
    void freshReadPagesAmongOthersReadWhole();
    void handedDocumentsReadAsFetchedOnes_data();
    void handedDocumentsReadAsFetchedOnes();
    void handedDocumentsTakeTurnsWithNavigations();

private:
    bool startEndlessLoad(WebBrowser& browser, const QByteArray& target);

    // One server for all tests, made with the test object. Its log of requests is not cleared
    // here, so tests that count requests use a target of their own or compare with the log as it
    // was before. A reply set for a target used earlier, such as "/after", is simply set again.
    LocalServer m_server;
};

// Navigates to a page whose reply never ends, and waits until its head has come: the load is under
// way and holds a renderer.
bool TestWeb::startEndlessLoad(WebBrowser& browser, const QByteArray& target)
{
    // The reply stops after its head and a little text, and the connection stays open, so the load
    // can end only by what the test does next.
    m_server.setReply(
        target,
        {200, "text/html", "<html><head><title>endless</title></head><body>so far", {}, Ending::Held});
    // Attached before the navigation, so that no title is missed. The wait looks for this title
    // among those reported, since a view may report others first, such as one made from the
    // address.
    QSignalSpy titled(&browser, &QWebEngineView::titleChanged);
    browser.Navigate(m_server.url(target));
    // A title from the document shows that a renderer has parsed the head, so a caller can take
    // its process id, kill it or stop the load. False means that it did not come in time.
    return QTest::qWaitFor([&] { return titled.contains(QVariantList{QStringLiteral("endless")}); },
                           Patience);
}

void TestWeb::preparesTheProcess()
{
    // The user's feature heads the list and the added ones follow it in the same switch. Chromium
    // takes the last of a repeated switch, so a second --disable-features would drop the user's
    // choice. --no-pings is kept, and the further switches come after it.
    QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
             QByteArray("--disable-features=BrowsingTopics,AutofillServerCommunication,"
                        "CertificateTransparencyComponentUpdater,NetworkErrorLogging --no-pings "
                        "--enable-low-end-device-mode --log-level=3"));
    QCOMPARE(qgetenv("QT_QUICK_BACKEND"), QByteArray("software"));
    QVERIFY(!QLoggingCategory("qt.webenginecontext").isInfoEnabled());
    // main has unset the variable, so if it is set now, prepareBrowser did it. Expected for root
    // alone, as Chromium will not start its sandbox for root.
    QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), geteuid() == 0);
    QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
    // Too late once the application exists.
    QCOMPARE(QWebEngineUrlScheme::schemeByName(ServedScheme).name(), ServedScheme);
}

// Steps: "read" starts a read; "answer N TEXT" answers read N ("-" for no body); "add TEXT" adds a
// failed load's completion; "abandon" abandons every unanswered read as its renderer died.
void TestWeb::readsAreHandedOnInLoadOrder_data()
{
    // Each row scripts one interleaving of reads, known completions and answers, and lists what
    // must come out, in order. Reads still open at the end of a row must not appear.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("delivered");
    QTest::newRow("answers in order")
        << QStringList{"read", "read", "answer 0 a", "answer 1 b"} << QStringList{"a", "b"};
    // The failed load was started after the first read, so it is held until that read is answered,
    // then both come out. The second read has no answer and gives nothing.
    QTest::newRow("an answer waits for earlier reads")
        << QStringList{"read", "add k", "read", "answer 0 a"} << QStringList{"a", "<failed>"};
    // Answer 1 proves that read 0 is no longer awaited: read 0 is handed on as stopped at that
    // moment, then "b". The answer to read 0 comes too late and is dropped, so there are two
    // completions, not three.
    QTest::newRow("a later answer overtakes an earlier read")
        << QStringList{"read", "read", "answer 1 b", "answer 0 a"} << QStringList{"<stopped>", "b"};
    // In contrast to an answer, a failure added behind an open read does not end that read; it
    // waits for its turn.
    QTest::newRow("a known completion overtakes nothing")
        << QStringList{"read", "add k", "answer 0 a"} << QStringList{"a", "<failed>"};
    // Abandoning answers both open reads at once, which also frees the failure held between them.
    // The answer after that changes nothing, as no read is open any more.
    QTest::newRow("abandoned reads keep their turn")
        << QStringList{"read", "add k", "read", "abandon", "answer 2 c"}
        << QStringList{"<renderer gone>", "<failed>", "<renderer gone>"};
    QTest::newRow("nothing pending, nothing abandoned")
        << QStringList{"abandon", "add k"} << QStringList{"<failed>"};
    QTest::newRow("a document without a body")
        << QStringList{"read", "answer 0 -"} << QStringList{"<no body>"};
}

void TestWeb::readsAreHandedOnInLoadOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, delivered);
    QStringList seen;
    // The handler appends to a local list and no event loop runs before the comparison, so the
    // completions have to be handed on within the calls themselves.
    OrderedReads reads([&seen](const Completion& completion) { seen.append(describe(completion)); });
    const LoadOutcome succeeded{Status::Succeeded, ErrorDomain::HttpStatusCode, 200};
    const LoadOutcome failed{Status::Failed, ErrorDomain::Connection, -102};
    for (const QString& step : steps) {
        // Split at spaces, so the text of an answer has to be a single word.
        const QStringList words = step.split(u' ');
        if (words[0] == u"read")
            reads.startRead(succeeded);
        else if (words[0] == u"answer")
            reads.answer(words[1].toULongLong(),
                         words[2] == u"-" ? HtmlDocument(std::nullopt) : HtmlDocument(words[2]));
        else if (words[0] == u"add")
            reads.add({failed, HtmlDocument()});
        else
            reads.abandonAll(Status::RendererGone);
    }
    QCOMPARE(seen, delivered);
}

void TestWeb::noDocumentBeforeAnyLoad()
{
    // A view that was not asked for anything reports a refusal. Each step down from the missing
    // document gives another null, so a caller can go straight to the text without a check in
    // between.
    const WebBrowser browser(WebBrowser::Use::Read);
    QCOMPARE(browser.outcome().status, Status::Refused);
    QVERIFY(browser.Document().isNull());
    QVERIFY(browser.Document().Body().isNull());
    QVERIFY(browser.Document().Body().InnerText().isNull());
}

void TestWeb::bodyTextArrivesVerbatim_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    // The content type changes between rows while the expected text stays the body itself: the
    // engine's own display of JSON or plain text must add nothing that is read.
    QTest::newRow("json as application/json")
        << 200 << QByteArray("application/json") << ServiceReply << QString::fromUtf8(ServiceReply);
    QTest::newRow("json as text/plain")
        << 200 << QByteArray("text/plain") << ServiceReply << QString::fromUtf8(ServiceReply);
    QTest::newRow("utf-8 text") << 200 << QByteArray("application/json; charset=utf-8")
                                << QByteArray(R"({"FileName":"测试 文件.zip"})")
                                << u8R"({"FileName":"测试 文件.zip"})";
    // Long lines that a narrow layout would wrap, blank lines, and characters of several bytes, in
    // one body large enough to reach the engine in many pieces.
    const QByteArray large = largeReply();
    QTest::newRow("1 MiB, long lines and short")
        << 200 << QByteArray("text/plain; charset=utf-8") << large << QString::fromUtf8(large);
}

void TestWeb::bodyTextArrivesVerbatim()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    // The row's name makes the target its own; it is percent-encoded because names hold spaces and
    // commas.
    const QByteArray target = "/verbatim/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
    m_server.setReply(target, {status, contentType, body});
    WebBrowser browser(WebBrowser::Use::Read);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);

    browser.Navigate(m_server.url(target));

    // wait() counts signals that come from now on, so it also depends on the completion not being
    // sent from inside Navigate.
    QVERIFY(completed.wait(Patience));
    QCOMPARE(browser.outcome().status, Status::Succeeded);
    QCOMPARE(browser.outcome().code, status);
    QCOMPARE(describe(browser.Document()), text);
}

void TestWeb::documentWithoutBodyHasNoBody()
{
    // An SVG document has a root element but no body. That is told apart from a load without a
    // document: the document is there, its body is null.
    m_server.setReply("/picture.svg", {200, "image/svg+xml",
                                       R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)"});
    WebBrowser browser(WebBrowser::Use::Read);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);

    browser.Navigate(m_server.url("/picture.svg"));

    QVERIFY(completed.wait(Patience));
    QVERIFY(!browser.Document().isNull());
    QVERIFY(browser.Document().Body().isNull());
}

// Cut: a longer body announced, then the connection reset. Closed: a port nobody listens on.
void TestWeb::loadOutcomes_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<Status>("status");
    QTest::addColumn<ErrorDomain>("domain");
    QTest::addColumn<int>("code");
    // The domain says how to read the code: an HTTP status where the server's answer came in
    // whole, even if it is an error, and a negative number of Chromium's network errors where it
    // did not.
    QTest::newRow("200") << "/ok" << Status::Succeeded << ErrorDomain::HttpStatusCode << 200;
    QTest::newRow("a server's 404 page")
        << "/missing" << Status::Failed << ErrorDomain::HttpStatusCode << 404;
    QTest::newRow("500, plain") << "/broken" << Status::Failed << ErrorDomain::HttpStatusCode << 500;
    // The status decides, not the content: a body that could be taken for a good reply still
    // counts as failed.
    QTest::newRow("500 whose body looks like a reply")
        << "/broken-reply" << Status::Failed << ErrorDomain::HttpStatusCode << 500;
    QTest::newRow("cut off midway") << "/cut" << Status::Failed << ErrorDomain::Http << -354;
    QTest::newRow("gzip that does not inflate")
        << "/undecodable" << Status::Failed << ErrorDomain::Http << -330;
    QTest::newRow("refused") << "closed" << Status::Failed << ErrorDomain::Connection << -102;
}

void TestWeb::loadOutcomes()
{
    QFETCH(QString, reply);
    QFETCH(Status, status);
    QFETCH(ErrorDomain, domain);
    QFETCH(int, code);
    m_server.setReply("/ok", {200, "text/plain", ServiceReply});
    m_server.setReply("/broken", {500, "text/plain", "it broke"});
    m_server.setReply("/broken-reply", {500, "text/plain", ServiceReply});
    m_server.setReply("/cut", {200, "text/plain", ServiceReply, {}, Ending::Cut});
    // The gzip head is well formed and only the data after it is not, so the failure comes from
    // inflating, after a status of 200 was received.
    m_server.setReply("/undecodable",
                      {200, "text/plain", GzipHeader + "not deflated", "Content-Encoding: gzip\r\n"});
    // "closed" is no path on the server but asks for a port with no listener; the other rows name
    // a target set above.
    const QString address = reply == u"closed" ? QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())
                                               : m_server.url(reply.toUtf8());
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(address);

    // Completions are counted instead of awaited with a signal spy, so it makes no difference
    // whether one comes inside Navigate or later.
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(browser.outcome().status, status);
    QCOMPARE(browser.outcome().domain, domain);
    QCOMPARE(browser.outcome().code, code);
    // Only a load that succeeded has a document to read.
    QCOMPARE(browser.Document().isNull(), status != Status::Succeeded);
}

// Chromium's error page fills in its text with its own script: a person sees why, a reader nothing.
void TestWeb::errorPageOnlyWhereShown_data()
{
    QTest::addColumn<WebBrowser::Use>("use");
    QTest::addColumn<QString>("shown");
    QTest::newRow("shown") << WebBrowser::Use::Shown << "ERR_CONNECTION_REFUSED";
    QTest::newRow("read") << WebBrowser::Use::Read << "";
}

void TestWeb::errorPageOnlyWhereShown()
{
    QFETCH(WebBrowser::Use, use);
    QFETCH(QString, shown);
    WebBrowser browser(use);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);

    browser.Navigate(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));

    QVERIFY(completed.wait(Patience));
    QCOMPARE(browser.outcome().status, Status::Failed);
    QVERIFY(browser.Document().isNull());
    // Asks the live page instead of the browser's document, which is null after a failed load
    // whether an error page shows or not.
    const QString text = shownText(browser);
    // An empty expectation needs its own branch, as every string contains the empty one. The
    // marker for a missing answer is not empty, so it fails here too.
    QVERIFY2(shown.isEmpty() ? text.isEmpty() : text.contains(shown), qPrintable(text));
}

void TestWeb::pageScriptsRunOnlyWhereAsked_data()
{
    QTest::addColumn<WebBrowser::Use>("use");
    QTest::addColumn<QString>("text");
    QTest::newRow("off") << WebBrowser::Use::Read << "as served";
    QTest::newRow("on") << WebBrowser::Use::Shown << "changed by script";
}

void TestWeb::pageScriptsRunOnlyWhereAsked()
{
    QFETCH(WebBrowser::Use, use);
    QFETCH(QString, text);
    // The script rewrites the body while the page is parsed, so the text read at completion tells
    // whether it ran.
    m_server.setReply("/scripted",
                      {200, "text/html",
                       "<html><body>as served"
                       "<script>document.body.innerText = 'changed by script'</script></body></html>"});
    WebBrowser browser(use);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);

    browser.Navigate(m_server.url("/scripted"));

    QVERIFY(completed.wait(Patience));
    QCOMPARE(describe(browser.Document()), text);
}

void TestWeb::pagesOpenNoWindows()
{
    // The page writes the verdict into its own body, where the test can read it: window.open has
    // to give null to the script, not a window that is closed later.
    m_server.setReply("/opener", {200, "text/html",
                                  "<html><body><script>"
                                  "const opened = window.open('/popup', '_blank');"
                                  "document.body.innerText = opened === null ? 'no window' : 'a window';"
                                  "</script></body></html>"});
    WebBrowser browser(WebBrowser::Use::Shown);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);

    browser.Navigate(m_server.url("/opener"));

    QVERIFY(completed.wait(Patience));
    QCOMPARE(describe(browser.Document()), QStringLiteral("no window"));
    // Also rules out a window that loaded its address in secret while the script was told null.
    QVERIFY(!m_server.requested().contains("/popup"));
}

void TestWeb::addressesOutsideTheWebLoadNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("data") << "data:text/plain,from%20data";
    // If it ran in the page shown, it would replace the text "before", which the test looks for
    // afterwards.
    QTest::newRow("javascript") << "javascript:void(document.body.innerText = 'from javascript')";
    QTest::newRow("about") << "about:blank";
    QTest::newRow("ftp") << "ftp://127.0.0.1/";
    QTest::newRow("empty") << "";
}

// Each is refused with a DocumentComplete of no document, and the page shown stays as it was.
void TestWeb::addressesOutsideTheWebLoadNothing()
{
    QFETCH(QString, address);
    m_server.setReply("/before", {200, "text/plain", "before"});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Shown);
    const Completions completions(browser);
    browser.Navigate(m_server.url("/before"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);

    browser.Navigate(address);
    // The second completion is the refusal. Waiting for it first means that the text asked for
    // next shows the page after the refused navigation.
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    // Read from the live page, since the browser's own document belongs to the refusal by now and
    // is null.
    QCOMPARE(shownText(browser), QStringLiteral("before"));
    browser.Navigate(m_server.url("/after"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 3, Patience);
    QCOMPARE(completions.texts(), (QStringList{"before", "<refused>", "after"}));
}

// A refusal still to be told is cut short by a stop like a load: it ends as stopped there, and the
// navigation after it gets its own end alone.
void TestWeb::stopEndsARefusalStillToBeTold()
{
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    // The refusal is told some time after Navigate returns, which is the gap that the stop falls
    // into.
    browser.Navigate(QStringLiteral("file:///etc/passwd"));
    browser.Stop();
    browser.Navigate(m_server.url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    // The list has no "<refused>": the stop replaces that completion instead of adding one.
    QCOMPARE(completions.texts(), (QStringList{"<stopped>", "after"}));
}

// Chromium itself stops a page going to file: or data:; what reaches the filter is any other
// scheme, which would otherwise be handed to the desktop's handler for it.
void TestWeb::pagesCannotLeaveTheWeb_data()
{
    QTest::addColumn<QByteArray>("extraHeaders");
    QTest::addColumn<QByteArray>("body");
    // A delay of 0 makes the page leave as soon as it has loaded, without a script, since read
    // views run none.
    const auto refreshingTo = [](const QByteArray& address) {
        return "<html><head><meta http-equiv='refresh' content='0; url=" + address +
               "'></head><body>moving on</body></html>";
    };
    QTest::newRow("refresh to mail") << QByteArray() << refreshingTo("mailto:someone@example.invalid");
    QTest::newRow("refresh to another scheme") << QByteArray() << refreshingTo("norvo-test:somewhere");
    QTest::newRow("refresh header to mail")
        << QByteArray("Refresh: 0; url=mailto:someone@example.invalid\r\n")
        << QByteArray("<html><body>moving on</body></html>");
}

// The page's own attempt is refused: it ends as stopped, after the page's own load.
void TestWeb::pagesCannotLeaveTheWeb()
{
    QFETCH(QByteArray, extraHeaders);
    QFETCH(QByteArray, body);
    const QByteArray target = "/leaving/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
    m_server.setReply(target, {200, "text/html", body, extraHeaders});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(m_server.url(target));

    // Two completions for one Navigate: the page's own load, then its refused attempt to leave.
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{"moving on", "<stopped>"}));
    // The refused attempt must not become the address of the view, nor clear what it shows.
    QCOMPARE(browser.page()->url().scheme(), QStringLiteral("http"));
    QCOMPARE(shownText(browser), QStringLiteral("moving on"));
}

void TestWeb::documentsCompleteInLoadOrder()
{
    m_server.setReply("/first", {200, "text/plain", "first"});
    m_server.setReply("/second", {200, "text/plain", "second"});
    WebBrowser browser(WebBrowser::Use::Read);
    // Made before the handler below is connected. Qt calls slots in the order of their connection,
    // so the recorder already holds "first" when the handler looks at it.
    const Completions completions(browser);
    // The next lookup starts from the handler of the last one, as a window's would.
    connect(&browser, &WebBrowser::DocumentComplete, &browser, [&] {
        // True at the first completion alone: at the second the list has two entries, so the
        // handler does not navigate for ever.
        if (completions.texts() == QStringList{"first"})
            browser.Navigate(m_server.url("/second"));
    });

    browser.Navigate(m_server.url("/first"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{"first", "second"}));
}

void TestWeb::survivesARendererCrash()
{
    m_server.setReply("/before", {200, "text/plain", "before"});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    // Waited for below, so that the browser has heard of the crash before the next navigation and
    // not in the middle of it.
    QSignalSpy terminated(&browser, &QWebEngineView::renderProcessTerminated);
    browser.Navigate(m_server.url("/before"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);

    QVERIFY(killRenderer(browser));
    QVERIFY(terminated.wait(Patience));
    browser.Navigate(m_server.url("/after"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    // The crash came between loads, so it adds no completion of its own. In the test after this
    // one it comes during a load and does.
    QCOMPARE(completions.texts(), (QStringList{"before", "after"}));
}

void TestWeb::loadCutOffByACrashStillCompletes()
{
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    QVERIFY(startEndlessLoad(browser, "/endless"));

    QVERIFY(killRenderer(browser));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts(), QStringList{"<renderer gone>"}, Patience);
    browser.Navigate(m_server.url("/after"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{"<renderer gone>", "after"}));
}

// The first load is cancelled unheard: only the second ends.
void TestWeb::newNavigationCancelsAnUnfinishedOne()
{
    // The last field holds the reply back for 1000 ms; the wait of 1500 ms below is chosen to
    // outlast it.
    m_server.setReply("/slow", {200, "text/plain", "slow", {}, Ending::Complete, 1000});
    m_server.setReply("/fast", {200, "text/plain", "fast"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    browser.Navigate(m_server.url("/slow"));
    // Wait until the server has the request, so that a load under way is cancelled and not one
    // that has yet to begin.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requested().contains("/slow"), Patience);

    browser.Navigate(m_server.url("/fast"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QTest::qWait(1500); // past the slow reply
    QCOMPARE(completions.texts(), QStringList{"fast"});
}

void TestWeb::stopEndsTheLoadAndItsRenderer()
{
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    QVERIFY(startEndlessLoad(browser, "/endless"));
    // Taken before the stop, which takes the page away; afterwards the browser could not name this
    // process any more.
    const qint64 renderer = browser.page()->renderProcessPid();
    QVERIFY(renderer > 0);

    browser.Stop();

    // Compared without waiting: the completion has to be told before Stop returns. The renderer's
    // end is awaited below, as a process takes time to go.
    QCOMPARE(completions.texts(), QStringList{"<stopped>"});
    QTRY_VERIFY_WITH_TIMEOUT(!alive(renderer), Patience);
    browser.Navigate(m_server.url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{"<stopped>", "after"}));
}

void TestWeb::stopWhenIdleCompletesNothing()
{
    m_server.setReply("/before", {200, "text/plain", "before"});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    browser.Navigate(m_server.url("/before"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);

    // The load has already completed, so this stop is not told: the list goes from "before"
    // straight to "after".
    browser.Stop();
    browser.Navigate(m_server.url("/after"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{"before", "after"}));
}

// A page brings a renderer: none for a view that is only shown and hidden, none after a stop.
void TestWeb::pageOnlyFromNavigationToStop()
{
    m_server.setReply("/page", {200, "text/plain", "page"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    browser.show();
    browser.hide();
    browser.show();
    // Looked for among the children, because page() would make a page when there is none and so
    // spoil the check.
    QVERIFY(!browser.findChild<QWebEnginePage*>());

    browser.Navigate(m_server.url("/page"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts(), QStringList{"page"}, Patience);
    const qint64 renderer = browser.page()->renderProcessPid();
    QVERIFY(renderer > 0);
    browser.Stop();

    QTRY_VERIFY_WITH_TIMEOUT(!alive(renderer), Patience);
    // Also shows that hearing of the stop makes no new page in place of the old one.
    QVERIFY(!browser.findChild<QWebEnginePage*>());
}

void TestWeb::capEndsOnlyARepliesTooLarge_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("described");
    QTest::newRow("the cap's size, read") << Ending::Complete << QString::fromUtf8(largeReply());
    QTest::newRow("never ending, ended") << Ending::Endless << "<too large>";
}

// The cap is 1 MiB: a reply of that size is read whole; one that goes on is ended, its renderer
// gone, and the next load works.
void TestWeb::capEndsOnlyARepliesTooLarge()
{
    QFETCH(Ending, ending);
    QFETCH(QString, described);
    m_server.setReply("/capped", {200, "text/plain; charset=utf-8", largeReply(), {}, ending});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    // Exactly the size of the reply, so the first row tests the limit itself: a reply that equals
    // the cap must still be read whole. The endless row sends the same bytes and then goes on.
    browser.setReplyCap(largeReply().size());
    const Completions completions(browser);

    browser.Navigate(m_server.url("/capped"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(completions.texts().first(), described);

    // The page that went over the cap is gone, so this also checks that a new one is made and
    // starts counting afresh.
    browser.Navigate(m_server.url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts().last(), QStringLiteral("after"));
}

void TestWeb::pagesThatNeverEndStopWithinTheirBudget_data()
{
    QTest::addColumn<WebBrowser::Use>("use");
    QTest::newRow("shown, as the version page") << WebBrowser::Use::Shown;
    QTest::newRow("read") << WebBrowser::Use::Read;
}

// Seen as the version page is, in its place's size: the load ends as too large with its renderer
// bounded, the page and its renderer go, and nothing more is fetched; the next navigation works.
void TestWeb::pagesThatNeverEndStopWithinTheirBudget()
{
    QFETCH(WebBrowser::Use, use);
    const QByteArray target = "/never-ending/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
    // Starts at 3 bytes and grows by 20 a turn, so it stops after 3277 turns at 65543 bytes, the
    // first size past 64 KiB. It is HTML that has to be laid out, which costs a renderer more than
    // the bytes sent.
    QByteArray paragraph = "<p>";
    while (paragraph.size() < 64 * 1024)
        paragraph += "version 3.1 is out, ";
    m_server.setReply(target, {200, "text/html", paragraph + "</p>\n", {}, Ending::Endless});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(use);
    browser.setReplyCap(WindowCap);
    browser.resize(273, 41);
    browser.show();
    const Completions completions(browser);

    browser.Navigate(m_server.url(target));
    // Comes after Navigate, which makes the page that it watches, and uses the reply cap as its
    // mark.
    const RendererGrowth growth(browser, WindowCap);

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(completions.texts().first(), QStringLiteral("<too large>"));
    // The shift by 20 bits turns bytes into MiB for the message.
    QVERIFY2(growth.peak() < GrowthBound, qPrintable(QString::number(growth.peak() >> 20) + " MiB"));
    // growth keeps the number after the page has gone; asking the browser for it here would be too
    // late.
    QTRY_VERIFY_WITH_TIMEOUT(!alive(growth.pid()), Patience);
    browser.Navigate(m_server.url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts().last(), QStringLiteral("after"));
    // Checked last, after a further load, so a retry of the endless page at any point of the test
    // would have been counted.
    QCOMPARE(m_server.requested().count(target), 1);
}

void TestWeb::compressedRepliesAreReadInflated_data()
{
    QTest::addColumn<bool>("gzip");
    QTest::newRow("gzip") << true;
    QTest::newRow("deflate") << false;
}

// The engine inflates them itself; a reply of the cap's size, inflated, is read whole.
void TestWeb::compressedRepliesAreReadInflated()
{
    QFETCH(bool, gzip);
    // The row's name doubles as the token in the Content-Encoding header, so it cannot be reworded
    // freely.
    const QByteArray encoding = QTest::currentDataTag();
    const QByteArray target = "/compressed/" + encoding;
    m_server.setReply(target, {200, "text/plain; charset=utf-8", zlibCompressed(largeReply(), gzip),
                               "Content-Encoding: " + encoding + "\r\n"});
    WebBrowser browser(WebBrowser::Use::Read);
    // The cap equals the inflated size. If it were held against a larger figure, such as inflated
    // and compressed bytes together, this reply would wrongly end as too large.
    browser.setReplyCap(largeReply().size());
    const Completions completions(browser);

    browser.Navigate(m_server.url(target));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(completions.texts().first(), QString::fromUtf8(largeReply()));
}

// The engine asks for these three, over http too.
void TestWeb::compressedBombsEndTooLargeSoon_data()
{
    QTest::addColumn<CompressedZeros::Encoding>("encoding");
    QTest::newRow("gzip") << CompressedZeros::Encoding::Gzip;
    QTest::newRow("deflate") << CompressedZeros::Encoding::Deflate;
    QTest::newRow("br") << CompressedZeros::Encoding::Brotli;
}

// At most some 4 MB that inflate to 4 GiB: ended as too large within 2 s of crossing the cap, the
// renderer bounded, and the next load works. As HTML: zeros sent as plain text would be taken for
// a download, which the engine refuses at once.
void TestWeb::compressedBombsEndTooLargeSoon()
{
    QFETCH(CompressedZeros::Encoding, encoding);
    const QByteArray target = "/bomb/" + QByteArray(QTest::currentDataTag());
    // 4 * 2^30 is 4294967296 bytes, too many for an int, hence the LL on the 4.
    CompressedZeros zeros(encoding, 4LL << 30);
    m_server.setReply(target, {200, "text/html", wholeBody(zeros),
                               "Content-Encoding: " + CompressedZeros::contentEncoding(encoding) + "\r\n"});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    browser.setReplyCap(WindowCap);
    const Completions completions(browser);

    browser.Navigate(m_server.url(target));
    const RendererGrowth growth(browser, WindowCap);

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(completions.texts().first(), QStringLiteral("<too large>"));
    // Empty if the load ended without the renderer being seen past the cap, for instance because
    // it was refused at once. That has to be ruled out before the value is read below.
    QVERIFY2(growth.msFromMarkToCompletion(), "never seen past the cap");
    QVERIFY2(*growth.msFromMarkToCompletion() < 2000,
             qPrintable(QString::number(*growth.msFromMarkToCompletion())));
    QVERIFY2(growth.peak() < GrowthBound, qPrintable(QString::number(growth.peak() >> 20) + " MiB"));
    browser.Navigate(m_server.url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts().last(), QStringLiteral("after"));
}

void TestWeb::renderersOfLargeReadsGo_data()
{
    QTest::addColumn<WebBrowser::Use>("use");
    QTest::addColumn<int>("kib");
    QTest::addColumn<bool>("kept");
    // The rows stand on either side of the limit: 255 KiB is 261120 bytes and keeps the page, 256
    // KiB is 262144 bytes and loses it. A shown view keeps its page at the larger size too.
    QTest::newRow("read, small") << WebBrowser::Use::Read << 255 << true;
    QTest::newRow("read, large") << WebBrowser::Use::Read << 256 << false;
    QTest::newRow("shown, large") << WebBrowser::Use::Shown << 256 << true;
}

// Read in full all the same, and the next load brings up a renderer again.
void TestWeb::renderersOfLargeReadsGo()
{
    QFETCH(WebBrowser::Use, use);
    QFETCH(int, kib);
    QFETCH(bool, kept);
    const QByteArray body(kib * 1024, 'x');
    m_server.setReply("/body", {200, "text/plain", body});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(use);
    const Completions completions(browser);

    browser.Navigate(m_server.url("/body"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    // The text has to be complete although the page it came from may already be on its way out.
    QCOMPARE(browser.Document().Body().InnerText(), QString::fromLatin1(body));
    // A page let go with deleteLater is still a child until its deletion event is handled. Sending
    // those events now makes the next check see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // how a page goes
    QCOMPARE(browser.findChild<QWebEnginePage*>() != nullptr, kept);

    browser.Navigate(m_server.url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts().last(), QStringLiteral("after"));
}

void TestWeb::historyKeptOnlyWhereShown_data()
{
    QTest::addColumn<WebBrowser::Use>("use");
    QTest::addColumn<bool>("canGoBack");
    QTest::newRow("shown") << WebBrowser::Use::Shown << true;
    QTest::newRow("read") << WebBrowser::Use::Read << false;
}

void TestWeb::historyKeptOnlyWhereShown()
{
    QFETCH(WebBrowser::Use, use);
    QFETCH(bool, canGoBack);
    m_server.setReply("/first", {200, "text/plain", "first"});
    m_server.setReply("/second", {200, "text/plain", "second"});
    WebBrowser browser(use);
    const Completions completions(browser);

    for (const QByteArray& target : {QByteArray("/first"), QByteArray("/second")}) {
        // Waiting for one more completion before the next navigation matters: a navigation sent
        // earlier would cancel the unfinished load and leave no entry for it.
        const qsizetype before = completions.texts().size();
        browser.Navigate(m_server.url(target));
        QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), before + 1, Patience);
    }

    QCOMPARE(completions.texts(), (QStringList{"first", "second"}));
    // Two pages were loaded, so a view that keeps history has one to go back to; a read view must
    // have forgotten it.
    QCOMPARE(browser.history()->canGoBack(), canGoBack);
}

void TestWeb::readPagesAreLaidOutWide_data()
{
    QTest::addColumn<WebBrowser::Use>("use");
    QTest::addColumn<int>("width");
    // The shown view is laid out at the width it is given below, 89 pixels, the read view at a
    // fixed width that has nothing to do with its size on the screen.
    QTest::newRow("shown") << WebBrowser::Use::Shown << 89;
    QTest::newRow("read") << WebBrowser::Use::Read << 100000;
}

// As the request view lies in the window; the width holds over loads and a stop.
void TestWeb::readPagesAreLaidOutWide()
{
    QFETCH(WebBrowser::Use, use);
    QFETCH(int, width);
    m_server.setReply("/wide", {200, "text/plain", "wide"});
    WebBrowser browser(use);
    browser.resize(89, 41);
    browser.show();
    const Completions completions(browser);

    // The counter is also the number of completions due, and the second turn shows that the width
    // is not lost by loading again.
    for (int load = 1; load <= 2; ++load) {
        browser.Navigate(m_server.url("/wide"));
        QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), load, Patience);
        QCOMPARE(layoutWidth(browser), width);
    }
    // The stop takes the page away, so the next navigation has to set the width on a new one. It
    // falls between loads and adds no completion, so three are expected in all.
    browser.Stop();
    browser.Navigate(m_server.url("/wide"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 3, Patience);
    QCOMPARE(layoutWidth(browser), width);
    QCOMPARE(completions.texts(), (QStringList{"wide", "wide", "wide"}));
}

// The version page stays what a person sees; the request view, with a renderer of its own, goes on.
void TestWeb::shownPageComesBackWhenItsRendererDies()
{
    m_server.setReply("/version", {200, "text/html", "<html><body>version 3.1</body></html>"});
    m_server.setReply("/after", {200, "text/plain", "after"});
    // Two views at once, so that the death of one renderer can be seen to leave the other view
    // working.
    WebBrowser shown(WebBrowser::Use::Shown);
    WebBrowser read(WebBrowser::Use::Read);
    const Completions shownCompletions(shown);
    const Completions readCompletions(read);
    shown.Navigate(m_server.url("/version"));
    QTRY_COMPARE_WITH_TIMEOUT(shownCompletions.texts(), QStringList{"version 3.1"}, Patience);

    QVERIFY(killRenderer(shown));

    // The test has not navigated again: the second completion comes from the view loading its page
    // by itself.
    QTRY_COMPARE_WITH_TIMEOUT(shownCompletions.texts().size(), 2, Patience);
    QCOMPARE(shownCompletions.texts(), (QStringList{"version 3.1", "version 3.1"}));
    // The recorded text could come from before the crash, so the live page is asked as well.
    QCOMPARE(shownText(shown), QStringLiteral("version 3.1"));
    read.Navigate(m_server.url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(readCompletions.texts().size(), 1, Patience);
    QCOMPARE(readCompletions.texts(), QStringList{"after"});
}

// Loaded again, it would take the renderer down again, and again.
void TestWeb::shownPageThatKillsItsRendererLoadingStaysDown()
{
    WebBrowser shown(WebBrowser::Use::Shown);
    const Completions completions(shown);
    // The kill falls in the middle of the load, which is what sets this apart from the test before
    // it, where the page had finished and came back.
    QVERIFY(startEndlessLoad(shown, "/endless-shown"));

    QVERIFY(killRenderer(shown));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts(), QStringList{"<renderer gone>"}, Patience);
    QTest::qWait(1000); // time for a load that must not come
    QCOMPARE(m_server.requested().count("/endless-shown"), 1);
    // Compared again after the wait, since a load that came back late would have added an entry.
    QCOMPARE(completions.texts(), QStringList{"<renderer gone>"});
}

// A page that takes its renderer down once it has loaded would come back again and again: it comes
// back once, and stays down the second time until it is navigated to again.
void TestWeb::shownPageComesBackOnceANavigation()
{
    const QByteArray target = "/version-dying";
    m_server.setReply(target, {200, "text/html", "<html><body>version 3.1</body></html>"});
    WebBrowser shown(WebBrowser::Use::Shown);
    const Completions completions(shown);
    QSignalSpy terminated(&shown, &QWebEngineView::renderProcessTerminated);

    // In the first turn there is one completion from the navigation, a second from the page coming
    // back after the first kill, and none after the second kill. The second turn must go the same
    // way, to 3 and 4, which shows that a navigation grants a new return.
    for (int navigation = 1; navigation <= 2; ++navigation) {
        shown.Navigate(m_server.url(target));
        QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2 * navigation - 1, Patience);
        QVERIFY(killRenderer(shown));
        QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2 * navigation, Patience);
        QVERIFY(killRenderer(shown));
        // Wait until the second death is known, or the pause after it would start too early to
        // prove that nothing follows.
        QTRY_COMPARE_WITH_TIMEOUT(terminated.size(), 2 * navigation, Patience);
        QTest::qWait(1000); // time for a load that must not come
        // Two requests a navigation: the one asked for and the one return.
        QCOMPARE(m_server.requested().count(target), 2 * navigation);
    }
    QCOMPARE(completions.texts(), QStringList(4, QStringLiteral("version 3.1")));
}

// However it is asked for, the refresh is refused and ends as stopped; nothing the reply refers to
// is fetched, and its text stays as it was read.
void TestWeb::readPagesFetchOnlyTheReply_data()
{
    QTest::addColumn<bool>("inHeader");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<int>("delay");
    QTest::newRow("meta refresh elsewhere") << false << true << 0;
    QTest::newRow("refresh header elsewhere") << true << true << 0;
    // The same server and a delay show that the refusal depends neither on a foreign address nor
    // on the refresh coming at once.
    QTest::newRow("meta refresh to its own server, a second on") << false << false << 1;
}

void TestWeb::readPagesFetchOnlyTheReply()
{
    QFETCH(bool, inHeader);
    QFETCH(bool, elsewhere);
    QFETCH(int, delay);
    // Made afresh for each row, so its log starts empty and one comparison with an empty list
    // covers the refresh and all references together.
    LocalServer other;
    const LocalServer& destination = elsewhere ? other : m_server;
    // The same value serves the meta element and the header, for example "0; url=" and then the
    // address.
    const QByteArray refresh = QByteArray::number(delay) + "; url=" + destination.url("/refreshed").toUtf8();
    const QByteArray head = inHeader ? QByteArray() : "<meta http-equiv='refresh' content='" + refresh + "'>";
    const QByteArray target = "/referring/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
    m_server.setReply(
        target, {200, "text/html",
                 "<html><head>" + head + "</head><body>as served" + referencesTo(other) + "</body></html>",
                 inHeader ? "Refresh: " + refresh + "\r\n" : QByteArray()});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(m_server.url(target));
    // The text of the page is one completion and the refused refresh the other. With a delay of 1
    // the second comes about a second later, so the next navigation must wait for it.
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(shownText(browser), QStringLiteral("as served"));
    browser.Navigate(m_server.url("/after"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 3, Patience);
    QCOMPARE(completions.texts(), (QStringList{"as served", "<stopped>", "after"}));
    QCOMPARE(other.requested(), QList<QByteArray>());
    // For the row in which the refresh leads back to this server, whose log also holds other
    // requests and so cannot be compared with an empty list.
    QVERIFY(!m_server.requested().contains("/refreshed"));
}

void TestWeb::readPagesFollowServerRedirects_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("to another path") << false;
    QTest::newRow("to another server") << true;
}

void TestWeb::readPagesFollowServerRedirects()
{
    QFETCH(bool, elsewhere);
    LocalServer other;
    // A reference to either server, so that the rest of the test reads the same for both rows.
    LocalServer& destination = elsewhere ? other : m_server;
    const QByteArray target = "/moved/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
    m_server.setReply(target,
                      {302, "text/html", {}, "Location: " + destination.url("/here").toUtf8() + "\r\n"});
    destination.setReply("/here", {200, "text/plain", ServiceReply});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(m_server.url(target));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    // A single completion with the final reply: the redirect itself is not told.
    QCOMPARE(completions.texts(), QStringList{QString::fromUtf8(ServiceReply)});
    // The view takes the address that it ended at, not the one asked for.
    QCOMPARE(browser.url(), QUrl(destination.url("/here")));
}

// Chromium follows 19 redirects, 20 requests in all, and fails the 20th redirect as too many
// (ERR_TOO_MANY_REDIRECTS) without asking for it; a loop is the same, without end.
void TestWeb::redirectsFollowedUpToTheEnginesLimit_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("described");
    QTest::addColumn<ErrorDomain>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("requests");
    const QString reply = QString::fromUtf8(ServiceReply);
    // With 2 redirects the paths 0, 1 and 2 are asked for, 3 requests. With 19 it is 0 to 19, so
    // 20. With 20 the paths 0 to 19 are asked for and path 20 is not, so 20 again. The loop asks
    // for 0, 1, 0, 1 and so on until it also reaches 20.
    QTest::newRow("2") << 2 << false << reply << ErrorDomain::HttpStatusCode << 200 << 3;
    QTest::newRow("19") << 19 << false << reply << ErrorDomain::HttpStatusCode << 200 << 20;
    QTest::newRow("20") << 20 << false << "<failed>" << ErrorDomain::Http << -310 << 20;
    QTest::newRow("a loop of 2") << 2 << true << "<failed>" << ErrorDomain::Http << -310 << 20;
}

void TestWeb::redirectsFollowedUpToTheEnginesLimit()
{
    QFETCH(int, hops);
    QFETCH(bool, loop);
    QFETCH(QString, described);
    QFETCH(ErrorDomain, domain);
    QFETCH(int, code);
    QFETCH(int, requests);
    // The closing slash matters for the count at the end: without it the prefix for the row "2"
    // would also match the paths of the row "20" in the shared log.
    const QByteArray chain = "/hop/" + QByteArray(QTest::currentDataTag()).toPercentEncoding() + '/';
    const auto hop = [&chain](int n) {
        return chain + QByteArray::number(n);
    };
    for (int n = 0; n < hops; ++n) {
        // In a loop the last hop leads back to the first: with 2 hops, 0 leads to 1 and 1 leads to
        // 0.
        const QByteArray next = loop && n == hops - 1 ? hop(0) : hop(n + 1);
        m_server.setReply(hop(n),
                          {302, "text/html", {}, "Location: " + m_server.url(next).toUtf8() + "\r\n"});
    }
    // Set in the loop row too, where no redirect leads to it; if it were reached, the text would
    // show it.
    m_server.setReply(hop(hops), {200, "text/plain", ServiceReply});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(m_server.url(hop(0)));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(completions.texts(), QStringList{described});
    QCOMPARE(browser.outcome().domain, domain);
    QCOMPARE(browser.outcome().code, code);
    const auto inChain = [&chain](const QByteArray& target) {
        return target.startsWith(chain);
    };
    QCOMPARE(std::count_if(m_server.requested().cbegin(), m_server.requested().cend(), inChain), requests);
}

// Only a read page fetches the reply alone, though both share the engine's profile.
void TestWeb::shownPagesLoadWhatTheyReferTo()
{
    LocalServer other;
    m_server.setReply("/referring",
                      {200, "text/html", "<html><body>as served" + referencesTo(other) + "</body></html>"});
    WebBrowser read(WebBrowser::Use::Read);
    WebBrowser shown(WebBrowser::Use::Shown);
    QSignalSpy readCompleted(&read, &WebBrowser::DocumentComplete);
    QSignalSpy shownCompleted(&shown, &WebBrowser::DocumentComplete);
    // The read view goes first, with the shared profile, so a block on what it may fetch that was
    // left behind there would keep the shown view from loading its references.
    read.Navigate(m_server.url("/referring"));
    QVERIFY(readCompleted.wait(Patience));

    shown.Navigate(m_server.url("/referring"));

    // The view completes once the page has finished loading, so what the page needs for that has
    // been asked for by now, and the log can be read without waiting.
    QVERIFY(shownCompleted.wait(Patience));
    QCOMPARE(describe(shown.Document()), QStringLiteral("as served"));
    // What holds up its load; a prefetch may come later, and page icons are off.
    for (const char* target : {"/frame.html", "/picture.png", "/script.js", "/style.css"})
        QVERIFY2(other.requested().contains(target), target);
}

// A cookie set from a meta element is refused, and the console says so, scripts or none.
void TestWeb::consoleLoggedOnlyWhereShown_data()
{
    QTest::addColumn<WebBrowser::Use>("use");
    QTest::addColumn<int>("logged");
    // Exactly one message, so a further message by the console for this page would fail the row as
    // well.
    QTest::newRow("shown") << WebBrowser::Use::Shown << 1;
    QTest::newRow("read") << WebBrowser::Use::Read << 0;
}

void TestWeb::consoleLoggedOnlyWhereShown()
{
    QFETCH(WebBrowser::Use, use);
    QFETCH(int, logged);
    m_server.setReply("/cookie", {200, "text/html",
                                  "<html><head><meta http-equiv='set-cookie' content='kept=no'></head>"
                                  "<body>as served</body></html>"});
    WebBrowser browser(use);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);
    // Attached before the navigation and made after the browser, so it goes first and the earlier
    // handler is back while the browser is torn down.
    const ConsoleLog log;

    browser.Navigate(m_server.url("/cookie"));

    QVERIFY(completed.wait(Patience));
    QCOMPARE(describe(browser.Document()), QStringLiteral("as served"));
    QCOMPARE(log.messages().size(), logged);
}

void TestWeb::pageDialogsAreDismissedUnseen()
{
    // Each dialog call blocks the script until it is answered, so the page would not complete if
    // one were left open. The answers are put into the body for the test to read.
    m_server.setReply("/dialogs", {200, "text/html",
                                   "<html><body><script>"
                                   "const answers = [alert('a'), confirm('c'), prompt('p', 'given')];"
                                   "document.body.innerText = answers.map(String).join(' ');"
                                   "</script></body></html>"});
    WebBrowser browser(WebBrowser::Use::Shown);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);
    const DialogWatch dialogs;

    browser.Navigate(m_server.url("/dialogs"));

    QVERIFY(completed.wait(Patience));
    // What a script gets from dialogs that were dismissed: alert has no result, confirm gives
    // false, and prompt gives null, not its default "given".
    QCOMPARE(describe(browser.Document()), QStringLiteral("undefined false null"));
    QVERIFY2(dialogs.shown().isEmpty(), qPrintable(dialogs.shown().join(u';')));
}

// The engine asks before leaving a page that a person has used and that asks to be kept.
void TestWeb::pageAskingToStayStaysUnseen()
{
    // The click listener sets the title, which lets the test see that the click arrived. Without
    // real use of the page Chromium ignores its wish to be kept, and the test would prove nothing.
    m_server.setReply("/keep", {200, "text/html",
                                "<html><body>kept<script>"
                                "addEventListener('beforeunload', event => { event.preventDefault();"
                                " event.returnValue = 'stay'; });"
                                "addEventListener('click', () => { document.title = 'used'; });"
                                "</script></body></html>"});
    m_server.setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Shown);
    browser.resize(200, 100);
    browser.show();
    // A window not yet on the screen may not take the click sent below.
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);
    browser.Navigate(m_server.url("/keep"));
    QVERIFY(completed.wait(Patience));
    QSignalSpy titled(&browser, &QWebEngineView::titleChanged);
    // The widget that takes input for the view is its focus proxy; a click sent to the view itself
    // would not reach the page.
    QTest::mouseClick(browser.focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY_WITH_TIMEOUT(titled.contains(QVariantList{QStringLiteral("used")}), Patience);
    // Made after the page was loaded and used, so it watches the attempt to leave alone.
    const DialogWatch dialogs;
    QSignalSpy started(&browser, &QWebEngineView::loadStarted);

    browser.Navigate(m_server.url("/after"));

    // Asked behind the navigation, answered once the page has had its answer.
    QCOMPARE(shownText(browser), QStringLiteral("kept"));
    // The script's answer came from "kept" above, so the page has outlived the attempt, and the
    // watch shows that no dialog asked a person about it.
    QVERIFY2(dialogs.shown().isEmpty(), qPrintable(dialogs.shown().join(u';')));
    // No load has begun for the second address by then, so the page was not left.
    QCOMPARE(started.size(), 0);
}

// As a window opened beside others lies: with pages of the same host about, the engine now and
// then sets a fresh read page's layout up twice, which none of these rounds may show.
void TestWeb::freshReadPagesAmongOthersReadWhole()
{
    m_server.setReply("/version", {200, "text/html", "<html><body>version 3.1</body></html>"});
    m_server.setReply("/reply", {200, "text/plain", ServiceReply});
    // Shows, navigates and waits in one step. The spy lives as long as the call, so each use
    // counts its own completion.
    const auto load = [this](WebBrowser& browser, const QByteArray& target) {
        QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);
        browser.show();
        browser.Navigate(m_server.url(target));
        return completed.wait(Patience);
    };
    // These two stay alive through all rounds, so each fresh view below opens with pages of the
    // same host already there.
    WebBrowser shownBefore(WebBrowser::Use::Shown);
    WebBrowser readBefore(WebBrowser::Use::Read);
    QVERIFY(load(shownBefore, "/version"));
    QVERIFY(load(readBefore, "/reply"));

    // Without the guard against it, this many rounds were enough to show an empty body.
    constexpr int Rounds = 20;
    QStringList read;
    // Both views of a round are destroyed at its end, so the next round begins with new ones
    // instead of loading again in an old page.
    for (int round = 0; round < Rounds; ++round) {
        WebBrowser shown(WebBrowser::Use::Shown);
        WebBrowser fresh(WebBrowser::Use::Read);
        QVERIFY(load(shown, "/version"));
        QVERIFY(load(fresh, "/reply"));
        read << describe(fresh.Document());
    }

    // Compared as one list, so that a failure names the index of the first round that read
    // something else.
    QCOMPARE(read, QStringList(Rounds, QString::fromUtf8(ServiceReply)));
}

void TestWeb::handedDocumentsReadAsFetchedOnes_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    // Holds characters of several bytes, so reading it in the wrong character set would change the
    // text.
    const QByteArray json = R"({"FileName":"测试 文件.zip","UrlKey":"k"})";
    QTest::newRow("utf-8 json as text/plain")
        << QByteArray("text/plain; charset=utf-8") << json << QString::fromUtf8(json);
    // Entities and tags have to be taken as HTML, which shows that the content type is followed
    // and the bytes are not just passed through as text.
    QTest::newRow("html with an entity and a tag")
        << QByteArray("text/html; charset=utf-8") << QByteArray("<html><body>a &amp; <b>b</b></body></html>")
        << "a & b";
    // Eight bytes that make four characters when the charset named in the content type is
    // followed.
    QTest::newRow("gbk") << QByteArray("text/plain; charset=gbk")
                         << QByteArray("\xb7\xd6\xcf\xed\xce\xc4\xbc\xfe") << u8"分享文件";
    // Larger than the 2 MB that Qt's own setHtml and setContent can display, and each line is
    // numbered, so a part lost from the middle would show.
    QByteArray large;
    for (int n = 0; large.size() < 3 * 1024 * 1024; ++n)
        large += "line " + QByteArray::number(n) + "\n";
    QTest::newRow("3 MiB") << QByteArray("text/plain") << large << QString::fromLatin1(large);
}

// The same bytes, handed over or fetched, make the same document; handed over, nothing is fetched.
void TestWeb::handedDocumentsReadAsFetchedOnes()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    const QByteArray target = "/handed/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
    m_server.setReply(target, {200, contentType, body});
    const QUrl address(m_server.url(target));
    WebBrowser handed(WebBrowser::Use::Read);
    WebBrowser fetched(WebBrowser::Use::Read);
    QSignalSpy handedCompleted(&handed, &WebBrowser::DocumentComplete);
    QSignalSpy fetchedCompleted(&fetched, &WebBrowser::DocumentComplete);
    // The log already holds requests of earlier tests and rows, so it is compared with this copy
    // and not with an empty list.
    const QList<QByteArray> requestedBefore = m_server.requested();

    handed.readDocument(address, body, contentType);

    QVERIFY(handedCompleted.wait(Patience));
    // Checked before the second view fetches the same address, which would add to the log.
    QCOMPARE(m_server.requested(), requestedBefore);
    fetched.Navigate(address.toString());
    QVERIFY(fetchedCompleted.wait(Patience));
    // A handed document reports the outcome of a fetched one, status 200 included, although no
    // server answered.
    QCOMPARE(handed.outcome().status, Status::Succeeded);
    QCOMPARE(handed.outcome().domain, ErrorDomain::HttpStatusCode);
    QCOMPARE(handed.outcome().code, 200);
    QCOMPARE(describe(fetched), text);
    // The text column already fixes what is right; this comparison states that both ways agree.
    QCOMPARE(describe(handed), describe(fetched));
}

// A navigation or a stop cancels a handed document unheard, as it cancels a fetched one not yet
// under way; a shown view and a non-web address refuse.
void TestWeb::handedDocumentsTakeTurnsWithNavigations()
{
    m_server.setReply("/after", {200, "text/plain", "after"});
    const QUrl address(m_server.url("/handed"));
    WebBrowser browser(WebBrowser::Use::Read);
    WebBrowser shown(WebBrowser::Use::Shown);
    const Completions completions(browser);
    const Completions shownCompletions(shown);

    // Replaced at once by the navigation, so "first" must not appear in the list at all, neither
    // as read nor as stopped.
    browser.readDocument(address, "first", "text/plain");
    browser.Navigate(m_server.url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    browser.readDocument(address, "second", "text/plain");
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    // Stopped before it was under way and therefore left out of the list, unlike a refusal still
    // to be told, which a stop ends as stopped.
    browser.readDocument(address, "stopped", "text/plain");
    browser.Stop();
    // A bad address is refused even though the document comes with it and nothing would have to be
    // fetched.
    browser.readDocument(QUrl(QStringLiteral("file:///etc/passwd")), "refused", "text/plain");
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 3, Patience);
    browser.readDocument(address, "third", "text/plain");
    // Refused because of the view's use; the address and the document are as good as those handed
    // to the read view.
    shown.readDocument(address, "shown", "text/plain");

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 4, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(shownCompletions.texts().size(), 1, Patience);
    // Six calls that load on the read view, four completions: "first" and "stopped" were cancelled
    // unheard.
    QCOMPARE(completions.texts(), (QStringList{"after", "second", "<refused>", "third"}));
    QCOMPARE(shownCompletions.texts(), QStringList{"<refused>"});
    // The address only names the handed documents; not one of the calls above may ask the server
    // for it.
    QVERIFY(!m_server.requested().contains("/handed"));
}

// The order is fixed: the environment first, then prepareBrowser, which reads it and registers the
// scheme, and only then the application, after which both would come too late.
int main(int argc, char** argv)
{
    // As a user might have them; the sandbox is decided by prepareBrowser alone.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", UserFlags);
    // Cleared so that the values found by the first test can come from prepareBrowser alone and
    // not from the shell that started it.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QT_QUICK_BACKEND");
    qunsetenv("QT_XCB_GL_INTEGRATION");
    prepareBrowser();
    QApplication app(argc, argv);
    // Declared after the application, so the server inside it has an event loop to work with and
    // is destroyed before the application is.
    TestWeb test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web.moc"
