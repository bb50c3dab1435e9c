// The browser control over Qt Network, against servers of the test's own on 127.0.0.1: what each
// reply comes to (the outcome and document the engine's view gives it), the loads' turns, and a
// shown page that fetches nothing it names and follows the links clicked in it.
#include "platform/web/PrepareBrowser.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/qnetwork/ReplyPage.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/Completions.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Patience.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace platform;
using support::Completions;
using support::describe;
using support::Patience;
using Status = LoadOutcome::Status;
using Domain = LoadOutcome::ErrorDomain;
using Ending = LocalServer::Ending;

Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Domain)
Q_DECLARE_METATYPE(Ending)

namespace {

const QByteArray Json = R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"},{"Url":"http:\/\/y\/2"}],"FileName":"f"})";
constexpr qint64 SmallCap = 64 * 1024;

QByteArray utf16WithOrderMark(const QString& text)
{
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

int redPixels(const QImage& image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0);
    return red;
}

// The viewport's point inside the first character of `text` as the view shows it.
QPoint pointAt(const QTextBrowser& browser, const QString& text)
{
    const QTextCursor found = browser.document()->find(text);
    QTextCursor inside(browser.document());
    inside.setPosition(found.selectionStart() + 1);
    return browser.cursorRect(inside).center();
}

} // namespace

class TestWebQnetwork : public QObject {
    Q_OBJECT

private slots:
    void init();
    void noDocumentBeforeAnyLoad();
    void replies_data();
    void replies();
    void refusedPort();
    void tooLarge_data();
    void tooLarge();
    void redirectsFollowedUpToTheEnginesLimit_data();
    void redirectsFollowedUpToTheEnginesLimit();
    void addressesOutsideTheWebAreRefused_data();
    void addressesOutsideTheWebAreRefused();
    void stopEndsTheLoadAtOnce();
    void stopWhenIdleCompletesNothing();
    void navigationsInARowCompleteEachInTurn();
    void nextLoadFromTheLastOnesCompletion();
    void handedDocumentsReadAsFetchedOnes_data();
    void handedDocumentsReadAsFetchedOnes();
    void handedDocumentsRefusedWhereNotRead();
    void cookiesKeptByEachView();
    void shownPageFetchesNothingItNames();
    void shownPageFollowsLinksClicked();
    void failedLoadLeavesTheShownPageBlank();

private:
    std::unique_ptr<LocalServer> m_server;
};

// Each test counts the requests of a server of its own.
void TestWebQnetwork::init()
{
    m_server = std::make_unique<LocalServer>();
}

void TestWebQnetwork::noDocumentBeforeAnyLoad()
{
    const WebBrowser browser(WebBrowser::Use::Read);
    QCOMPARE(browser.outcome().status, Status::Refused);
    QVERIFY(browser.Document().isNull());
}

// Each as the engine's view reads it, compared on Linux in tst_web_backends.
void TestWebQnetwork::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("described");
    QTest::addColumn<Domain>("domain");
    QTest::addColumn<int>("code");
    const auto ok = [](const char* name, const QByteArray& contentType, const QByteArray& body,
                       const QString& text) {
        QTest::newRow(name) << 200 << contentType << body << Ending::Complete << text
                            << Domain::HttpStatusCode << 200;
    };
    const QString json = QString::fromUtf8(Json);
    ok("JSON as application/json", "application/json", Json, json);
    ok("JSON as text/plain", "text/plain; charset=utf-8", Json, json);
    ok("JSON as HTML", "text/html", Json, json);
    ok("indented JSON as HTML, its blanks collapsed", "text/html", "{\n    \"FileName\": \"f\"\n}\n",
       R"({ "FileName": "f" })");
    ok("plain text with CR LF", "text/plain", "a\r\nb\rc", "a\nb\nc");
    ok("HTML entities", "text/html", "<body>a &amp; b &lt;c&gt; &quot;d&quot; &nbsp;e &#x4e2d; &copy;</body>",
       u8"a & b <c> \"d\" \u00a0e 中 ©");
    ok("HTML tags and line breaks", "text/html", "<body><b>bold</b> <i>it</i><br>next<br/>last</body>",
       "bold it\nnext\nlast");
    ok("HTML blocks", "text/html",
       "<body><h1>one</h1><div>two</div><ul><li>three</li><li>four</li></ul></body>",
       "one\ntwo\nthree\nfour");
    ok("scripts and styles not shown", "text/html",
       "<html><head><title>t</title><style>p { color: red }</style><script>var x = 1;</script></head>"
       "<body>shown<script>document.write('written')</script><style>b {}</style> here</body></html>",
       "shown here");
    ok("a table, its cells apart by tabs", "text/html",
       "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", "a\tb\nc\td");
    ok("blanks that end a line gone, but in preformatted text", "text/html",
       "<div>a  </div><div>  b</div><pre>c  \n\nd  </pre>", "a\nb\nc  \n\nd  ");
    ok("a picture's place without text", "text/html", "<body>a<img src='x.png' alt='x'>b</body>", "ab");
    const QString chinese = QStringLiteral("分享 文件");
    ok("UTF-8 by its charset", "text/plain; charset=utf-8", chinese.toUtf8(), chinese);
    ok("UTF-8 without a charset", "text/plain", chinese.toUtf8(), chinese);
    ok("UTF-16 by its byte order mark", "text/plain", utf16WithOrderMark(chinese), chinese);
    ok("HTML in UTF-8 by its meta element", "text/html",
       "<head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'></head><body>" +
           chinese.toUtf8() + "</body>",
       chinese);
    ok("a picture, a body with no text", "image/png", "not really a picture", QString());
    ok("an SVG document, no body", "image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg'/>", "<no body>");
    ok("GBK, no document", "text/plain; charset=gbk", "\xb7\xd6\xcf\xed", "<no document>");
    ok("GBK named by a meta element, no document", "text/html",
       "<head><meta charset='gbk'></head><body>\xb7\xd6\xcf\xed</body>", "<no document>");
    // Qt's reader lays out HTML of so many tags and no more.
    const QByteArray lines = QByteArray("x<br>").repeated(MaxLaidOutTags);
    ok("HTML of as many tags as are laid out", "text/html", lines, QString("x\n").repeated(MaxLaidOutTags));
    const auto ended = [](const char* name, int status, const QByteArray& contentType, const QByteArray& body,
                          Ending ending, const char* described, Domain domain, int code) {
        QTest::newRow(name) << status << contentType << body << ending << described << domain << code;
    };
    ended("a download, not gone through", 200, "application/octet-stream", "bytes", Ending::Complete,
          "<stopped>", Domain::Internal, -3);
    ended("plain text of no text, a download", 200, "text/plain", QByteArray("a\x01z", 3), Ending::Complete,
          "<stopped>", Domain::Internal, -3);
    ended("204, no content to show", 204, "text/plain", {}, Ending::Complete, "<stopped>", Domain::Internal,
          -3);
    ended("HTML of more tags than are laid out", 200, "text/html", lines + "<br>", Ending::Complete,
          "<too large>", Domain::None, 0);
    ended("404", 404, "text/html", "<body>no such page</body>", Ending::Complete, "<failed>",
          Domain::HttpStatusCode, 404);
    ended("500 whose body looks like a reply", 500, "text/plain", Json, Ending::Complete, "<failed>",
          Domain::HttpStatusCode, 500);
    ended("cut off midway", 200, "text/plain", Json, Ending::Cut, "<failed>", Domain::Http, -354);
    ended("closed with no answer", LocalServer::NotHttp, {}, {}, Ending::Complete, "<failed>", Domain::Http,
          -324);
    ended("another protocol", LocalServer::NotHttp, {}, "SSH-2.0-FileName\r\n", Ending::Complete, "<failed>",
          Domain::Http, -370);
}

void TestWebQnetwork::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(Ending, ending);
    QFETCH(QString, described);
    QFETCH(Domain, domain);
    QFETCH(int, code);
    const QByteArray target = "/reply/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
    m_server->setReply(target, {status, contentType, body, {}, ending});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(m_server->url(target));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(completions.texts().first(), described);
    QCOMPARE(browser.outcome().domain, domain);
    QCOMPARE(browser.outcome().code, code);
    QCOMPARE(m_server->requested().count(target), 1);
}

void TestWebQnetwork::refusedPort()
{
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));

    // Windows refuses at once, yet the end comes from the event loop: the caller has not heard it
    // before it could listen.
    QVERIFY(completions.texts().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts(), QStringList{"<failed>"}, Patience);
    QCOMPARE(browser.outcome().domain, Domain::Connection);
    QCOMPARE(browser.outcome().code, -102);
}

void TestWebQnetwork::tooLarge_data()
{
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("described");
    QTest::newRow("the cap's size, read")
        << SmallCap << Ending::Complete << SmallCap << QString(SmallCap, u'x');
    QTest::newRow("past the cap") << SmallCap << Ending::Complete << SmallCap + 1 << "<too large>";
    QTest::newRow("never ending") << SmallCap << Ending::Endless << SmallCap << "<too large>";
    QTest::newRow("never ending, no cap set") << qint64{0} << Ending::Endless << SmallCap << "<too large>";
}

// Ended as too large, and the next load works.
void TestWebQnetwork::tooLarge()
{
    QFETCH(qint64, cap);
    QFETCH(Ending, ending);
    QFETCH(qint64, bytes);
    QFETCH(QString, described);
    m_server->setReply("/large", {200, "text/plain", QByteArray(bytes, 'x'), {}, ending});
    m_server->setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    if (cap > 0)
        browser.setReplyCap(cap);
    const Completions completions(browser);

    browser.Navigate(m_server->url("/large"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    browser.Navigate(m_server->url("/after"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{described, "after"}));
}

// As the engine: 19 redirects followed, 20 requests in all, and the 20th failed unasked.
void TestWebQnetwork::redirectsFollowedUpToTheEnginesLimit_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<QString>("described");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("requests");
    QTest::newRow("19") << 19 << QString::fromUtf8(Json) << 200 << 20;
    QTest::newRow("20") << 20 << "<failed>" << -310 << 20;
}

void TestWebQnetwork::redirectsFollowedUpToTheEnginesLimit()
{
    QFETCH(int, hops);
    QFETCH(QString, described);
    QFETCH(int, code);
    QFETCH(int, requests);
    const QByteArray chain = "/hop/" + QByteArray::number(hops) + '/';
    for (int n = 0; n < hops; ++n)
        m_server->setReply(chain + QByteArray::number(n),
                           {302, "text/html", {}, "Location: " + chain + QByteArray::number(n + 1) + "\r\n"});
    m_server->setReply(chain + QByteArray::number(hops), {200, "application/json", Json});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(m_server->url(chain + '0'));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(completions.texts(), QStringList{described});
    QCOMPARE(browser.outcome().code, code);
    const auto inChain = [&chain](const QByteArray& target) {
        return target.startsWith(chain);
    };
    QCOMPARE(std::count_if(m_server->requested().cbegin(), m_server->requested().cend(), inChain), requests);
}

void TestWebQnetwork::addressesOutsideTheWebAreRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("data") << "data:text/plain,from%20data";
    QTest::newRow("javascript") << "javascript:void(0)";
    QTest::newRow("ftp") << "ftp://127.0.0.1/";
    QTest::newRow("about") << "about:blank";
    QTest::newRow("empty") << "";
}

// Told from the event loop, as a load's end is, and nothing is fetched; a shown page stays.
void TestWebQnetwork::addressesOutsideTheWebAreRefused()
{
    QFETCH(QString, address);
    m_server->setReply("/before", {200, "text/plain", "before"});
    WebBrowser browser(WebBrowser::Use::Shown);
    const Completions completions(browser);
    browser.Navigate(m_server->url("/before"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);

    browser.Navigate(address);

    QVERIFY(completions.texts().size() == 1);
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{"before", "<refused>"}));
    QCOMPARE(browser.toPlainText(), QStringLiteral("before"));
    QCOMPARE(m_server->requested(), QList<QByteArray>{"/before"});
}

void TestWebQnetwork::stopEndsTheLoadAtOnce()
{
    m_server->setReply("/held", {200, "text/plain", "held", {}, Ending::Held});
    m_server->setReply("/after", {200, "text/plain", "after"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    browser.Navigate(m_server->url("/held"));
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requested().contains("/held"), Patience);

    browser.Stop();

    QCOMPARE(completions.texts(), QStringList{"<stopped>"});
    browser.Navigate(m_server->url("/after"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{"<stopped>", "after"}));
}

void TestWebQnetwork::stopWhenIdleCompletesNothing()
{
    m_server->setReply("/before", {200, "text/plain", "before"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    browser.Navigate(m_server->url("/before"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);

    browser.Stop();
    QCoreApplication::processEvents();

    QCOMPARE(completions.texts(), QStringList{"before"});
}

// The first is stopped as the second starts: one completion each, in the order they were asked.
void TestWebQnetwork::navigationsInARowCompleteEachInTurn()
{
    m_server->setReply("/slow", {200, "text/plain", "slow", {}, Ending::Complete, 500});
    m_server->setReply("/fast", {200, "text/plain", "fast"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.Navigate(m_server->url("/slow"));
    browser.Navigate(m_server->url("/fast"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QTest::qWait(1000); // past the slow reply
    QCOMPARE(completions.texts(), (QStringList{"<stopped>", "fast"}));
}

// As a window's next lookup would, from the handler of the last one.
void TestWebQnetwork::nextLoadFromTheLastOnesCompletion()
{
    m_server->setReply("/first", {200, "text/plain", "first"});
    m_server->setReply("/second", {200, "text/plain", "second"});
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);
    connect(&browser, &WebBrowser::DocumentComplete, &browser, [&] {
        if (completions.texts() == QStringList{"first"})
            browser.Navigate(m_server->url("/second"));
    });

    browser.Navigate(m_server->url("/first"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts(), (QStringList{"first", "second"}));
}

void TestWebQnetwork::handedDocumentsReadAsFetchedOnes_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("described");
    QTest::newRow("JSON as text/plain") << QByteArray("text/plain") << Json << QString::fromUtf8(Json);
    QTest::newRow("HTML") << QByteArray("text/html; charset=utf-8")
                          << QByteArray("<html><body>a &amp; <b>b</b></body></html>") << "a & b";
    // As the engine takes a document handed to it: by its type alone.
    QTest::newRow("no type, taken for a download") << QByteArray() << Json << "<stopped>";
}

// Handed over, nothing is fetched, and the load completes as one that got the reply with a 200.
void TestWebQnetwork::handedDocumentsReadAsFetchedOnes()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, described);
    WebBrowser browser(WebBrowser::Use::Read);
    const Completions completions(browser);

    browser.readDocument(QUrl(m_server->url("/handed")), body, contentType);

    QVERIFY(completions.texts().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(completions.texts().first(), described);
    QVERIFY(m_server->requested().isEmpty());
}

void TestWebQnetwork::handedDocumentsRefusedWhereNotRead()
{
    WebBrowser read(WebBrowser::Use::Read);
    WebBrowser shown(WebBrowser::Use::Shown);
    const Completions readCompletions(read);
    const Completions shownCompletions(shown);

    read.readDocument(QUrl(QStringLiteral("file:///etc/passwd")), "refused", "text/plain");
    shown.readDocument(QUrl(m_server->url("/handed")), "shown", "text/plain");

    QTRY_COMPARE_WITH_TIMEOUT(readCompletions.texts(), QStringList{"<refused>"}, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(shownCompletions.texts(), QStringList{"<refused>"}, Patience);
}

// A cookie the service sets goes back with the view's next request, and no other view's.
void TestWebQnetwork::cookiesKeptByEachView()
{
    m_server->setReply("/set", {200, "text/plain", "set", "Set-Cookie: session=kept; Path=/\r\n"});
    m_server->setReply("/next", {200, "text/plain", "next"});
    WebBrowser browser(WebBrowser::Use::Read);
    WebBrowser other(WebBrowser::Use::Read);
    const Completions completions(browser);
    const Completions otherCompletions(other);

    for (const QByteArray target : {"/set", "/next"}) {
        const qsizetype before = completions.texts().size();
        browser.Navigate(m_server->url(target));
        QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), before + 1, Patience);
    }
    other.Navigate(m_server->url("/next"));
    QTRY_COMPARE_WITH_TIMEOUT(otherCompletions.texts().size(), 1, Patience);

    QCOMPARE(m_server->heads().size(), 3);
    QVERIFY(!m_server->heads()[0].contains("Cookie:"));
    QVERIFY2(m_server->heads()[1].contains("\r\nCookie: session=kept"), m_server->heads()[1].constData());
    QVERIFY(!m_server->heads()[2].contains("Cookie:"));
}

// Neither from the network nor from disk: not even a picture beside the program, where Qt's own
// loader would look for a relative address.
void TestWebQnetwork::shownPageFetchesNothingItNames()
{
    LocalServer other;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder.filePath(QStringLiteral("picture.png"))));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
    m_server->setReply("/page",
                       {200, "text/html",
                        "<html><head><link rel='stylesheet' href='" + other.url("/style.css").toUtf8() +
                            "'></head><body>version 3.1<img src='" + other.url("/picture.png").toUtf8() +
                            "'><img src='picture.png'></body></html>"});
    WebBrowser browser(WebBrowser::Use::Shown);
    browser.resize(273, 200);
    browser.show();
    const Completions completions(browser);

    browser.Navigate(m_server->url("/page"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    const QImage drawn = browser.grab().toImage(); // laid out and painted, pictures and all

    QCOMPARE(completions.texts().first(), QStringLiteral("version 3.1"));
    QCOMPARE(browser.toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("version 3.1"));
    QCOMPARE(redPixels(drawn), 0);
    QTest::qWait(200);
    QCOMPARE(other.requested(), QList<QByteArray>());
}

// To the web alone: a link elsewhere does nothing.
void TestWebQnetwork::shownPageFollowsLinksClicked()
{
    m_server->setReply("/page", {200, "text/html",
                                 "<body><p><a href='mailto:someone@example.invalid'>mail</a></p>"
                                 "<p><a href='next'>onwards</a></p></body>"});
    m_server->setReply("/next", {200, "text/html", "<body>the next page</body>"});
    WebBrowser browser(WebBrowser::Use::Shown);
    browser.resize(300, 200);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    const Completions completions(browser);
    browser.Navigate(m_server->url("/page"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);

    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, pointAt(browser, QStringLiteral("mail")));
    QTest::qWait(200);
    QCOMPARE(completions.texts().size(), 1);
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, pointAt(browser, QStringLiteral("onwards")));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts().last(), QStringLiteral("the next page"));
    QCOMPARE(browser.toPlainText(), QStringLiteral("the next page"));
    QCOMPARE(m_server->requested(), (QList<QByteArray>{"/page", "/next"}));
}

void TestWebQnetwork::failedLoadLeavesTheShownPageBlank()
{
    m_server->setReply("/version", {200, "text/html", "<body>version 3.1</body>"});
    m_server->setReply("/gone", {404, "text/html", "<body>no such page</body>"});
    WebBrowser browser(WebBrowser::Use::Shown);
    const Completions completions(browser);
    browser.Navigate(m_server->url("/version"));
    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 1, Patience);
    QCOMPARE(browser.toPlainText(), QStringLiteral("version 3.1"));

    browser.Navigate(m_server->url("/gone"));

    QTRY_COMPARE_WITH_TIMEOUT(completions.texts().size(), 2, Patience);
    QCOMPARE(completions.texts().last(), QStringLiteral("<failed>"));
    QCOMPARE(browser.toPlainText(), QString());
}

int main(int argc, char** argv)
{
    prepareBrowser();
    QApplication app(argc, argv);
    TestWebQnetwork test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_web_qnetwork.moc"
