#include "tests/support/Aria2StandIn.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// How far an answer that is sent as the client reads it runs ahead of the client.
constexpr qint64 Ahead = 256 * 1024;
constexpr qint64 HugeGidBytes = 50 * 1000 * 1000;
constexpr qsizetype MaxHead = 64 * 1024;

QByteArray statusLine(int status)
{
    switch (status) {
    case 200:
        return "HTTP/1.1 200 OK\r\n";
    case 307:
        return "HTTP/1.1 307 Temporary Redirect\r\n";
    case 400:
        return "HTTP/1.1 400 Bad Request\r\n";
    default:
        return "HTTP/1.1 500 Internal Server Error\r\n";
    }
}

// A whole answer, after which the connection closes.
QByteArray whole(int status, const QByteArray& body, const QByteArray& headers = {})
{
    return statusLine(status) +
           "Content-Type: application/json-rpc\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

QByteArray rpcAnswer(const QJsonValue& id, const QString& member, const QJsonValue& value)
{
    const QJsonObject answer{{"id", id}, {"jsonrpc", "2.0"}, {member, value}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// `start`, then `fill` bytes of 'a' (without end for -1), then `end`, each piece once the client
// has taken the one before, so that the stand-in's memory stays flat.
void stream(QTcpSocket* socket, const QByteArray& start, qint64 fill, const QByteArray& end)
{
    socket->write(start);
    const QByteArray piece(64 * 1024, 'a');
    auto left = std::make_shared<qint64>(fill);
    const auto more = [socket, piece, left, end] {
        while (socket->bytesToWrite() < Ahead && *left != 0) {
            const qint64 next = *left < 0 ? piece.size() : std::min<qint64>(*left, piece.size());
            socket->write(piece.constData(), next);
            if (*left > 0)
                *left -= next;
            if (*left == 0) {
                socket->write(end);
                socket->disconnectFromHost();
            }
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

void drip(QTcpSocket* socket, const QByteArray& answer, int intervalMs)
{
    socket->write(statusLine(200) + "Content-Type: application/json-rpc\r\nConnection: close\r\n\r\n");
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, answer, sent = qsizetype(0)]() mutable {
        socket->write(answer.mid(sent++, 1));
        if (sent == answer.size())
            socket->disconnectFromHost();
    });
    timer->start(intervalMs);
}

} // namespace

Aria2StandIn::Aria2StandIn(Aria2Fault fault, int dripIntervalMs)
    : m_fault(fault)
    , m_dripIntervalMs(dripIntervalMs)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    m_elsewhere.listen(QHostAddress::LocalHost, 0);
    accept(m_server, false);
    accept(m_elsewhere, true);
}

QString Aria2StandIn::rpcAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/jsonrpc").arg(m_server.serverPort());
}

// A call is whole once its head and the body its Content-Length announces have come.
void Aria2StandIn::accept(QTcpServer& server, bool redirected)
{
    connect(&server, &QTcpServer::newConnection, this, [this, &server, redirected] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received, redirected] {
                *received += socket->readAll();
                const qsizetype headEnd = received->indexOf("\r\n\r\n");
                if (headEnd < 0) {
                    if (received->size() > MaxHead)
                        socket->abort();
                    return;
                }
                const QByteArray head = received->left(headEnd).toLower();
                const qsizetype length = head.indexOf("content-length:");
                const qsizetype bodyBytes =
                    length < 0 ? 0
                               : head.mid(length + 15, head.indexOf("\r\n", length) - length - 15)
                                     .trimmed()
                                     .toLongLong();
                if (received->size() < headEnd + 4 + bodyBytes)
                    return;
                socket->disconnect(this);
                answer(socket, received->mid(headEnd + 4, bodyBytes), redirected);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void Aria2StandIn::answer(QTcpSocket* socket, const QByteArray& call, bool redirected)
{
    m_lastCall = call;
    ++(redirected ? m_redirectedRequests : m_requests);
    emit requested();
    const QJsonValue id = QJsonDocument::fromJson(call).object().value("id");
    const QByteArray gid = rpcAnswer(id, "result", Gid);
    if (redirected) {
        socket->write(whole(200, gid));
        socket->disconnectFromHost();
        return;
    }
    switch (m_fault) {
    case Aria2Fault::Gid:
        socket->write(whole(200, gid));
        break;
    case Aria2Fault::RpcError:
        socket->write(
            whole(400, rpcAnswer(id, "error", QJsonObject{{"code", 1}, {"message", "Unauthorized"}})));
        break;
    case Aria2Fault::EndlessBody:
        stream(socket,
               statusLine(200) + "Content-Type: application/json-rpc\r\nConnection: close\r\n\r\n" +
                   rpcAnswer(id, "result", QString()).chopped(2),
               -1, {});
        return;
    case Aria2Fault::Drip:
        drip(socket, gid, m_dripIntervalMs);
        return;
    case Aria2Fault::Http500:
        socket->write(statusLine(500) +
                      "Content-Type: text/plain\r\nContent-Length: 21\r\nConnection: close\r\n\r\n"
                      "Internal Server Error");
        break;
    case Aria2Fault::Redirect307:
        socket->write(whole(307, {},
                            "Location: http://127.0.0.1:" + QByteArray::number(m_elsewhere.serverPort()) +
                                "/jsonrpc\r\n"));
        break;
    case Aria2Fault::EscGid:
        socket->write(
            whole(200, rpcAnswer(id, "result", QStringLiteral("\x1b[2J\x1b[31m2089b05e\ncca3d829\x1b[0m"))));
        break;
    case Aria2Fault::HugeGid: {
        const QByteArray start = rpcAnswer(id, "result", QString()).chopped(2);
        const QByteArray end = "\"}";
        stream(socket,
               statusLine(200) + "Content-Type: application/json-rpc\r\nContent-Length: " +
                   QByteArray::number(start.size() + HugeGidBytes + end.size()) +
                   "\r\nConnection: close\r\n\r\n" + start,
               HugeGidBytes, end);
        return;
    }
    case Aria2Fault::OtherId:
        socket->write(whole(200, rpcAnswer("another-call", "result", Gid)));
        break;
    case Aria2Fault::Silent:
        return;
    }
    socket->disconnectFromHost();
}
