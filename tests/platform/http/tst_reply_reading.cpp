// How the command line reads what it fetched: the outcome of a request, as the engine would tell
// it, and the text of a body, as the engine would decode it.
#include "platform/http/NetworkOutcome.h"
#include "platform/web/BodyText.h"

#include <QtTest>

using platform::LoadOutcome;
using Status = LoadOutcome::Status;
using Domain = LoadOutcome::ErrorDomain;

// Checks what is made of an HTTP reply: the LoadOutcome that a status code, a socket error or an
// error number turns into, the text a body decodes to, and which content types count as shown as
// they are. Each check is a pair of slots: one fills a table, and QtTest then calls the other once
// for each row, where QFETCH reads the cells back by column name and type. The functions under
// test get plain values, so no request is made and no row depends on another. Both enums are
// declared as metatypes so that they can serve as column types.
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Domain)

class TestReplyReading : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs slots by name: the one ending in _data is not a test itself but runs before its
    // partner, so the two have to be renamed together.
    void statusOutcome_data();
    void statusOutcome();
    void connectionFailure_data();
    void connectionFailure();
    void failedWith_data();
    void failedWith();
    void bodyText_data();
    void bodyText();
    void shownAsItIs_data();
    void shownAsItIs();
};

void TestReplyReading::statusOutcome_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<Status>("status");
    QTest::newRow("200") << 200 << Status::Succeeded;
    QTest::newRow("204") << 204 << Status::Succeeded;
    // 299 is the upper edge of success, as 200 is the lower; the next code tried, 304, has to
    // fail.
    QTest::newRow("299") << 299 << Status::Succeeded;
    // A redirect status that is still the final answer counts as a failure, so success is not
    // simply "below 400".
    QTest::newRow("a 3xx left") << 304 << Status::Failed;
    QTest::newRow("404") << 404 << Status::Failed;
    QTest::newRow("500") << 500 << Status::Failed;
}

// The status that came is told, whatever it is.
void TestReplyReading::statusOutcome()
{
    QFETCH(int, httpStatus);
    QFETCH(Status, status);
    const LoadOutcome outcome = platform::http::statusOutcome(httpStatus);
    QCOMPARE(outcome.status, status);
    // The domain is the same for success and failure: 200 gives Succeeded, HttpStatusCode, 200 and
    // 404 gives Failed, HttpStatusCode, 404. Only the status field tells them apart.
    QCOMPARE(outcome.domain, Domain::HttpStatusCode);
    QCOMPARE(outcome.code, httpStatus);
}

void TestReplyReading::connectionFailure_data()
{
    QTest::addColumn<QAbstractSocket::SocketError>("error");
    QTest::addColumn<Domain>("domain");
    QTest::addColumn<int>("code");
    QTest::newRow("refused") << QAbstractSocket::ConnectionRefusedError << Domain::Connection << -102;
    // Shares its code with the direct refusal above, so the outcome does not tell whether the
    // proxy or the host refused.
    QTest::newRow("through a proxy that is not there")
        << QAbstractSocket::ProxyConnectionRefusedError << Domain::Connection << -102;
    QTest::newRow("closed") << QAbstractSocket::RemoteHostClosedError << Domain::Connection << -100;
    // The domain follows the kind of error: a failed name lookup is Dns and a failed handshake
    // Certificate, while the other rows stay in Connection.
    QTest::newRow("no such host") << QAbstractSocket::HostNotFoundError << Domain::Dns << -105;
    QTest::newRow("TLS") << QAbstractSocket::SslHandshakeFailedError << Domain::Certificate << -200;
    // The fallback: an error with no code of its own must still come out as Failed with a domain
    // and a number.
    QTest::newRow("anything else") << QAbstractSocket::UnknownSocketError << Domain::Connection << -2;
}

void TestReplyReading::connectionFailure()
{
    QFETCH(QAbstractSocket::SocketError, error);
    QFETCH(Domain, domain);
    QFETCH(int, code);
    const LoadOutcome outcome = platform::http::connectionFailure(error);
    QCOMPARE(outcome.status, Status::Failed);
    QCOMPARE(outcome.domain, domain);
    QCOMPARE(outcome.code, code);
}

// Each error in the range the engine tells it in.
void TestReplyReading::failedWith_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Domain>("domain");
    // The number is all that failedWith receives, so the domain has to be derived from it. The
    // error names here only label the rows.
    QTest::newRow("ERR_TUNNEL_CONNECTION_FAILED") << -111 << Domain::Connection;
    QTest::newRow("ERR_TOO_MANY_REDIRECTS") << -310 << Domain::Http;
    QTest::newRow("ERR_RESPONSE_HEADERS_TOO_BIG") << -325 << Domain::Http;
    QTest::newRow("ERR_INVALID_HTTP_RESPONSE") << -370 << Domain::Http;
}

void TestReplyReading::failedWith()
{
    QFETCH(int, code);
    QFETCH(Domain, domain);
    const LoadOutcome outcome = platform::http::failedWith(code);
    QCOMPARE(outcome.status, Status::Failed);
    QCOMPARE(outcome.domain, domain);
    QCOMPARE(outcome.code, code);
}

void TestReplyReading::bodyText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QVariant>("text"); // null when only the engine can decode it
    // Holds characters outside ASCII, so that a wrong decoding shows: its 17 UTF-16 units make 21
    // bytes in UTF-8 and 34 in UTF-16.
    const QString cjk = QStringLiteral("{\"FileName\":\"报告\"}");
    QTest::newRow("UTF-8 by its charset")
        << cjk.toUtf8() << QByteArray("text/plain; charset=utf-8") << QVariant(cjk);
    QTest::newRow("UTF-8 without a charset") << cjk.toUtf8() << QByteArray("text/plain") << QVariant(cjk);
    QTest::newRow("a quoted charset, in capitals")
        << cjk.toUtf8() << QByteArray("application/json;Charset=\"UTF-8\"") << QVariant(cjk);
    // The string's memory taken as it lies, two bytes a unit; this is UTF-16LE on a little-endian
    // machine, which the next two rows count on.
    QByteArray utf16(reinterpret_cast<const char*>(cjk.utf16()), cjk.size() * 2);
    QTest::newRow("UTF-16 by its charset")
        << utf16 << QByteArray("text/plain; charset=utf-16le") << QVariant(cjk);
    // The mark and the charset disagree on purpose. The mark wins, and it must not appear in the
    // text.
    QTest::newRow("a byte order mark over the charset")
        << QByteArray("\xff\xfe") + utf16 << QByteArray("text/plain; charset=utf-8") << QVariant(cjk);
    QTest::newRow("UTF-8 with its byte order mark")
        << QByteArray("\xef\xbb\xbf") + cjk.toUtf8() << QByteArray("text/plain") << QVariant(cjk);
    QTest::newRow("invalid UTF-8 replaced as the engine does")
        << QByteArray("a\xff") << QByteArray("text/plain") << QVariant(QStringLiteral("a\uFFFD"));
    QTest::newRow("GBK") << QByteArray("\xb1\xa8\xb8\xe6") << QByteArray("text/plain; charset=gbk")
                         << QVariant();
    // Byte 0x80 is where the two encodings part: a control character in ISO-8859-1, the euro sign
    // in windows-1252. No text is expected rather than one decoded by the charset's literal name.
    QTest::newRow("ISO-8859-1, read as windows-1252 on the web")
        << QByteArray("\x80") << QByteArray("text/plain; charset=iso-8859-1") << QVariant();
    // The body is plain ASCII, yet the unknown charset alone is enough to give no text.
    QTest::newRow("a charset no one knows")
        << QByteArray("x") << QByteArray("text/plain; charset=x-none") << QVariant();
}

void TestReplyReading::bodyText()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QVariant, text);
    const std::optional<QString> read = platform::bodyText(body, contentType);
    // Keeps "cannot decode" apart from an empty text. The next comparison cannot do that, since
    // both sides are then empty strings.
    QCOMPARE(read.has_value(), !text.isNull());
    QCOMPARE(read.value_or(QString()), text.toString());
}

void TestReplyReading::shownAsItIs_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("asItIs");
    QTest::newRow("plain text") << QByteArray("text/plain; charset=utf-8") << true;
    QTest::newRow("JSON") << QByteArray("application/json") << true;
    // Covers two rules at once: letter case does not count, and a subtype ending in +json is
    // treated as JSON.
    QTest::newRow("a JSON kind") << QByteArray("Application/Problem+JSON") << true;
    QTest::newRow("HTML, whose entities the engine reads") << QByteArray("text/html; charset=utf-8") << false;
    QTest::newRow("XML") << QByteArray("application/xml") << false;
    QTest::newRow("none, which the engine sniffs") << QByteArray() << false;
}

void TestReplyReading::shownAsItIs()
{
    QFETCH(QByteArray, contentType);
    QFETCH(bool, asItIs);
    QCOMPARE(platform::shownAsItIs(contentType), asItIs);
}

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReplyReading)
#include "tst_reply_reading.moc"
