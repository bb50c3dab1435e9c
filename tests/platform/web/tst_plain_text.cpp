// A read view reads a document the engine shows as text by its text content, which needs no
// layout, and any other by its innerText. Each row holds the two to the same text: the read view
// gives what the engine's own page renders of the same reply, fetched or handed over, and a
// document the view read as text renders its text content. The replies are the service's and the
// demo service's, every file of the fuzz corpus, and the characters where a rendered text could
// part from the document's.
#include "platform/web/PrepareBrowser.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/webengine/ServedDocuments.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Patience.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/ServiceReply.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

using namespace platform;
using support::Patience;

namespace {

enum class Route { Fetched, Handed };

// What the engine's own page, with page scripts off as in a read view, makes of a document.
struct Rendered {
    QString innerText;
    QString textContent;
    QString contentType;
};

// What `script` answers in the application's script world of `page`, or null when it does not.
QVariant answerOf(QWebEnginePage& page, const QString& script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    page.runJavaScript(script, QWebEngineScript::ApplicationWorld,
                       [answer](const QVariant& value) { *answer = value; });
    return QTest::qWaitFor([&] { return answer->has_value(); }, Patience) ? answer->value() : QVariant();
}

std::optional<Rendered> rendered(const QUrl& address)
{
    QWebEnginePage page;
    page.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    page.settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(address);
    if (!loaded.wait(Patience))
        return std::nullopt;
    const QStringList texts =
        answerOf(page, QStringLiteral("document.body ? [document.body.innerText, document.body.textContent,"
                                      " document.contentType] : []"))
            .toStringList();
    if (texts.size() != 3)
        return std::nullopt;
    return Rendered{texts.at(0), texts.at(1), texts.at(2)};
}

// Where two texts part, told briefly: the texts may be megabytes long.
QByteArray difference(const QString& read, const QString& shown)
{
    qsizetype at = 0;
    while (at < read.size() && at < shown.size() && read.at(at) == shown.at(at))
        ++at;
    const auto around = [at](const QString& text) {
        return text.mid(std::max<qsizetype>(0, at - 8), 24).toUtf8().toPercentEncoding(" ");
    };
    return QByteArray::number(read.size()) + " and " + QByteArray::number(shown.size()) +
           " characters, from " + QByteArray::number(at) + " on: " + around(read) + " and " + around(shown);
}

// A read view leaves the layout its reading would force undone where it read the text content.
bool laidOut(QWebEnginePage& page)
{
    return answerOf(page, QStringLiteral("getComputedStyle(document.body).contentVisibility")).toString() !=
           u"hidden";
}

// Each row once fetched from a server and once handed over, as the window and the command line's
// engine read a reply.
void addRow(const QByteArray& name, const QByteArray& contentType, const QByteArray& body, bool shownAsText)
{
    for (const Route route : {Route::Fetched, Route::Handed})
        QTest::newRow(name + (route == Route::Fetched ? ", fetched" : ", handed"))
            << route << contentType << body << shownAsText;
}

// Characters a renderer treats apart from letters: line ends, blanks, controls, marks that take no
// room, byte order marks, and bytes that are no text of their charset.
void addCharacterRows()
{
    const QByteArray plain = "text/plain; charset=utf-8";
    addRow("CR, CR LF and a CR last", plain, "a\rb\r\nc\r", true);
    addRow("line feeds first and last", plain, "\n\na\n\n\n", true);
    addRow("tabs and blanks at line ends", plain, "\ta\t\tb  \n  \n   ", true);
    addRow("only blanks", plain, "   ", true);
    addRow("NUL, as JSON", "application/json", QByteArray("a\0b\0", 4), true);
    addRow("form feed and vertical tab, as JSON", "application/json", "a\fb\vc", true);
    addRow("line and paragraph separators, NEL", plain, "a\u2028b\u2029c\u0085d", true);
    addRow("byte order mark first, twice, and inside", plain,
           "\xEF\xBB\xBF\xEF\xBB\xBF"
           "a\xEF\xBB\xBF"
           "b",
           true);
    addRow("soft hyphen, zero-width and joiners", plain, "a\u00ADb\u200Bc\u200C\u200D\u2060d", true);
    addRow("right-to-left override and combining marks", plain, "a\u202Ebc\u202C e\u0301\u0301", true);
    addRow("a surrogate and other bytes that are no UTF-8", plain,
           "a\xED\xA0\x80"
           "b\xFF\xFE\xC0\x80"
           "c",
           true);
    addRow("UTF-16 with its byte order mark", plain,
           QByteArray("\xFF\xFE"
                      "a\0\n\0b\0",
                      8),
           true);
    addRow("GBK", "text/plain; charset=gbk", "\xB7\xD6\xCF\xED\xCE\xC4\xBC\xFE\n", true);
    addRow("no charset: windows-1252", "text/plain", "caf\xE9 \x80 \x9F", true);
    addRow("markup and entities as text", plain, "<p>a</p><p>b</p> &amp; &#0;", true);
    // Of the planes past the first, every 257th: each character there costs its layout far more.
    QString everyCharacter;
    for (char32_t c = 0x20; c < 0x110000; c += c < 0x10000 ? 1 : 257) {
        if (!QChar::isSurrogate(c) && (c < 0x7F || c > 0x9F))
            everyCharacter += QString::fromUcs4(&c, 1);
        if (c % 64 == 0)
            everyCharacter += u'\n';
    }
    addRow("each character from blank on but C1 controls", plain, everyCharacter.toUtf8(), true);
    QByteArray controls;
    for (char c = 1; c < 0x20; ++c)
        controls += QByteArray("x") + c;
    addRow("C0 controls, as JSON", "application/json", controls, true);
    addRow("a surrogate pair across the parser's 64 Ki text nodes", plain,
           QByteArray(65535, 'a') + "\xF0\x9F\x98\x80" + QByteArray(70000, 'b'), true);
    addRow("a line of 3 MiB", plain, QByteArray(3 * 1024 * 1024, 'x'), true);
    QByteArray emoji;
    for (int n = 0; n < 2000; ++n)
        emoji += "a\xF0\x9F\x98\x80";
    addRow("emoji", plain, emoji, true);
}

// Types the engine shows as text, and some it does not: those keep their rendered text.
void addTypeRows()
{
    const QByteArray lines = "a\n<b>b</b> &amp;\n";
    for (const QByteArray type : {"application/json", "application/ld+json", "text/json", "text/javascript",
                                  "text/css", "text/markdown", "TEXT/PLAIN"})
        addRow("as " + type, type, lines, true);
    addRow("HTML", "text/html", "<p>a</p><p>b <b>c</b></p>", false);
    addRow("HTML that sniffing finds", "", "<html><p>a</p><p>b</p>", false);
    addRow("HTML of one styled block", "text/html",
           "<head><style>pre { text-transform: uppercase }</style></head><body><pre>abc</pre></body>", false);
    addRow("XHTML of one styled block", "application/xhtml+xml",
           "<html xmlns='http://www.w3.org/1999/xhtml'><head><style>pre { text-transform: uppercase }</style>"
           "</head><body><pre>abc</pre></body></html>",
           false);
    // XML keeps the case of a name: an element of its own, styled, that an HTML reader calls PRE.
    addRow("XHTML of one styled element named PRE", "application/xhtml+xml",
           "<html xmlns='http://www.w3.org/1999/xhtml'><head><style>PRE { text-transform: uppercase }</style>"
           "</head><body><PRE>abc</PRE></body></html>",
           false);
    addRow("XHTML of two blocks", "application/xhtml+xml",
           "<html xmlns='http://www.w3.org/1999/xhtml'><body><p>a</p><p>b</p></body></html>", false);
}

void addServiceRows()
{
    const QByteArray reply =
        R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"},{"Url":"http:\/\/y\/2"}],"UrlKey":"k","FileName":"f"})";
    addRow("service reply as text", "text/plain", reply, true);
    addRow("service reply as JSON", "application/json", reply, true);
    addRow("service reply pretty-printed", "application/json",
           "  {\n    \"DownloadUrl\": [\n        { \"Url\": \"http://x/1\" }\n    ],\n\t\"FileName\": "
           "\"f\"\n}\n ",
           true);
    const QByteArray demoType = "text/plain; charset=utf-8";
    for (const DemoFile& file : DemoService::files())
        addRow("demo " + file.pickCode.toUtf8(), demoType, pickCodeReply(file), true);
    addRow("demo failure", demoType, failureReply(QStringLiteral("pick code not found")), true);
    addRow("demo 1 KiB", demoType, sizedReply(QStringLiteral("nvkib1"), 1024), true);
    addRow("demo 1 MiB", demoType, sizedReply(QStringLiteral("nvkib1024"), 1024 * 1024), true);
    addRow("demo large, lines of text", demoType, largeReply(1024 * 1024), true);
}

// Every file as a reply's body. Bytes that look binary make the engine take a fetched text/plain
// reply as a download: no document, which both ways of reading leave empty.
void addCorpusRows()
{
    const QDir corpus(QFINDTESTDATA("../../../fuzz/corpus"));
    QVERIFY(corpus.exists());
    for (const QString& target : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir files(corpus.filePath(target));
        for (const QString& name : files.entryList(QDir::Files)) {
            QFile file(files.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            addRow((target + u'/' + name).toUtf8(), "text/plain", file.readAll(), true);
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Route)

class TestPlainText : public QObject {
    Q_OBJECT

private slots:
    void readAsRendered_data();
    void readAsRendered();

private:
    QUrl address(Route route, const QByteArray& contentType, const QByteArray& body);

    LocalServer m_server;
    int m_rows = 0;
};

void TestPlainText::readAsRendered_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("shownAsText");
    addCharacterRows();
    addTypeRows();
    addServiceRows();
    addCorpusRows();
}

// A fresh address each time: a handed document is served once.
QUrl TestPlainText::address(Route route, const QByteArray& contentType, const QByteArray& body)
{
    if (route == Route::Handed)
        return ServedDocuments::of(QWebEngineProfile::defaultProfile()).add(body, contentType);
    const QByteArray target = "/reply/" + QByteArray::number(++m_rows);
    m_server.setReply(target, {200, contentType, body});
    return QUrl(m_server.url(target));
}

void TestPlainText::readAsRendered()
{
    QFETCH(Route, route);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, shownAsText);
    const std::optional<Rendered> reference = rendered(address(route, contentType, body));
    QVERIFY(reference);
    WebBrowser browser(WebBrowser::Use::Read);
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);

    if (route == Route::Fetched)
        browser.Navigate(address(route, contentType, body).toString());
    else
        browser.readDocument(QUrl(m_server.url("/handed")), body, contentType);
    const QPointer<QWebEnginePage> readPage = browser.page();

    QVERIFY(completed.wait(Patience));
    const QString read = browser.Document().Body().InnerText();
    QVERIFY2(read == reference->innerText, difference(read, reference->innerText).constData());
    // Unless the engine took the reply for a download, which leaves an empty HTML document.
    const bool readAsText = shownAsText && reference->contentType != u"text/html";
    if (readAsText)
        QVERIFY2(reference->textContent == reference->innerText,
                 difference(reference->textContent, reference->innerText).constData());
    // The renderer of a large document goes with what it read; any other page is still there.
    if (browser.page() == readPage)
        QCOMPARE(laidOut(*readPage), !readAsText);
}

int main(int argc, char** argv)
{
    prepareBrowser();
    QApplication app(argc, argv);
    TestPlainText test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plain_text.moc"
