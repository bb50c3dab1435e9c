#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 with fixed replies by request target; anything else is a 404.
// A held reply sends its head and body, then keeps the connection open: the load never ends.
class LocalServer : public QObject {
    Q_OBJECT

public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QByteArray extraHeaders = {};
        bool held = false;
    };

    LocalServer();

    void setReply(const QByteArray& target, const Reply& reply) { m_replies.insert(target, reply); }
    QString url(const QByteArray& target) const;
    const QList<QByteArray>& requested() const { return m_requested; }

private:
    void serve(QTcpSocket* socket, const QByteArray& target);

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_replies;
    QList<QByteArray> m_requested;
};
