#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 with fixed replies by request target; anything else is a 404.
class LocalServer : public QObject {
    Q_OBJECT

public:
    enum class Ending {
        Complete, // the whole body, then the connection closes
        Held,     // head and body sent, then the connection stays open: the load never ends
        Cut,      // a longer body announced, this one sent, then the connection is reset
        Endless,  // no length announced, then the body again and again until the client goes
    };

    // A reply of this status is its body alone, with no HTTP head: a server that speaks another protocol.
    static constexpr int NotHttp = 0;

    struct Reply {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QByteArray extraHeaders = {};
        Ending ending = Ending::Complete;
        // The reply starts after this long.
        int delayMs = 0;
    };

    LocalServer();

    // Closed, a connection to its port is refused; opened again, it listens on the same port.
    void close() { m_server.close(); }
    bool reopen() { return m_server.listen(QHostAddress::LocalHost, m_port); }

    void setReply(const QByteArray& target, const Reply& reply) { setReplies(target, {reply}); }
    // One after another, the last one for every request after it.
    void setReplies(const QByteArray& target, const QList<Reply>& replies)
    {
        m_replies.insert(target, replies);
    }
    QString url(const QByteArray& target) const;
    quint16 port() const { return m_port; }
    const QList<QByteArray>& requested() const { return m_requested; }
    // The request line and header lines of each request, in the same order.
    const QList<QByteArray>& heads() const { return m_heads; }

private:
    void serve(QTcpSocket* socket, const QByteArray& request);
    static void send(QTcpSocket* socket, const Reply& reply);

    QTcpServer m_server;
    quint16 m_port = 0;
    QHash<QByteArray, QList<Reply>> m_replies;
    QList<QByteArray> m_requested;
    QList<QByteArray> m_heads;
};
