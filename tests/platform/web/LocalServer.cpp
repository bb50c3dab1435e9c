/*
 * Answers HTTP requests on the loopback address from a table of replies by target and logs the
 * targets in the order served. The constructor gathers a connection's bytes until the blank line
 * that ends a request head; serve then looks up the target, writes the reply and, unless it is
 * held, closes the connection.
 */
#include "LocalServer.h"

#include <QTcpSocket>

#include <memory>

namespace {

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

LocalServer::LocalServer()
{
    // Port 0 lets the system choose a free port, which url() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Each connection has its own buffer, since a head may come in several pieces.
            auto head = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                *head += socket->readAll();
                if (!head->contains("\r\n\r\n"))
                    return;
                // "GET /a HTTP/1.1" split at its spaces gives "/a" at index 1; value() gives an
                // empty target if there is none.
                const QByteArray target = head->split(' ').value(1);
                head->clear();
                serve(socket, target);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalServer::url(const QByteArray& target) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QString::fromUtf8(target));
}

void LocalServer::serve(QTcpSocket* socket, const QByteArray& target)
{
    m_requested.append(target);
    const Reply reply =
        m_replies.value(target, Reply{404, "text/html", "<html><body>no such page</body></html>"});
    QByteArray message =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonFor(reply.status) + "\r\n";
    message += "Content-Type: " + reply.contentType + "\r\n" + reply.extraHeaders;
    // Without a length or a close the client cannot tell that the body has ended.
    if (!reply.held)
        message += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
    message += "\r\n" + reply.body;
    socket->write(message);
    if (!reply.held)
        socket->disconnectFromHost();
}
