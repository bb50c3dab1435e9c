#include "tests/support/AuthProxy.h"

#include <QTcpSocket>
#include <QUrl>

namespace {

const QByteArray Refusal = "HTTP/1.1 407 Proxy Authentication Required\r\n"
                           "Proxy-Authenticate: Basic realm=\"norvo-test\"\r\n"
                           "Content-Length: 0\r\nConnection: close\r\n\r\n";

// The head as the server sees it: the path alone, no proxy headers, the connection closed after.
QByteArray forwarded(const QByteArray& head)
{
    QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.takeFirst().trimmed().split(' ');
    const QUrl target(QString::fromLatin1(request.value(1)));
    QByteArray out = request.value(0) + ' ' + target.path(QUrl::FullyEncoded).toLatin1();
    if (target.hasQuery())
        out += '?' + target.query(QUrl::FullyEncoded).toLatin1();
    out += " HTTP/1.1\r\n";
    for (const QByteArray& line : lines) {
        const QByteArray header = line.trimmed();
        const QByteArray name = header.left(header.indexOf(':')).toLower();
        if (header.isEmpty() || name.startsWith("proxy-") || name == "connection" || name == "keep-alive")
            continue;
        out += header + "\r\n";
    }
    return out + "Connection: close\r\n\r\n";
}

} // namespace

AuthProxy::AuthProxy(QByteArray user, QByteArray password, quint16 serverPort, quint16 port)
    : m_credentials("Basic " + (user + ':' + password).toBase64())
    , m_serverPort(serverPort)
{
    m_server.listen(QHostAddress::LocalHost, port);
    connect(&m_server, &QTcpServer::newConnection, this, &AuthProxy::accepted);
}

QString AuthProxy::address(const QByteArray& user, const QByteArray& password) const
{
    QUrl url(QStringLiteral("http://127.0.0.1"));
    url.setPort(port());
    url.setUserName(QString::fromLatin1(user));
    url.setPassword(QString::fromLatin1(password));
    return url.toString();
}

void AuthProxy::accepted()
{
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QObject::destroyed, this, [this, client] { m_heads.remove(client); });
        connect(client, &QTcpSocket::readyRead, this, [this, client] {
            QByteArray& head = m_heads[client];
            head += client->readAll();
            if (head.contains("\r\n\r\n"))
                answer(client, QByteArray(head));
        });
    }
}

void AuthProxy::answer(QTcpSocket* client, const QByteArray& head)
{
    disconnect(client, &QTcpSocket::readyRead, this, nullptr);
    ++m_requests;
    bool authorized = false;
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray header = line.trimmed();
        if (header.toLower().startsWith("proxy-authorization:"))
            authorized = header.mid(header.indexOf(':') + 1).trimmed() == m_credentials;
    }
    if (!authorized) {
        client->write(Refusal);
        client->disconnectFromHost();
        return;
    }
    ++m_passed;
    auto* server = new QTcpSocket(client);
    connect(server, &QTcpSocket::connected, server,
            [server, request = forwarded(head)] { server->write(request); });
    connect(server, &QTcpSocket::readyRead, client, [server, client] { client->write(server->readAll()); });
    connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    server->connectToHost(QHostAddress::LocalHost, m_serverPort);
}
