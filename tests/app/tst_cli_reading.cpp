// How the command line reads what Qt Network fetched: the outcome of a request, as the engine would
// tell it, and the text of a body, as the engine would decode it.
#include "app/cli/BodyText.h"
#include "app/cli/NetworkOutcome.h"

#include <QtTest>

using platform::LoadOutcome;
using Status = LoadOutcome::Status;
using Domain = LoadOutcome::ErrorDomain;

// Both enums travel through QTest columns and QFETCH as metatypes, so they are declared here at
// global scope, before the test class uses them.
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Domain)

class TestCliReading : public QObject {
    Q_OBJECT

private slots:
    void outcome_data();
    void outcome();
    void aCloseWithoutAnAnswerIsForTheEngine();
    void bodyText_data();
    void bodyText();
    void shownAsItIs_data();
    void shownAsItIs();
};

// A row pairs what Qt reports with the outcome it must become. Where a 4xx or 5xx status came
// back, the domain is HttpStatusCode and the code is the status itself, whatever the Qt error was;
// with status 0, the domain and a negative code come from the Qt error alone.
void TestCliReading::outcome_data()
{
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<Status>("status");
    QTest::addColumn<Domain>("domain");
    QTest::addColumn<int>("code");
    QTest::newRow("200") << QNetworkReply::NoError << 200 << Status::Succeeded << Domain::HttpStatusCode
                         << 200;
    QTest::newRow("204") << QNetworkReply::NoError << 204 << Status::Succeeded << Domain::HttpStatusCode
                         << 204;
    QTest::newRow("404") << QNetworkReply::ContentNotFoundError << 404 << Status::Failed
                         << Domain::HttpStatusCode << 404;
    QTest::newRow("400") << QNetworkReply::ProtocolInvalidOperationError << 400 << Status::Failed
                         << Domain::HttpStatusCode << 400;
    QTest::newRow("401") << QNetworkReply::AuthenticationRequiredError << 401 << Status::Failed
                         << Domain::HttpStatusCode << 401;
    QTest::newRow("500") << QNetworkReply::InternalServerError << 500 << Status::Failed
                         << Domain::HttpStatusCode << 500;
    QTest::newRow("503") << QNetworkReply::ServiceUnavailableError << 503 << Status::Failed
                         << Domain::HttpStatusCode << 503;
    // Qt reports no error for a 304, so success has to depend on the status as well: NoError with
    // 200 or 204 succeeds, NoError with 304 fails with code 304.
    QTest::newRow("a 1xx or 3xx left")
        << QNetworkReply::NoError << 304 << Status::Failed << Domain::HttpStatusCode << 304;
    // The opposite case: the status is 200, yet the error wins, so half a body is never taken for
    // a whole reply.
    QTest::newRow("cut off after a 200 head")
        << QNetworkReply::RemoteHostClosedError << 200 << Status::Failed << Domain::Connection << -100;
    QTest::newRow("refused") << QNetworkReply::ConnectionRefusedError << 0 << Status::Failed
                             << Domain::Connection << -102;
    QTest::newRow("no such host") << QNetworkReply::HostNotFoundError << 0 << Status::Failed << Domain::Dns
                                  << -105;
    QTest::newRow("TLS") << QNetworkReply::SslHandshakeFailedError << 0 << Status::Failed
                         << Domain::Certificate << -200;
    QTest::newRow("too many redirects")
        << QNetworkReply::TooManyRedirectsError << 0 << Status::Failed << Domain::Http << -310;
    QTest::newRow("not HTTP") << QNetworkReply::ProtocolFailure << 0 << Status::Failed << Domain::Http
                              << -370;
    // A refusing proxy gets another code than a refusing service (-2 against -102 above), which
    // keeps the two apart although both are Connection failures.
    QTest::newRow("through a proxy that is not there")
        << QNetworkReply::ProxyConnectionRefusedError << 0 << Status::Failed << Domain::Connection << -2;
}

void TestCliReading::outcome()
{
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(int, httpStatus);
    QFETCH(Status, status);
    QFETCH(Domain, domain);
    QFETCH(int, code);
    const std::optional<LoadOutcome> outcome = app::networkOutcome(error, httpStatus);
    QVERIFY(outcome);
    QCOMPARE(outcome->status, status);
    QCOMPARE(outcome->domain, domain);
    QCOMPARE(outcome->code, code);
}

// A reset, no answer at all and an answer that is no HTTP all look the same through Qt.
void TestCliReading::aCloseWithoutAnAnswerIsForTheEngine()
{
    // The same Qt error with status 200 gives a Connection failure in outcome_data. With status 0
    // there must be no value at all, which leaves the decision to the engine.
    QVERIFY(!app::networkOutcome(QNetworkReply::RemoteHostClosedError, 0));
}

void TestCliReading::bodyText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QVariant>("text"); // null when only the engine can decode it
    const QString cjk = QStringLiteral("{\"FileName\":\"报告\"}");
    QTest::newRow("UTF-8 by its charset")
        << cjk.toUtf8() << QByteArray("text/plain; charset=utf-8") << QVariant(cjk);
    QTest::newRow("UTF-8 without a charset") << cjk.toUtf8() << QByteArray("text/plain") << QVariant(cjk);
    QTest::newRow("a quoted charset, in capitals")
        << cjk.toUtf8() << QByteArray("application/json;Charset=\"UTF-8\"") << QVariant(cjk);
    // utf16() gives 16-bit units in the machine's own byte order, two bytes each: the 17
    // characters of cjk make 34 bytes. The rows that call them little-endian expect a
    // little-endian machine.
    QByteArray utf16(reinterpret_cast<const char*>(cjk.utf16()), cjk.size() * 2);
    QTest::newRow("UTF-16 by its charset")
        << utf16 << QByteArray("text/plain; charset=utf-16le") << QVariant(cjk);
    QTest::newRow("a byte order mark over the charset")
        << QByteArray("\xff\xfe") + utf16 << QByteArray("text/plain; charset=utf-8") << QVariant(cjk);
    // The expected text is cjk alone, so the mark has to be dropped and not kept as a first
    // character.
    QTest::newRow("UTF-8 with its byte order mark")
        << QByteArray("\xef\xbb\xbf") + cjk.toUtf8() << QByteArray("text/plain") << QVariant(cjk);
    // 0xFF can't occur in UTF-8. The two bytes still give a text, of two characters: the letter
    // and one U+FFFD.
    QTest::newRow("invalid UTF-8 replaced as the engine does")
        << QByteArray("a\xff") << QByteArray("text/plain") << QVariant(QStringLiteral("a\uFFFD"));
    QTest::newRow("GBK") << QByteArray("\xb1\xa8\xb8\xe6") << QByteArray("text/plain; charset=gbk")
                         << QVariant();
    // Byte 0x80 is a control character in ISO-8859-1 but the euro sign in windows-1252. Decoding
    // by the label would differ from a browser, so no text is expected.
    QTest::newRow("ISO-8859-1, read as windows-1252 on the web")
        << QByteArray("\x80") << QByteArray("text/plain; charset=iso-8859-1") << QVariant();
    QTest::newRow("a charset no one knows")
        << QByteArray("x") << QByteArray("text/plain; charset=x-none") << QVariant();
}

void TestCliReading::bodyText()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QVariant, text);
    const std::optional<QString> read = app::bodyText(body, contentType);
    // Whether there is a text is compared first, so a refused body can't pass as an empty one;
    // value_or then keeps the second comparison valid for the rows without a text.
    QCOMPARE(read.has_value(), !text.isNull());
    QCOMPARE(read.value_or(QString()), text.toString());
}

void TestCliReading::shownAsItIs_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("asItIs");
    QTest::newRow("plain text") << QByteArray("text/plain; charset=utf-8") << true;
    QTest::newRow("JSON") << QByteArray("application/json") << true;
    // Mixed case and a +JSON suffix: matching has to ignore case and accept more than the exact
    // type application/json.
    QTest::newRow("a JSON kind") << QByteArray("Application/Problem+JSON") << true;
    QTest::newRow("HTML, whose entities the engine reads") << QByteArray("text/html; charset=utf-8") << false;
    QTest::newRow("XML") << QByteArray("application/xml") << false;
    QTest::newRow("none, which the engine sniffs") << QByteArray() << false;
}

void TestCliReading::shownAsItIs()
{
    QFETCH(QByteArray, contentType);
    QFETCH(bool, asItIs);
    QCOMPARE(app::shownAsItIs(contentType), asItIs);
}

// No GUI application is needed, since the functions tested here take and return plain values.
QTEST_GUILESS_MAIN(TestCliReading)
#include "tst_cli_reading.moc"
