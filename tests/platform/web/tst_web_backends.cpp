// The two back ends of the browser control side by side on Linux, against the same replies: the
// body text Qt Network and Qt's HTML reader give (the Windows build's read view) beside the
// innerText of the engine's read view, for the demo service's replies and for HTML. Where they
// differ, each row says how; the README tells the same.
#include "app/lookup/Lookup.h"
#include "platform/http/HttpFetch.h"
#include "platform/web/PrepareBrowser.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/qnetwork/LoadedReply.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/Completions.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Loopback.h"
#include "tests/support/Patience.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/ServiceReply.h"

#include <QApplication>
#include <QtTest>

#include <optional>

using namespace platform;
using support::describe;
using support::Patience;

namespace {

constexpr qint64 Cap = 8 * 1024 * 1024;

struct Ended {
    QString described;
    LoadOutcome outcome;
};

Ended ofEngine(const QString& address)
{
    WebBrowser browser(WebBrowser::Use::Read);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);
    browser.Navigate(address);
    if (!completed.wait(Patience))
        return {QStringLiteral("<no end>"), {}};
    return {describe(browser), browser.outcome()};
}

// As the Windows build's read view reads it.
Ended ofQtNetwork(const QString& address)
{
    http::HttpFetch fetch(QUrl(address), Cap);
    std::optional<http::FetchedReply> fetched;
    QObject::connect(&fetch, &http::HttpFetch::finished,
                     [&fetched](const http::FetchedReply& reply) { fetched = reply; });
    fetch.start();
    if (!QTest::qWaitFor([&fetched] { return fetched.has_value(); }, Patience))
        return {QStringLiteral("<no end>"), {}};
    const LoadedReply loaded = loadedReply(*fetched, true);
    const HtmlDocument document = loaded.page ? HtmlDocument(innerText(*loaded.page)) : loaded.document;
    return {describe(Completion{loaded.outcome, document}), loaded.outcome};
}

} // namespace

class TestWebBackends : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void demoReplies_data();
    void demoReplies();
    void replies_data();
    void replies();

private:
    DemoService m_demo{loopback::Checksum};
    quint16 m_demoPort = 0;
    LocalServer m_server;
};

void TestWebBackends::initTestCase()
{
    m_demoPort = m_demo.listen();
    QVERIFY(m_demoPort != 0);
}

// The service's replies, as text and as HTML, and its version page: the same text on both.
void TestWebBackends::demoReplies_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    const app::Settings settings = loopback::settingsFor(m_demoPort);
    for (const DemoFile& file : DemoService::files()) {
        const QByteArray reply = pickCodeReply(file);
        QTest::addRow("%s", qPrintable(file.pickCode))
            << app::requestAddress(settings, file.pickCode) << QString::fromUtf8(reply);
        const QByteArray asHtml = "/as-html/" + file.pickCode.toUtf8();
        m_server.setReply(asHtml, {200, "text/html; charset=utf-8", reply});
        // Indented JSON has its blanks collapsed, as HTML's are.
        QTest::addRow("%s, served as HTML", qPrintable(file.pickCode))
            << m_server.url(asHtml) << QString::fromUtf8(reply).simplified();
    }
    QTest::newRow("an unknown code") << app::requestAddress(settings, QStringLiteral("nvnone"))
                                     << QString::fromUtf8(
                                            failureReply(QStringLiteral("pick code not found")));
    QTest::newRow("the version page") << settings.VersionPageUrl() << u8"最新版本：3.1";
}

void TestWebBackends::demoReplies()
{
    QFETCH(QString, address);
    QFETCH(QString, text);
    const Ended engine = ofEngine(address);
    const Ended qtNetwork = ofQtNetwork(address);
    QCOMPARE(engine.described, text);
    QCOMPARE(qtNetwork.described, text);
}

// `qtNetwork` is null where both give `engine`, outcome and all.
void TestWebBackends::replies_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QVariant>("qtNetwork");
    const auto row = [this](const char* name, LocalServer::Reply reply, const QString& engine,
                            const QVariant& qtNetwork = {}) {
        const QByteArray target = "/reply/" + QByteArray(name).toPercentEncoding();
        m_server.setReply(target, reply);
        QTest::newRow(name) << target << engine << qtNetwork;
    };
    const auto html = [&row](const char* name, const QByteArray& body, const QString& engine,
                             const QVariant& qtNetwork = {}) {
        row(name, {200, "text/html", body}, engine, qtNetwork);
    };
    row("plain text, its line breaks line feeds", {200, "text/plain", "a\r\nb\rc\n"}, "a\nb\nc\n");
    html("entities", "<body>a &amp; b &lt;c&gt; &nbsp;d &#x4e2d; &copy; &hellip;</body>",
         u8"a & b <c> \u00a0d 中 © …");
    html("line breaks", "<body>one<br>two<br/>three<br></body>", "one\ntwo\nthree\n");
    html("headings, lists, quotes",
         "<h1>a</h1><ul><li>b<ul><li>c</li></ul></li></ul><blockquote>d</blockquote>e", "a\nb\nc\nd\ne");
    html("scripts, styles and the title not shown",
         "<head><title>t</title><style>p {}</style><script>var x;</script></head>"
         "<body>shown<script>document.write('w')</script> end</body>",
         "shown end");
    html("blanks collapsed", "<body>  a   b\n\n  c  <div>d  </div><div>  e</div></body>", "a b c\nd\ne");
    html("preformatted text", "<pre>a  \n\nb  </pre>", "a  \n\nb  ");
    html("a table", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
         "a\tb\nc\td");
    html("a picture", "<body>a<img src='x.png' alt='x'>b</body>", "ab");
    html("UTF-8 named by a meta element",
         "<head><meta http-equiv='Content-Type' content='text/html; "
         "charset=utf-8'></head><body>\xe4\xb8\xad</body>",
         u8"中");
    row("a picture's own reply", {200, "image/png", "not really"}, QString());
    row("a download", {200, "application/octet-stream", "bytes"}, "<stopped>");
    row("a CSV file, a download", {200, "text/csv", "a,b"}, "<stopped>");
    row("plain text of no text", {200, "text/plain", QByteArray("a\x01z", 3)}, "<stopped>");
    row("no type, HTML by its start", {200, "", "<html><body>x &amp; y</body></html>"}, "x & y");
    row("no type, text", {200, "", "x &amp; y"}, "x &amp; y");
    row("204", {204, "text/plain", ""}, "<stopped>");
    row("404", {404, "text/plain", "no"}, "<failed>");
    row("cut off midway", {200, "text/plain", "abc", {}, LocalServer::Ending::Cut}, "<failed>");
    row("closed with no answer", {LocalServer::NotHttp, {}, {}}, "<failed>");
    row("another protocol", {LocalServer::NotHttp, {}, "SSH-2.0-x\r\n"}, "<failed>");

    // Where they differ.
    html("paragraphs: a blank line apart in the engine's text", "<p>one</p><p>two</p>three",
         "one\n\ntwo\n\nthree", "one\ntwo\nthree");
    html("text after a block: on the block's line in Qt's", "<div>one</div><div>two</div>three",
         "one\ntwo\nthree", "one\ntwothree");
    html("hidden elements: shown by Qt",
         "<body>a<span style='display:none'>b</span>c<div hidden>d</div></body>", "ac", "abc\nd");
    html("form fields: their text shown by Qt",
         "<body>a<textarea>t</textarea><select><option>o</option>"
         "<option>p</option></select>b</body>",
         "a\no\np\nb", "atopb");
    html("an empty table cell: no tab of its own in Qt's",
         "<table><tr><td>a</td><td></td><td>c</td></tr></table>", "a\t\tc", "a\tc");
    row("a charset other than a UTF: no document in Qt's", {200, "text/html; charset=iso-8859-1", "caf\xe9"},
        u8"café", "<no document>");
    html("a meta element's GBK: no document in Qt's",
         "<head><meta charset='gbk'></head><body>\xb7\xd6\xcf\xed</body>", u8"分享", "<no document>");
    row("XML: the engine's tree view, Qt's text as it is", {200, "application/xml", "<a>x</a>"},
        "This XML file does not appear to have any style information associated with it. The document tree "
        "is shown below.\n\n<a>x</a>",
        "<a>x</a>");
    row("no type, a PDF: the engine's download, Qt's text", {200, "", "%PDF-1.4 x"}, "<stopped>",
        "%PDF-1.4 x");
    html("HTML of many tags: too large for Qt's reader", QByteArray("x<br>").repeated(MaxLaidOutTags + 1),
         QString("x\n").repeated(MaxLaidOutTags + 1), "<too large>");
    row("a head cut off: the engine's whole, Qt's failed",
        {LocalServer::NotHttp, {}, "HTTP/1.1 200 OK\r\nX-A: b"}, QString(), "<failed>");
}

void TestWebBackends::replies()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, engine);
    QFETCH(QVariant, qtNetwork);
    const Ended ofEngineView = ofEngine(m_server.url(target));
    const Ended ofQtNetworkView = ofQtNetwork(m_server.url(target));
    QCOMPARE(ofEngineView.described, engine);
    if (!qtNetwork.isNull()) {
        QCOMPARE(ofQtNetworkView.described, qtNetwork.toString());
        return;
    }
    QCOMPARE(ofQtNetworkView.described, engine);
    QCOMPARE(ofQtNetworkView.outcome.status, ofEngineView.outcome.status);
    QCOMPARE(ofQtNetworkView.outcome.domain, ofEngineView.outcome.domain);
    QCOMPARE(ofQtNetworkView.outcome.code, ofEngineView.outcome.code);
}

int main(int argc, char** argv)
{
    prepareBrowser();
    QApplication app(argc, argv);
    TestWebBackends test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_backends.moc"
