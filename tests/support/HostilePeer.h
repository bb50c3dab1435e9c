#pragma once

#include "tests/support/CompressedZeros.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <variant>

class QTcpSocket;

// What a hostile or broken peer does with one request.
namespace peer {

// A whole reply, `delayMs` after the request, then the connection closes.
struct Reply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // More header lines, each ending in CR LF.
    QByteArray headers = {};
    int delayMs = 0;
};

// A status line, then header fields as fast as the client takes them, forever.
struct EndlessHead {};

// A head, then `bytes` of text (announced), or text forever when `bytes` is 0.
struct Flood {
    int status = 200;
    QByteArray contentType = "text/plain";
    QByteArray headers = {};
    qint64 bytes = 0;
};

// A head with no length, then one byte of the body every `intervalMs`.
struct Drip {
    int intervalMs = 100;
};

// `hops` redirects, each to the next, then `then`.
struct Redirects {
    int hops = 0;
    Reply then;
};

// A redirect to the very address asked for, every time.
struct RedirectLoop {};

// `zeros` bytes of zeros, compressed as the client reads them and sent in that content encoding.
struct Bomb {
    CompressedZeros::Encoding encoding = CompressedZeros::Encoding::Gzip;
    qint64 zeros = 0;
};

// 503 with Retry-After as an HTTP date `seconds` after it is sent.
struct RetryAtDate {
    int seconds = 2;
};

// The request read; nothing ever sent.
struct Silent {};

using Act = std::variant<Reply, EndlessHead, Flood, Drip, Redirects, RedirectLoop, Bomb, RetryAtDate, Silent>;

// A proxy's refusal of the login it asks for, with a body of `bytes`, or one that never ends for 0.
Flood proxyRefusal(qint64 bytes);

} // namespace peer

// An HTTP peer on 127.0.0.1 that plays one scripted act per connection, by the request's key: the
// pick code of a pick-code request, else its path (a proxy's request, whose target is a whole
// address, has the same key). It counts the requests and keeps each one's head.
class HostilePeer : public QObject {
    Q_OBJECT

public:
    HostilePeer();

    quint16 port() const { return m_server.serverPort(); }
    // Requests for `key` get `acts` one after another, the last one again for every later request.
    // The hops of a redirect are requests for the key too, and take no act of their own.
    void play(const QString& key, const QList<peer::Act>& acts) { m_scripts.insert(key, acts); }
    // Forgets the scripts, counts and heads, and ends every connection still open.
    void reset();

    int requests() const { return static_cast<int>(m_heads.size()); }
    int requests(const QString& key) const { return m_counts.value(key); }
    // The request line and header lines of each request, in order.
    const QList<QByteArray>& heads() const { return m_heads; }

signals:
    void requested(const QString& key);
    // The whole reply to a request for `key` has been handed to the connection.
    void served(const QString& key);

private:
    void accepted();
    void received(QTcpSocket* socket, const QByteArray& head);
    peer::Act actFor(const QString& key, bool hop);

    QTcpServer m_server;
    QHash<QString, QList<peer::Act>> m_scripts;
    // The act each key's last request of the client's own took, which its redirects' hops go on with.
    QHash<QString, peer::Act> m_playing;
    QHash<QString, int> m_counts;
    QList<QByteArray> m_heads;
    QList<QPointer<QTcpSocket>> m_open;
};
