/*
 * Plays scripted acts to HTTP clients: plain or late replies, heads and bodies without end, drips,
 * redirects, compressed zeros and silence. accepted() gathers the head of each connection,
 * received() reads a key from it and picks the act, and Play carries the act out, using a Stream
 * where the reply must keep pace with its client. Scripts, counts and the act last played are held
 * by key. A redirect's address carries the key and a hop number, so that the next request finds
 * the same act. Streams and timers are children of their socket and go when it does.
 */
#include "tests/support/HostilePeer.h"

#include <QDateTime>
#include <QLocale>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

// What a request's head may hold before the peer gives the client up: far more than a client sends.
constexpr qsizetype MaxHead = 64 * 1024;
// How far a stream is ahead of its client, so that the peer's own memory stays flat.
constexpr qint64 Ahead = 256 * 1024;
// A bomb comes as fast as a sender that has it whole: its compressed bytes are a few MB in all.
constexpr qint64 BombAhead = 8 * 1024 * 1024;
const QByteArray HopPrefix = "/hop/";
const QByteArray FillerLine = "This line stands for one of many in a reply that a peer never ends.\n";

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 407:
        return "Proxy Authentication Required";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray statusLine(int status)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonFor(status) + "\r\n";
}

// The C locale keeps the day and month names English on any machine, as HTTP dates need.
QByteArray httpDate(const QDateTime& when)
{
    return QLocale::c().toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

// Writes what `next` makes while the connection has little left to write; an empty piece ends the
// reply. It lives as long as its connection.
class Stream : public QObject {
public:
    Stream(QTcpSocket* socket, std::function<QByteArray()> next, qint64 ahead = Ahead)
        : QObject(socket)
        , m_socket(socket)
        , m_next(std::move(next))
        , m_ahead(ahead)
    {
        // The first call fills the connection's buffer, and each later one makes up for what has
        // gone out.
        connect(socket, &QTcpSocket::bytesWritten, this, &Stream::topUp);
        topUp();
    }

private:
    void topUp()
    {
        while (!m_ended && m_socket->state() == QAbstractSocket::ConnectedState &&
               m_socket->bytesToWrite() < m_ahead) {
            const QByteArray piece = m_next();
            m_ended = piece.isEmpty();
            // The socket still sends what is waiting before it closes, so the end of the reply is
            // not lost.
            if (m_ended)
                m_socket->disconnectFromHost();
            else
                m_socket->write(piece);
        }
    }

    QTcpSocket* m_socket;
    std::function<QByteArray()> m_next;
    const qint64 m_ahead;
    bool m_ended = false;
};

// Text in pieces: `bytes` of it, or without end for 0.
std::function<QByteArray()> text(qint64 bytes)
{
    const QByteArray piece = FillerLine.repeated(1024);
    return [piece, left = bytes, endless = bytes == 0]() mutable {
        if (endless)
            return piece;
        // The last piece is cut to what remains. After it `left` is 0 and the next piece is empty,
        // which ends the Stream.
        const QByteArray next = piece.left(left);
        left -= next.size();
        return next;
    };
}

// Header fields, each of its own name, a piece at a time.
std::function<QByteArray()> headerFields()
{
    return [number = 0]() mutable {
        QByteArray piece;
        while (piece.size() < 16 * 1024)
            piece += "X-Filler-" + QByteArray::number(++number) + ": " + FillerLine.trimmed() + "\r\n";
        return piece;
    };
}

std::function<QByteArray()> compressed(const peer::Bomb& bomb)
{
    // Shared, because a std::function must be copyable and CompressedZeros is not.
    auto zeros = std::make_shared<CompressedZeros>(bomb.encoding, bomb.zeros);
    return [zeros] {
        QByteArray piece;
        // An empty piece would end the Stream, so those that the encoder gives while it gathers
        // are passed over.
        while (piece.isEmpty() && !zeros->done())
            piece = zeros->next();
        return piece;
    };
}

struct Request {
    QByteArray target;
    QString key;
    // The number of the redirect it follows, 0 for a request of the client's own.
    int hop = 0;
};

Request parsed(const QByteArray& head)
{
    Request request;
    request.target = head.left(head.indexOf("\r\n")).split(' ').value(1);
    const QUrl url(QString::fromLatin1(request.target));
    // Kept encoded, so that a slash within a key does not split it: "/hop/a%2Fb/2" gives the key
    // "a/b" and hop 2.
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    const QUrlQuery query(url);
    if (path.startsWith(HopPrefix)) {
        const QList<QByteArray> parts = path.mid(HopPrefix.size()).split('/');
        request.key = QUrl::fromPercentEncoding(parts.value(0));
        request.hop = parts.value(1).toInt();
    } else if (query.hasQueryItem(QStringLiteral("pickcode"))) {
        request.key = query.queryItemValue(QStringLiteral("pickcode"), QUrl::FullyDecoded);
    } else {
        // A request that is neither a hop nor has a pick code goes by its path.
        request.key = url.path();
    }
    return request;
}

QByteArray hopAddress(const QString& key, int hop)
{
    return HopPrefix + QUrl::toPercentEncoding(key) + '/' + QByteArray::number(hop);
}

// One act on one connection.
struct Play {
    HostilePeer& peer;
    QTcpSocket* socket;
    Request request;

    void operator()(const peer::Reply& reply) const
    {
        if (reply.delayMs > 0) {
            // The socket is the timer's context, so nothing runs once it is gone. The play is
            // copied, as the original ends with the visit, and the reply is rebuilt without its
            // delay so that the second call sends it.
            QTimer::singleShot(reply.delayMs, socket, [*this, reply] {
                (*this)(peer::Reply{reply.status, reply.contentType, reply.body, reply.headers});
            });
            return;
        }
        QByteArray head = statusLine(reply.status);
        if (!reply.contentType.isEmpty())
            head += "Content-Type: " + reply.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
        socket->write(head + reply.headers + "\r\n" + reply.body);
        socket->disconnectFromHost();
        // The reply has been handed to the socket by now, but the client may not have read it yet.
        emit peer.served(request.key);
    }

    void operator()(const peer::EndlessHead&) const
    {
        // No blank line follows, so for the client the streamed fields still belong to the head.
        socket->write(statusLine(200) + "Content-Type: application/json\r\n");
        new Stream(socket, headerFields());
    }

    void operator()(const peer::Flood& flood) const
    {
        QByteArray head =
            statusLine(flood.status) + "Content-Type: " + flood.contentType + "\r\n" + flood.headers;
        // Without a length, only the closing of the connection could tell the client that the body
        // is over.
        if (flood.bytes > 0)
            head += "Content-Length: " + QByteArray::number(flood.bytes) + "\r\n";
        socket->write(head + "Connection: close\r\n\r\n");
        new Stream(socket, text(flood.bytes));
    }

    void operator()(const peer::Drip& drip) const
    {
        socket->write(statusLine(200) + "Content-Type: application/json\r\nConnection: close\r\n\r\n");
        auto* timer = new QTimer(socket);
        // Blanks may stand before a JSON value, so the body stays a possible beginning of JSON
        // however long it drips.
        QObject::connect(timer, &QTimer::timeout, socket, [socket = socket] { socket->write(" "); });
        timer->start(drip.intervalMs);
    }

    void operator()(const peer::Redirects& redirects) const
    {
        // With 2 hops, the client's own request is hop 0 and is sent to hop 1, that one to hop 2,
        // and hop 2 gets `then`.
        if (request.hop >= redirects.hops) {
            (*this)(redirects.then);
            return;
        }
        redirect(hopAddress(request.key, request.hop + 1));
    }

    // Sends the client back to the very address it asked for. That is a request of its own and not
    // a hop, so each round takes an act from the script anew.
    void operator()(const peer::RedirectLoop&) const { redirect(request.target); }

    void operator()(const peer::Bomb& bomb) const
    {
        socket->write(statusLine(200) + "Content-Type: application/json\r\nContent-Encoding: " +
                      CompressedZeros::contentEncoding(bomb.encoding) + "\r\nConnection: close\r\n\r\n");
        new Stream(socket, compressed(bomb), BombAhead);
    }

    void operator()(const peer::RetryAtDate& retry) const
    {
        const QByteArray when = httpDate(QDateTime::currentDateTimeUtc().addSecs(retry.seconds));
        (*this)(peer::Reply{503, "text/plain", "busy", "Retry-After: " + when + "\r\n"});
    }

    // Writes nothing and leaves the connection open, so the client has to give up by itself.
    void operator()(const peer::Silent&) const {}

    void redirect(const QByteArray& location) const
    {
        (*this)(peer::Reply{302, "text/plain", "moved", "Location: " + location + "\r\n"});
    }
};

} // namespace

namespace peer {

Flood proxyRefusal(qint64 bytes)
{
    return {407, "text/html", "Proxy-Authenticate: Basic realm=\"hostile\"\r\n", bytes};
}

} // namespace peer

HostilePeer::HostilePeer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &HostilePeer::accepted);
}

void HostilePeer::reset()
{
    m_scripts.clear();
    m_playing.clear();
    m_counts.clear();
    m_heads.clear();
    // The list is emptied before the sockets are aborted, so nothing set off by an abort can
    // change the list being walked. Sockets already deleted are null here.
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_open, {})) {
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
}

void HostilePeer::accepted()
{
    // Forgets the connections that have been deleted since, so that the list does not grow with
    // each request.
    m_open.removeAll(nullptr);
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_open += socket;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // What the client has sent so far, until its head is whole; nothing after it is kept.
        auto head = std::make_shared<std::optional<QByteArray>>(QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
            const QByteArray more = socket->readAll();
            if (!*head)
                return;
            **head += more;
            // Looks through all that has come so far, since the blank line may be split between
            // two reads.
            const qsizetype end = (*head)->indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray request = (*head)->left(end);
                // Marks the head as taken; bytes that come later are read and dropped. The request
                // was copied out first, as this discards the text.
                head->reset();
                received(socket, request);
            } else if ((*head)->size() > MaxHead) {
                socket->abort();
            }
        });
    }
}

void HostilePeer::received(QTcpSocket* socket, const QByteArray& head)
{
    const Request request = parsed(head + "\r\n");
    m_heads += head;
    ++m_counts[request.key];
    // Sent after the head and the count are recorded, so that a listener already finds this
    // request in them.
    emit requested(request.key);
    std::visit(Play{*this, socket, request}, actFor(request.key, request.hop > 0));
}

peer::Act HostilePeer::actFor(const QString& key, bool hop)
{
    // A hop repeats the act its first request got and takes nothing from the script. If reset()
    // has cleared that act meanwhile, the hop gets silence.
    if (hop)
        return m_playing.value(key, peer::Silent{});
    QList<peer::Act>& acts = m_scripts[key];
    // Acts are used up in order except for the last, which stays: a script of A and B answers A,
    // B, B and so on. A key without a script gets a 404.
    const peer::Act act = acts.isEmpty()    ? peer::Reply{404, "text/plain", "no such page"}
                          : acts.size() > 1 ? acts.takeFirst()
                                            : acts.first();
    m_playing.insert(key, act);
    return act;
}
