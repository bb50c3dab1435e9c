// Our own fetch of a reply against peers of the test's own on 127.0.0.1, broken or
// hostile, straight or through a proxy: what each one's reply comes to, how many requests it took,
// and that the fetch's memory stays flat against those that never end.
#include "platform/http/HttpFetch.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Patience.h"
#include "tests/support/Sanitizer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

using platform::LoadOutcome;
using Status = LoadOutcome::Status;
using Domain = LoadOutcome::ErrorDomain;
using Encoding = CompressedZeros::Encoding;
using std::chrono::milliseconds;

// QTest keeps table cells as metatypes, so addColumn and QFETCH need these declarations for the
// peer's act and for the two enums.
Q_DECLARE_METATYPE(peer::Act)
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Domain)

namespace {

// Typed as qint64, so that the products below and the comparisons with byte counts stay in 64
// bits.
constexpr qint64 MiB = 1024 * 1024;
// The default cap of a fetch. The rows about size are built round it: one announces twice as much,
// one stops 10 bytes short, and the decoded bombs are a hundred times as large.
constexpr qint64 Cap = MiB;
// What a fetch may add to the test's peak memory, whatever its peer sends.
constexpr qint64 FlatBound = 64 * MiB;
// Must stay above FlatBound: a fetch that held all of a decoded bomb would then add more than the
// 64 MiB allowed and show in the memory check, not only in the outcome.
constexpr qint64 Bomb = 100 * MiB;
const QByteArray Json = R"({"DownloadUrl":[{"Url":"http://dl.example/f"}]})";
// The peer keys a request by its pick code.
const QString Key = QStringLiteral("reply");
// The pick code here has to equal Key, or the acts played for Key would not be the ones this
// address meets, nor its requests the ones counted.
const QString Target = QStringLiteral("/?pickcode=reply");

// What a fetch told, in a form a table compares; `told` is false when it left the end to the engine,
// and the end is then the one it gives a reader without one.
struct Told {
    bool told = false;
    Status status = Status::Refused;
    Domain domain = Domain::None;
    int code = 0;
    QByteArray body;
    // Empty when the reply named no wait, which is different from a wait of zero.
    std::optional<milliseconds> retryAfter;
};

// The fetch's one report, waited for in the event loop; nothing when none came in time.
std::optional<Told> fetched(const QUrl& address, qint64 cap = Cap, QNetworkCookieJar* cookies = nullptr)
{
    // Lives on the stack, so a fetch that misses its deadline ends with this call and cannot run
    // on into the next row.
    platform::http::HttpFetch fetch(address, cap, cookies);
    std::optional<Told> told;
    int reports = 0;
    // With no receiver object the lambda runs directly inside the emit. That is why a report made
    // within start() is already counted when start() returns.
    QObject::connect(&fetch, &platform::http::HttpFetch::finished,
                     [&](const platform::http::FetchedReply& reply) {
                         ++reports;
                         // An empty outcome means the fetch leaves the end to the engine. The
                         // engineless end is taken then, and Told::told keeps which of the two it
                         // was.
                         const LoadOutcome end = reply.outcome.value_or(reply.engineless);
                         told = Told{reply.outcome.has_value(), end.status, end.domain, end.code, reply.body,
                                     reply.retryAfter};
                     });
    fetch.start();
    // One who starts a fetch connects to it first or after: a report before start returns is lost.
    if (reports > 0)
        return std::nullopt;
    // Counted from after start(), for the whole fetch with all its redirects and logins, not for
    // each request.
    const QDeadlineTimer deadline(support::Patience);
    // Events are handled in bounded slices, so the deadline is looked at again even while a peer
    // keeps sending.
    while (!told && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // A second report would come from the event loop too.
    QCoreApplication::processEvents();
    // A caller's check that the result is there thus covers three things at once: the report came
    // in time, not too early, and just once.
    if (reports > 1)
        return std::nullopt;
    return told;
}

// The peak of this process's resident memory, in bytes, from /proc.
qint64 peakResident()
{
    // VmHWM is a high-water mark: it rises while the process runs and does not fall when memory is
    // freed. A brief spike in a fetch is therefore still seen after it has ended.
    QFile status(QStringLiteral("/proc/self/status"));
    // A failure to open gives -1, and a file without the line gives 0, as an empty capture
    // converts to 0. initTestCase refuses both.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression peak(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    // The kernel's kB here are 1024 bytes: "VmHWM: 20480 kB" becomes 20971520.
    return peak.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong() * 1024;
}

// One HTTP proxy for every address, as the environment's would be.
class OneProxy : public QNetworkProxyFactory {
public:
    // The list that queryProxy makes of this holds the one proxy and no direct connection to fall
    // back on, so a refusal by the proxy cannot be got round by going straight to the host.
    explicit OneProxy(QNetworkProxy proxy)
        : m_proxy(std::move(proxy))
    {
    }
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override { return {m_proxy}; }

private:
    const QNetworkProxy m_proxy;
};

// The lines of a request's head, without their line breaks.
QList<QByteArray> linesOf(const QByteArray& head)
{
    // Splitting at the line feed leaves the carriage return on each line, and trimmed() takes it
    // off. Without that, comparing whole lines, as the tests do, would fail.
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace

// QTest runs the slots in the order declared, each once for every row its _data slot adds, with
// cleanup after each row. The peer and the memory mark are shared by all of them, so a row must
// leave nothing behind in the peer or in the application's proxy settings.
class TestReplyFetch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void hostilePeer_data();
    void hostilePeer();
    void framing_data();
    void framing();
    void requestHead();
    void proxy_data();
    void proxy();
    void retryAfterTold_data();
    void retryAfterTold();
    void retryAfter_data();
    void retryAfter();
    void cookiesKept();

private:
    // The path follows the port directly, so it has to begin with a slash. It is put in last, so
    // that percent escapes in it are not taken for place markers of arg().
    QUrl peerAddress(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_peer.port()).arg(path));
    }

    HostilePeer m_peer;
    // The peak before the first fetch, taken once. Growth is measured from here and not from the
    // start of each row.
    qint64 m_rest = 0;
};

void TestReplyFetch::initTestCase()
{
    // A port of 0 means the peer is not listening. A failure in this slot makes QTest skip all the
    // tests, which could reach nothing.
    QVERIFY(m_peer.port() != 0);
    m_rest = peakResident();
    QVERIFY(m_rest > 0);
}

void TestReplyFetch::cleanup()
{
    // QTest calls this after a failed row too. Without it the proxy set by one row would still
    // catch the requests of later tests, which mean to reach the peer straight. Setting null also
    // deletes the factory.
    QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
    // The tests compare request counts exactly and read the first and last heads, so each row has
    // to start with none from the row before.
    m_peer.reset();
}

void TestReplyFetch::hostilePeer_data()
{
    QTest::addColumn<peer::Act>("act");
    QTest::addColumn<Status>("status");
    QTest::addColumn<Domain>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<qint64>("bodyBytes");
    QTest::addColumn<QByteArray>("bodyStart");
    QTest::addColumn<int>("requests");
    // Success carries the HTTP status as its code too, in the same domain as a 404 does; only the
    // status column tells the two apart.
    const auto ok = [](int status) {
        return std::make_tuple(Status::Succeeded, Domain::HttpStatusCode, status);
    };
    const auto failed = [](Domain domain, int code) {
        return std::make_tuple(Status::Failed, domain, code);
    };
    // Going past the cap is an end of its own, not a failure with a code, and no part of the body
    // is handed over.
    const auto tooLarge = std::make_tuple(Status::TooLarge, Domain::None, 0);
    // The body given here is the whole one expected: its size fills one column and its bytes
    // another. The size must match and the body must start with those bytes, so the two checks
    // together mean equality.
    const auto row = [](const char* name, const peer::Act& act, const std::tuple<Status, Domain, int>& end,
                        const QByteArray& body = {}, int requests = 1) {
        QTest::newRow(name) << act << std::get<0>(end) << std::get<1>(end) << std::get<2>(end)
                            << qint64{body.size()} << body << requests;
    };
    const peer::Reply json{200, "application/json", Json};
    row("a JSON reply", json, ok(200), Json);
    row("204, told as it came", peer::Reply{204, {}, {}}, ok(204));
    row("404", peer::Reply{404, "text/plain", "no such page"}, failed(Domain::HttpStatusCode, 404));
    row("a head that never ends", peer::EndlessHead{}, failed(Domain::Http, -325));
    row("a body that never ends", peer::Flood{}, tooLarge);
    row("a body announced past the cap", peer::Flood{200, "text/plain", {}, 2 * Cap}, tooLarge);
    // Written out rather than through row(), which would take the expected size from a literal
    // body. Here the size is 1048566 and the start is empty, which any body satisfies.
    QTest::newRow("a body just under the cap")
        << peer::Act(peer::Flood{200, "text/plain", {}, Cap - 10}) << Status::Succeeded
        << Domain::HttpStatusCode << 200 << Cap - 10 << QByteArray() << 1;
    // Each redirect followed costs one more request: the first, then one for each of the 2
    // redirects, makes 3.
    row("2 redirects", peer::Redirects{2, json}, ok(200), Json, 3);
    row("19 redirects, as many as the engine follows", peer::Redirects{19, json}, ok(200), Json, 20);
    // The 20th reply is a redirect again and is not followed, so the count stops at 20 requests,
    // the same as in the row before. The loop below ends at the same limit, not by noticing an
    // address it has seen.
    row("20 redirects", peer::Redirects{20, json}, failed(Domain::Http, -310), {}, 20);
    row("a redirect loop", peer::RedirectLoop{}, failed(Domain::Http, -310), {}, 20);
    // The target's scheme is refused without a connection to it: one request, and the body of the
    // redirect itself is not reported.
    row("a redirect to ftp", peer::Reply{302, "text/plain", "moved", "Location: ftp://127.0.0.1/f\r\n"},
        failed(Domain::Http, -311));
    row("gzip", peer::Bomb{Encoding::Gzip, 1000}, ok(200), QByteArray(1000, '\0'));
    row("deflate", peer::Bomb{Encoding::Deflate, 1000}, ok(200), QByteArray(1000, '\0'));
    // br and zstd are decoded although the request offers only gzip and deflate, as requestHead
    // checks.
    row("br", peer::Bomb{Encoding::Brotli, 1000}, ok(200), QByteArray(1000, '\0'));
    row("zstd", peer::Bomb{Encoding::Zstd, 1000}, ok(200), QByteArray(1000, '\0'));
    // Deflate can pack zeros about 1000 to 1, so 100 MiB may cross the wire as some 100 KiB, far
    // below the cap of 1 MiB. The cap has to count decoded bytes for these rows to end as too
    // large.
    row("a gzip bomb", peer::Bomb{Encoding::Gzip, Bomb}, tooLarge);
    row("a deflate bomb", peer::Bomb{Encoding::Deflate, Bomb}, tooLarge);
    row("a br bomb", peer::Bomb{Encoding::Brotli, Bomb}, tooLarge);
    row("a zstd bomb", peer::Bomb{Encoding::Zstd, Bomb}, tooLarge);
    // A body that does not fit a coding the fetch knows is a failure; its raw bytes are not handed
    // over. A coding it does not know is treated otherwise, see framing_data.
    row("a gzip body that is none",
        peer::Reply{200, "application/json", "not gzip at all", "Content-Encoding: gzip\r\n"},
        failed(Domain::Http, -330));
}

// Whatever the peer does, the fetch tells one end, soon, with its memory flat.
void TestReplyFetch::hostilePeer()
{
    QFETCH(peer::Act, act);
    QFETCH(Status, status);
    QFETCH(Domain, domain);
    QFETCH(int, code);
    QFETCH(qint64, bodyBytes);
    QFETCH(QByteArray, bodyStart);
    QFETCH(int, requests);
    m_peer.play(Key, {act});
    const std::optional<Told> told = fetched(peerAddress(Target));
    QVERIFY(told);
    // In all these rows the fetch must give the end itself and not leave it to the engine.
    QVERIFY(told->told);
    QCOMPARE(told->status, status);
    QCOMPARE(told->domain, domain);
    QCOMPARE(told->code, code);
    QCOMPARE(told->body.size(), bodyBytes);
    QVERIFY(told->body.startsWith(bodyStart));
    QCOMPARE(m_peer.requests(Key), requests);
    // The peak never falls, so a row that breaks the bound makes the later ones fail as well: look
    // at the first that fails. MemoryBoundsHold leaves the check out in builds where such a bound
    // means nothing.
    if (support::MemoryBoundsHold)
        QVERIFY2(peakResident() - m_rest < FlatBound, qPrintable(QString::number(peakResident() - m_rest)));
}

void TestReplyFetch::framing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("told");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("body");
    // Ends without the blank line, so that a row can add its own headers; each row has to close
    // the head itself. The chunked one below is already closed.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const QByteArray chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    // Chunk sizes are hexadecimal and count data only: 4 for {"a" and 3 for :1}, which join to the
    // 7 bytes expected. The extension after the semicolon and the trailer after the last chunk are
    // read over.
    QTest::newRow("chunked, with an extension and a trailer")
        << chunked + "4;name=value\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\nTrailer: x\r\n\r\n"
        << true << Status::Succeeded << 200 << QByteArray("{\"a\":1}");
    QTest::newRow("a chunk size that is none") << chunked + "zz\r\nabc\r\n0\r\n\r\n"
                                               << true << Status::Failed << -321 << QByteArray();
    // Hexadecimal 10 announces 16 bytes and 3 come. What did arrive is not handed over as a body.
    QTest::newRow("chunked, cut off")
        << chunked + "10\r\nabc" << true << Status::Failed << -355 << QByteArray();
    QTest::newRow("shorter than announced")
        << head + "Content-Length: 10\r\n\r\nabc" << true << Status::Failed << -354 << QByteArray();
    // With neither a length nor chunks the close itself marks the end of the body, so here it is a
    // success. In the two rows before, the same close is a failure because more was announced.
    QTest::newRow("until the connection closes")
        << head + "\r\n" + Json << true << Status::Succeeded << 200 << Json;
    // The code must be that of the second head, 200, and not the 100 of the first.
    QTest::newRow("an interim head skipped")
        << "HTTP/1.1 100 Continue\r\n\r\n" + head + "Content-Length: 2\r\n\r\n{}" << true << Status::Succeeded
        << 200 << QByteArray("{}");
    QTest::newRow("a coding the engine does not know, passed through")
        << head + "Content-Encoding: x-unknown\r\nContent-Length: 2\r\n\r\n{}" << true << Status::Succeeded
        << 200 << QByteArray("{}");
    QTest::newRow("a malformed status line")
        << QByteArray("HTTP/1.1 OK\r\n\r\n") << true << Status::Failed << -370 << QByteArray();
    // What these come to, the engine tells; without it, Chromium's errors for them.
    QTest::newRow("closed with no answer") << QByteArray() << false << Status::Failed << -324 << QByteArray();
    QTest::newRow("closed within the head") << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: applic") << false
                                            << Status::Failed << -357 << QByteArray();
    // The code is the same as for the malformed status line; what differs is who tells it. There
    // the reply began as HTTP and the fetch reports it, here the engine is left to.
    QTest::newRow("another protocol")
        << QByteArray("SSH-2.0-FileName\r\n") << false << Status::Failed << -370 << QByteArray();
}

// Replies byte for byte as a server sends them, then the connection closed.
void TestReplyFetch::framing()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, told);
    QFETCH(Status, status);
    QFETCH(int, code);
    QFETCH(QByteArray, body);
    // A server of its own rather than the shared peer, since the reply has to go out as raw bytes
    // with no head made for it.
    LocalServer server;
    server.setReply("/raw", {LocalServer::NotHttp, {}, reply});
    const std::optional<Told> ended = fetched(QUrl(server.url("/raw")));
    QVERIFY(ended);
    // When this is false, the status and code below are the ones from the engineless end.
    QCOMPARE(ended->told, told);
    QCOMPARE(ended->status, status);
    QCOMPARE(ended->code, code);
    QCOMPARE(ended->body, body);
}

// The request HttpFetch has always sent, as the engine's navigation: the service tells no
// difference.
void TestReplyFetch::requestHead()
{
    m_peer.play(Key, {peer::Reply{200, "application/json", Json}});
    // The escaped letters must go out as they stand, neither decoded nor escaped twice, and the
    // fragment after # must not be sent at all.
    QVERIFY(fetched(peerAddress(Target + QStringLiteral("&b=%C3%A9#part"))));
    QCOMPARE(m_peer.heads().size(), 1);
    const QList<QByteArray> lines = linesOf(m_peer.heads().first());
    QCOMPARE(lines.first(), QByteArray("GET /?pickcode=reply&b=%C3%A9 HTTP/1.1"));
    QStringList names;
    // Cut at the first colon, as a value may hold another: Host has one before its port.
    for (const QByteArray& line : lines.mid(1))
        names << QString::fromLatin1(line.left(line.indexOf(':')));
    // Compares the whole list, so a header added, dropped, repeated or moved fails here, even one
    // that seems harmless.
    QCOMPARE(names, QStringList({"Host", "User-Agent", "Accept", "Accept-Language", "Connection",
                                 "Accept-Encoding"}));
    QVERIFY(lines.contains("Host: 127.0.0.1:" + QByteArray::number(m_peer.port())));
    QVERIFY(lines.contains(QByteArray("Accept-Encoding: gzip, deflate")));
}

void TestReplyFetch::proxy_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<peer::Act>>("acts");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("requests");
    const QString service = QStringLiteral("http://norvo.example:8080") + Target;
    const QString secure = QStringLiteral("https://norvo.example:4443") + Target;
    const QString user = QStringLiteral("norvo");
    const QString none;
    const peer::Act endless = peer::proxyRefusal(0);
    const peer::Act json = peer::Reply{200, "application/json", Json};
    QTest::newRow("no login to give: refused at once, the body unread")
        << service << none << none << Key << QList<peer::Act>{endless} << 407 << 1;
    // 100 MB is more than the 64 MiB a fetch may add, so reading the refusal into memory would
    // break the bound at the end of proxy().
    QTest::newRow("a 100 MB refusal")
        << service << none << none << Key << QList<peer::Act>{peer::proxyRefusal(100'000'000)} << 407 << 1;
    // Two requests: the first without a login, the second with it. The second refusal ends the
    // fetch; the same login is not offered again.
    QTest::newRow("the login refused")
        << service << user << QStringLiteral("wrong") << Key << QList<peer::Act>{endless} << 407 << 2;
    // The colon and the @ in the password must survive. In a Basic login the first colon divides
    // name from password, so "norvo:pa:ss@1" still reads as norvo and "pa:ss@1".
    QTest::newRow("the login taken") << service << user << QStringLiteral("pa:ss@1") << Key
                                     << QList<peer::Act>{endless, json} << 200 << 2;
    // The peer keys a CONNECT by its port.
    QTest::newRow("a tunnel refused") << secure << user << QStringLiteral("wrong") << QStringLiteral("4443")
                                      << QList<peer::Act>{endless} << 407 << 2;
}

// A proxy that asks for a login gets the one its address carries, once, and only when it asks;
// it ends the fetch at once when it refuses that, or when there is none to give.
void TestReplyFetch::proxy()
{
    QFETCH(QString, address);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, key);
    QFETCH(QList<peer::Act>, acts);
    QFETCH(int, code);
    QFETCH(int, requests);
    // Qt takes ownership of the factory, hence the bare new; cleanup() has it removed. The login
    // sits in the proxy itself and not in the address fetched.
    QNetworkProxyFactory::setApplicationProxyFactory(new OneProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_peer.port(), user, password)));
    m_peer.play(key, acts);
    const std::optional<Told> told = fetched(QUrl(address));
    QVERIFY(told);
    QCOMPARE(told->code, code);
    // Also makes sure that there was a request before the heads are read below.
    QCOMPARE(m_peer.requests(key), requests);
    const QList<QByteArray> first = linesOf(m_peer.heads().first());
    // A proxy is asked for a plain address by its full URL, but for a secure one only to open a
    // tunnel to host and port, so the path and pick code stay out of the CONNECT line.
    const QByteArray target = address.startsWith(u"https") ? "CONNECT norvo.example:4443 HTTP/1.1"
                                                           : "GET " + address.toUtf8() + " HTTP/1.1";
    QCOMPARE(first.first(), target);
    QVERIFY(!m_peer.heads().first().contains("Proxy-Authorization"));
    // The name and password joined by a colon, then in base64: "norvo:wrong" gives
    // bm9ydm86d3Jvbmc=. It is looked for only after a second request; with one request the check
    // above has shown that none was sent.
    const QByteArray login = "Proxy-Authorization: Basic " + (user + u':' + password).toUtf8().toBase64();
    if (requests == 2)
        QVERIFY(linesOf(m_peer.heads().last()).contains(login));
    if (support::MemoryBoundsHold)
        QVERIFY2(peakResident() - m_rest < FlatBound, qPrintable(QString::number(peakResident() - m_rest)));
}

void TestReplyFetch::retryAfterTold_data()
{
    QTest::addColumn<peer::Act>("act");
    QTest::addColumn<int>("status");
    // The two bounds are equal where the header gives seconds, which do not depend on the clock.
    // Only a date needs room between them.
    QTest::addColumn<qint64>("atLeastMs");
    QTest::addColumn<qint64>("atMostMs");
    QTest::newRow("503, in seconds") << peer::Act(
                                            peer::Reply{503, "text/plain", "busy", "Retry-After: 7\r\n"})
                                     << 503 << qint64{7000} << qint64{7000};
    // A wait of 0 must come through as a wait that is there and is zero, not as none.
    QTest::newRow("429, in seconds") << peer::Act(
                                            peer::Reply{429, "text/plain", "busy", "Retry-After: 0\r\n"})
                                     << 429 << qint64{0} << qint64{0};
    // The date has whole seconds, and some of the first may have gone by the time it is read.
    QTest::newRow("503, as a date 30 s on")
        << peer::Act(peer::RetryAtDate{30}) << 503 << qint64{28000} << qint64{30000};
}

void TestReplyFetch::retryAfterTold()
{
    QFETCH(peer::Act, act);
    QFETCH(int, status);
    QFETCH(qint64, atLeastMs);
    QFETCH(qint64, atMostMs);
    m_peer.play(Key, {act});
    const std::optional<Told> told = fetched(peerAddress(Target));
    QVERIFY(told);
    QCOMPARE(told->code, status);
    // Checked before the count is read, as the optional may be empty.
    QVERIFY(told->retryAfter);
    QVERIFY2(told->retryAfter->count() >= atLeastMs && told->retryAfter->count() <= atMostMs,
             qPrintable(QString::number(told->retryAfter->count())));
}

void TestReplyFetch::retryAfter_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("ms"); // -1 for none
    QTest::newRow("seconds") << QByteArray("120") << qint64{120'000};
    QTest::newRow("seconds among blanks") << QByteArray(" 3 ") << qint64{3000};
    // The dates are measured against the fixed time in retryAfter(), 08:49:00 on the same day:
    // 08:49:37 is 37 seconds on, so 37000 ms.
    QTest::newRow("IMF-fixdate") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT") << qint64{37'000};
    QTest::newRow("the obsolete RFC 850 form")
        << QByteArray("Sunday, 06-Nov-94 08:49:37 GMT") << qint64{37'000};
    // This form names no zone; the value expected is right only if it is read as UTC. The day is
    // padded with a second blank.
    QTest::newRow("asctime's form") << QByteArray("Sun Nov  6 08:49:37 1994") << qint64{37'000};
    // A minute before the fixed time gives 0, not -60000 and not none: the wait is over.
    QTest::newRow("a date gone by") << QByteArray("Sun, 06 Nov 1994 08:48:00 GMT") << qint64{0};
    // Unlike a date gone by, a negative number is no valid value at all and gives none.
    QTest::newRow("a sign") << QByteArray("-5") << qint64{-1};
    QTest::newRow("a fraction") << QByteArray("1.5") << qint64{-1};
    QTest::newRow("words") << QByteArray("soon") << qint64{-1};
    QTest::newRow("empty") << QByteArray() << qint64{-1};
    // The number does not fit 64 bits. It is neither refused nor wrapped round but held at 100
    // million seconds, whose milliseconds still fit.
    QTest::newRow("more seconds than any wait")
        << QByteArray("99999999999999999999999") << qint64{100'000'000'000};
}

void TestReplyFetch::retryAfter()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, ms);
    // The time is passed in rather than read from the clock, so the date rows give the same result
    // on every run.
    const QDateTime now(QDate(1994, 11, 6), QTime(8, 49), Qt::UTC);
    const std::optional<milliseconds> wait = platform::http::retryAfter(value, now);
    // -1 in the table stands for no wait, so 0 and above must yield a value.
    QCOMPARE(wait.has_value(), ms >= 0);
    if (wait)
        QCOMPARE(wait->count(), ms);
}

// A cookie the service sets on the way goes with the requests after it, and with the next fetch's,
// as the engine's store keeps it.
void TestReplyFetch::cookiesKept()
{
    const QByteArray next = "/?pickcode=next";
    // One cookie has an expiry and the other none, and both must be kept. The expiry has to lie
    // ahead of the clock, as a cookie jar drops cookies that are past theirs.
    m_peer.play(Key, {peer::Reply{302,
                                  "text/plain",
                                  {},
                                  "Location: " + next +
                                      "\r\nSet-Cookie: session=s1; Path=/; Expires=Wed, 01 Jan 2031 "
                                      "00:00:00 GMT\r\nSet-Cookie: lang=zh\r\n"}});
    m_peer.play(QStringLiteral("next"), {peer::Reply{200, "application/json", Json}});
    // Belongs to the test and outlives both fetches; it is all that carries the cookies from the
    // first to the second.
    QNetworkCookieJar cookies;

    QVERIFY(fetched(peerAddress(Target), Cap, &cookies));
    QVERIFY(fetched(peerAddress(QString::fromLatin1(next)), Cap, &cookies));

    const QList<QByteArray> heads = m_peer.heads();
    // Two requests from the first fetch, the redirect and its target, and one from the second.
    QCOMPARE(heads.size(), 3);
    QVERIFY(!heads.first().contains("Cookie:"));
    // The whole line is compared, so both cookies must be there in this order and without their
    // attributes. The heads are those of the redirected request and of the second fetch.
    for (const QByteArray& later : heads.mid(1))
        QVERIFY2(linesOf(later).contains("Cookie: session=s1; lang=zh"), later.constData());
}

// Gives the test a QCoreApplication without a GUI, whose event loop fetched() turns.
QTEST_GUILESS_MAIN(TestReplyFetch)
#include "tst_reply_fetch.moc"
