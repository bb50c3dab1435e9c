#pragma once

#include "platform/http/BodyReader.h"
#include "platform/http/ContentDecoder.h"
#include "platform/http/HttpHead.h"
#include "platform/web/LoadOutcome.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QDateTime>
#include <QNetworkProxy>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkCookieJar;
class QTcpSocket;

namespace platform::http {

// A reply as HttpFetch fetched it: how the load ended and, for one that succeeded, its body
// with its content coding undone, and its Content-Type. Nothing for an end that only the engine can
// tell: a connection closed before any HTTP head came, or one that speaks no HTTP.
struct FetchedReply {
    std::optional<platform::LoadOutcome> outcome;
    QByteArray body = {};
    QByteArray contentType = {};
    // How long a service that is busy (429, 503) asks to be left alone, when it says.
    std::optional<std::chrono::milliseconds> retryAfter = std::nullopt;
    // Where there is no outcome, the end Chromium's rules give it as far as they go without the
    // engine, for a reader that has none to ask: ERR_EMPTY_RESPONSE for a connection closed before
    // any byte came, ERR_RESPONSE_HEADERS_TRUNCATED for one closed within the head (over http the
    // engine would read what came as the whole head), ERR_INVALID_HTTP_RESPONSE for bytes that are
    // no HTTP/1.x (as on any port but the scheme's own, where the engine would read them as the
    // body of an HTTP/0.9 reply).
    platform::LoadOutcome engineless = {};
};

// How long a Retry-After value asks a client to wait from `now`: a number of seconds, or an HTTP
// date (a date gone by asks for no wait); nothing for a value of another form.
std::optional<std::chrono::milliseconds> retryAfter(QByteArrayView value, const QDateTime& now);

// One GET made as the browser engine makes its navigation: the same request head, the environment's
// proxies (the login a proxy's address carries given once, when the proxy asks for it), the same
// redirects, and the cookies of `cookies`, which keeps those its answers set, as the engine's store
// does. One connection a request, closed once its reply is read. The head is capped, and the body at
// `maxBytes` as it comes and as it inflates: past either, the fetch ends at once. Reports once, from
// the event loop, never before start() returns; deleting it first ends it without a report.
class HttpFetch : public QObject {
    Q_OBJECT

public:
    HttpFetch(QUrl address, qint64 maxBytes, QNetworkCookieJar* cookies = nullptr);
    ~HttpFetch() override;

    void start();
    // Where the last request went: the address asked for, after the redirects followed so far.
    const QUrl& address() const { return m_address; }

signals:
    void finished(const platform::http::FetchedReply& reply);

private:
    enum class Phase { Tunnel, Head, Body };

    void request();
    void connected();
    void sendRequest();
    void received();
    void take(QByteArrayView bytes);
    QByteArrayView takeHead(QByteArrayView bytes);
    void tunnelOpened(const HttpHead& head);
    void headCame(const HttpHead& head);
    void proxyAsked();
    bool redirected(const HttpHead& head);
    void bodyBegins(const HttpHead& head);
    void takeBody(QByteArrayView bytes);
    bool decoded(ContentDecoder::Result result);
    void bodyRead();
    void failed(QAbstractSocket::SocketError error);
    void closed();
    void closeConnection();
    void end(FetchedReply reply);

    QUrl m_address;
    const qint64 m_maxBytes;
    QNetworkCookieJar* const m_cookies;
    QNetworkProxy m_proxy;
    int m_redirects = 0;
    // The proxy's login, once a proxy has asked for it: sent with every request after that.
    QByteArray m_proxyAuthorization;
    std::unique_ptr<QTcpSocket> m_socket;
    Phase m_phase = Phase::Head;
    HeadReader m_headReader;
    HttpHead m_head;
    std::optional<BodyReader> m_bodyReader;
    std::optional<ContentDecoder> m_decoder;
    qint64 m_rawBytes = 0;
    // Whether any byte of this request's answer came.
    bool m_answered = false;
    QByteArray m_body;
    bool m_ended = false;
};

} // namespace platform::http
