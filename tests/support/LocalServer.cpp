#include "tests/support/LocalServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <utility>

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
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LocalServer::LocalServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    m_port = m_server.serverPort();
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto head = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                *head += socket->readAll();
                if (!head->contains("\r\n\r\n"))
                    return;
                const QByteArray request = std::exchange(*head, {});
                serve(socket, request);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalServer::url(const QByteArray& target) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QString::fromUtf8(target));
}

void LocalServer::serve(QTcpSocket* socket, const QByteArray& request)
{
    const QByteArray target = request.split(' ').value(1);
    m_requested.append(target);
    m_heads.append(request.left(request.indexOf("\r\n\r\n")));
    QList<Reply>& replies = m_replies[target];
    if (replies.isEmpty())
        replies = {Reply{404, "text/html", "<html><body>no such page</body></html>"}};
    const Reply reply = replies.size() > 1 ? replies.takeFirst() : replies.first();
    if (reply.delayMs == 0)
        send(socket, reply);
    else
        QTimer::singleShot(reply.delayMs, socket, [socket, reply] { send(socket, reply); });
}

void LocalServer::send(QTcpSocket* socket, const Reply& reply)
{
    if (reply.status == NotHttp) {
        socket->write(reply.body);
        socket->disconnectFromHost();
        return;
    }
    QByteArray message =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonFor(reply.status) + "\r\n";
    message += "Content-Type: " + reply.contentType + "\r\n" + reply.extraHeaders;
    const qsizetype announced = reply.body.size() + (reply.ending == Ending::Cut ? 100 : 0);
    if (reply.ending != Ending::Held && reply.ending != Ending::Endless)
        message += "Content-Length: " + QByteArray::number(announced) + "\r\nConnection: close\r\n";
    message += "\r\n" + reply.body;
    socket->write(message);
    switch (reply.ending) {
    case Ending::Complete:
        socket->disconnectFromHost();
        break;
    case Ending::Held:
        break;
    case Ending::Endless:
        // A little ahead of the client at a time, so that the server's memory stays flat.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, body = reply.body] {
            if (socket->bytesToWrite() < body.size())
                socket->write(body);
        });
        break;
    case Ending::Cut:
        socket->flush();
        socket->abort();
        break;
    }
}
