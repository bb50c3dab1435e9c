#include "platform/http/HttpFetch.h"

#include "platform/http/NetworkOutcome.h"
#include "platform/web/EngineRequest.h"

#include <QLocale>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QSslSocket>

#include <algorithm>
#include <utility>

namespace platform::http {

namespace {

using platform::LoadOutcome;
using namespace std::chrono_literals;

// Enough for a reply to stream in at loopback speed, little enough that a peer's flood stays small
// in memory between two reads.
constexpr qint64 ReadAheadBytes = 256 * 1024;
constexpr qint64 ReadPieceBytes = 64 * 1024;
// A wait longer than any time limit is as good as none.
constexpr qint64 MaxRetryAfterSeconds = 100'000'000;

bool isHttpProxy(const QNetworkProxy& proxy)
{
    return proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy;
}

bool isSecure(const QUrl& address)
{
    return address.scheme() == u"https";
}

// The environment's proxy for the address (http_proxy, https_proxy, no_proxy), as the engine takes it.
QNetworkProxy proxyFor(const QUrl& address)
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(address));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

QByteArray basicLogin(const QNetworkProxy& proxy)
{
    return "Basic " + (proxy.user() + u':' + proxy.password()).toUtf8().toBase64();
}

// Host and port, as a Host field and a CONNECT name them: the name in ASCII, IPv6 in brackets.
QByteArray authorityOf(const QUrl& address)
{
    return address.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toLatin1();
}

// Origin form, or the whole address for a proxy, with the path's dot segments gone.
QByteArray requestTarget(QUrl address, bool throughProxy)
{
    QUrl::FormattingOptions format(QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::FullyEncoded);
    if (!throughProxy)
        format |= QUrl::RemoveScheme | QUrl::RemoveAuthority;
    if (address.path().isEmpty())
        address.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    return address.toEncoded(format);
}

QByteArray field(const QByteArray& name, const QByteArray& value)
{
    return name + ": " + value + "\r\n";
}

// The cookies the store holds for the address, as a Cookie field's value; empty when none.
QByteArray cookiesFor(const QNetworkCookieJar* cookies, const QUrl& address)
{
    QByteArrayList pairs;
    if (cookies)
        for (const QNetworkCookie& cookie : cookies->cookiesForUrl(address))
            pairs << cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    return pairs.join("; ");
}

// Each Set-Cookie field on its own: the dates in them hold commas, so they are never joined.
void keepCookies(QNetworkCookieJar* cookies, const HttpHead& head, const QUrl& address)
{
    if (!cookies)
        return;
    for (const auto& [name, value] : head.fields)
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
            cookies->setCookiesFromUrl(QNetworkCookie::parseCookies(value), address);
}

// The engine's navigation, field by field in the order this fetch has always sent them.
QByteArray requestHead(const QUrl& address, bool throughProxy, const QByteArray& proxyAuthorization,
                       const QByteArray& cookies)
{
    static const QByteArray languages = platform::acceptLanguage();
    QByteArray head = "GET " + requestTarget(address, throughProxy) + " HTTP/1.1\r\n";
    head += field("Host", authorityOf(address));
    head += field("User-Agent", platform::EngineUserAgent);
    head += field("Accept", platform::EngineAccept);
    head += field("Accept-Language", languages);
    head += field("Connection", "Keep-Alive");
    head += field("Accept-Encoding", isSecure(address) ? "gzip, deflate, br" : "gzip, deflate");
    if (!cookies.isEmpty())
        head += field("Cookie", cookies);
    if (!proxyAuthorization.isEmpty())
        head += field("Proxy-Authorization", proxyAuthorization);
    return head + "\r\n";
}

QByteArray tunnelHead(QUrl address, const QByteArray& proxyAuthorization)
{
    address.setPort(address.port(443));
    const QByteArray authority = authorityOf(address);
    QByteArray head = "CONNECT " + authority + " HTTP/1.1\r\n";
    head += field("Host", authority);
    head += field("Proxy-Connection", "keep-alive");
    head += field("User-Agent", platform::EngineUserAgent);
    if (!proxyAuthorization.isEmpty())
        head += field("Proxy-Authorization", proxyAuthorization);
    return head + "\r\n";
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// IMF-fixdate, and the two older forms HTTP still asks a client to read.
QDateTime httpDate(const QByteArray& text)
{
    const QString date = QString::fromLatin1(text).simplified();
    for (const QString& format :
         {QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"), QStringLiteral("dddd, dd-MMM-yy hh:mm:ss 'GMT'"),
          QStringLiteral("ddd MMM d hh:mm:ss yyyy")}) {
        QDateTime when = QLocale::c().toDateTime(date, format);
        if (when.isValid()) {
            when.setTimeSpec(Qt::UTC);
            return when;
        }
    }
    return {};
}

std::optional<std::chrono::milliseconds> retryAfterOf(const HttpHead& head)
{
    if (head.status != 429 && head.status != 503)
        return std::nullopt;
    return retryAfter(head.field("Retry-After"), QDateTime::currentDateTimeUtc());
}

FetchedReply tooLarge()
{
    return {LoadOutcome{LoadOutcome::Status::TooLarge, LoadOutcome::ErrorDomain::None, 0}};
}

bool isChunked(const HttpHead& head)
{
    return head.field("Transfer-Encoding").toLower().contains("chunked");
}

FetchedReply untold(int netError)
{
    FetchedReply reply;
    reply.engineless = failedWith(netError);
    return reply;
}

} // namespace

std::optional<std::chrono::milliseconds> retryAfter(QByteArrayView value, const QDateTime& now)
{
    const QByteArray text = value.toByteArray().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; })) {
        const qint64 seconds = text.size() > 9 ? MaxRetryAfterSeconds : text.toLongLong();
        return std::chrono::seconds(std::min(seconds, MaxRetryAfterSeconds));
    }
    const QDateTime when = httpDate(text);
    if (!when.isValid())
        return std::nullopt;
    return std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(when)));
}

HttpFetch::HttpFetch(QUrl address, qint64 maxBytes, QNetworkCookieJar* cookies)
    : m_address(std::move(address))
    , m_maxBytes(maxBytes)
    , m_cookies(cookies)
{
}

HttpFetch::~HttpFetch()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
}

// A connection may fail inside connectToHost (Wine refuses a closed port there): the report waits
// for the event loop, so that whoever starts a fetch hears of every end.
void HttpFetch::start()
{
    QMetaObject::invokeMethod(this, &HttpFetch::request, Qt::QueuedConnection);
}

// A connection of its own for each request: to the origin, to a SOCKS proxy that reaches it, or to
// an HTTP proxy that is asked for the address or, for https, for a tunnel to it.
void HttpFetch::request()
{
    const QNetworkProxy proxy = proxyFor(m_address);
    if (proxy != m_proxy)
        m_proxyAuthorization.clear();
    m_proxy = proxy;
    const bool viaHttpProxy = isHttpProxy(m_proxy);
    m_phase = viaHttpProxy && isSecure(m_address) ? Phase::Tunnel : Phase::Head;
    m_headReader = HeadReader();
    m_bodyReader.reset();
    m_decoder.reset();
    m_rawBytes = 0;
    m_answered = false;
    m_body.clear();

    m_socket = isSecure(m_address) ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
    m_socket->setReadBufferSize(ReadAheadBytes);
    m_socket->setProxy(m_proxy.type() == QNetworkProxy::Socks5Proxy ? m_proxy
                                                                    : QNetworkProxy(QNetworkProxy::NoProxy));
    connect(m_socket.get(), &QTcpSocket::readyRead, this, &HttpFetch::received);
    connect(m_socket.get(), &QTcpSocket::errorOccurred, this, &HttpFetch::failed);
    const quint16 port = static_cast<quint16>(m_address.port(isSecure(m_address) ? 443 : 80));
    if (isSecure(m_address) && !viaHttpProxy) {
        auto* secure = static_cast<QSslSocket*>(m_socket.get());
        connect(secure, &QSslSocket::encrypted, this, &HttpFetch::sendRequest);
        secure->connectToHostEncrypted(m_address.host(), port);
        return;
    }
    connect(m_socket.get(), &QTcpSocket::connected, this, &HttpFetch::connected);
    if (viaHttpProxy)
        m_socket->connectToHost(m_proxy.hostName(), m_proxy.port());
    else
        m_socket->connectToHost(m_address.host(), port);
}

void HttpFetch::connected()
{
    if (m_phase == Phase::Tunnel)
        m_socket->write(tunnelHead(m_address, m_proxyAuthorization));
    else
        sendRequest();
}

void HttpFetch::sendRequest()
{
    const bool absolute = isHttpProxy(m_proxy) && !isSecure(m_address);
    m_socket->write(requestHead(m_address, absolute, absolute ? m_proxyAuthorization : QByteArray(),
                                cookiesFor(m_cookies, m_address)));
}

// A piece at a time, so that what the socket holds is never copied whole.
void HttpFetch::received()
{
    while (!m_ended && m_socket && m_socket->bytesAvailable() > 0)
        take(m_socket->read(ReadPieceBytes));
}

void HttpFetch::take(QByteArrayView bytes)
{
    m_answered = m_answered || !bytes.isEmpty();
    if (m_phase != Phase::Body)
        bytes = takeHead(bytes);
    if (m_phase == Phase::Body && !m_ended && !bytes.isEmpty())
        takeBody(bytes);
}

// What follows the head when the reply has a body to read; nothing otherwise.
QByteArrayView HttpFetch::takeHead(QByteArrayView bytes)
{
    const qsizetype taken = m_headReader.take(bytes);
    switch (m_headReader.state()) {
    case HeadReader::State::Partial:
        return {};
    case HeadReader::State::Complete:
        break;
    case HeadReader::State::TooLarge:
        end({failedWith(neterror::ResponseHeadersTooBig)});
        return {};
    case HeadReader::State::NotHttp:
        // What a peer that speaks something else comes to, the engine tells.
        end(untold(neterror::InvalidHttpResponse));
        return {};
    case HeadReader::State::Malformed:
        end({failedWith(neterror::InvalidHttpResponse)});
        return {};
    }
    // A copy: the next request, a redirect's or a login's, starts a reader of its own.
    const HttpHead head = m_headReader.head();
    if (m_phase == Phase::Tunnel) {
        tunnelOpened(head);
        return {};
    }
    headCame(head);
    return m_phase == Phase::Body ? bytes.sliced(taken) : QByteArrayView();
}

void HttpFetch::tunnelOpened(const HttpHead& head)
{
    if (head.status == 407) {
        proxyAsked();
        return;
    }
    if (!isSuccess(head.status)) {
        end({failedWith(neterror::TunnelConnectionFailed)});
        return;
    }
    m_phase = Phase::Head;
    m_headReader = HeadReader();
    auto* secure = static_cast<QSslSocket*>(m_socket.get());
    connect(secure, &QSslSocket::encrypted, this, &HttpFetch::sendRequest);
    secure->setPeerVerifyName(m_address.host());
    secure->startClientEncryption();
}

// Only a success has a body worth reading; every other answer is told by its head alone.
void HttpFetch::headCame(const HttpHead& head)
{
    if (head.status == 407) {
        proxyAsked();
        return;
    }
    keepCookies(m_cookies, head, m_address);
    if (redirected(head))
        return;
    if (!isSuccess(head.status)) {
        end({statusOutcome(head.status), {}, {}, retryAfterOf(head)});
        return;
    }
    bodyBegins(head);
}

// An HTTP proxy that asks for its login gets it once, on a connection of its own; a second refusal,
// or one with no login to give, ends the fetch. The refusal's body is never read.
void HttpFetch::proxyAsked()
{
    if (!isHttpProxy(m_proxy) || m_proxy.user().isEmpty() || !m_proxyAuthorization.isEmpty()) {
        end({statusOutcome(407)});
        return;
    }
    m_proxyAuthorization = basicLogin(m_proxy);
    closeConnection();
    request();
}

// To http and https alone, as many times as the engine goes on.
bool HttpFetch::redirected(const HttpHead& head)
{
    const QByteArray location = head.field("Location");
    if (!isRedirect(head.status) || location.isEmpty())
        return false;
    if (m_redirects == platform::EngineMaxRedirects) {
        end({failedWith(neterror::TooManyRedirects)});
        return true;
    }
    const QUrl next = m_address.resolved(QUrl::fromEncoded(location));
    if (!next.isValid() || next.host().isEmpty()) {
        end({failedWith(neterror::InvalidRedirect)});
        return true;
    }
    if (next.scheme() != u"http" && next.scheme() != u"https") {
        end({failedWith(neterror::UnsafeRedirect)});
        return true;
    }
    ++m_redirects;
    m_address = next;
    closeConnection();
    request();
    return true;
}

// A body announced past the cap is not waited for. A coding the engine does not know, it passes
// through as it came.
void HttpFetch::bodyBegins(const HttpHead& head)
{
    bool announced = false;
    const qint64 length = head.field("Content-Length").toLongLong(&announced);
    if (announced && length > m_maxBytes) {
        end(tooLarge());
        return;
    }
    m_head = head;
    m_phase = Phase::Body;
    m_bodyReader = BodyReader::forHead(head);
    m_decoder = ContentDecoder::forEncoding(head.field("Content-Encoding"), m_maxBytes);
    if (!m_decoder)
        m_decoder = ContentDecoder::forEncoding({}, m_maxBytes);
    bodyRead();
}

// The bytes as they came count against the cap, their framing included; the decoder counts what
// they inflate to.
void HttpFetch::takeBody(QByteArrayView bytes)
{
    QByteArray payload;
    while (!bytes.isEmpty() && m_bodyReader->state() == BodyReader::State::Reading) {
        const qsizetype taken = m_bodyReader->take(bytes, payload);
        if (taken == 0)
            break;
        m_rawBytes += taken;
        bytes = bytes.sliced(taken);
    }
    if (m_rawBytes > m_maxBytes) {
        end(tooLarge());
        return;
    }
    if (decoded(m_decoder->decode(payload, m_body)))
        bodyRead();
}

bool HttpFetch::decoded(ContentDecoder::Result result)
{
    switch (result) {
    case ContentDecoder::Result::Ok:
        return true;
    case ContentDecoder::Result::Failed:
        end({failedWith(neterror::ContentDecodingFailed)});
        return false;
    case ContentDecoder::Result::TooLarge:
        end(tooLarge());
        return false;
    }
    return false;
}

void HttpFetch::bodyRead()
{
    switch (m_bodyReader->state()) {
    case BodyReader::State::Reading:
        return;
    case BodyReader::State::Complete:
        if (decoded(m_decoder->finish(m_body)))
            end({statusOutcome(m_head.status), std::exchange(m_body, {}), m_head.field("Content-Type")});
        return;
    case BodyReader::State::Malformed:
        end({failedWith(isChunked(m_head) ? neterror::InvalidChunkedEncoding
                                          : neterror::InvalidHttpResponse)});
        return;
    case BodyReader::State::Cut:
        end({failedWith(isChunked(m_head) ? neterror::IncompleteChunkedEncoding
                                          : neterror::ContentLengthMismatch)});
        return;
    }
}

void HttpFetch::failed(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::RemoteHostClosedError)
        closed();
    else
        end({connectionFailure(error)});
}

// A connection closed before any HTTP head is nothing: what it comes to, the engine tells.
void HttpFetch::closed()
{
    received();
    if (m_ended)
        return;
    if (m_phase != Phase::Body) {
        end(untold(m_answered ? neterror::ResponseHeadersTruncated : neterror::EmptyResponse));
        return;
    }
    m_bodyReader->closed();
    bodyRead();
}

// Its signals may still be on their way out of it.
void HttpFetch::closeConnection()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket.release()->deleteLater();
}

void HttpFetch::end(FetchedReply reply)
{
    if (std::exchange(m_ended, true))
        return;
    closeConnection();
    emit finished(reply);
}

} // namespace platform::http
