#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// An HTTP proxy on 127.0.0.1 that asks for Basic authentication: a request without the right
// Proxy-Authorization gets 407; one with it goes to the one server it stands before, whatever host
// it names, so that a host under .example is reached with no name look-up. Plain HTTP only, one
// request a connection.
class AuthProxy : public QObject {
    Q_OBJECT

public:
    // On `port`, or a free one for 0.
    AuthProxy(QByteArray user, QByteArray password, quint16 serverPort, quint16 port = 0);

    quint16 port() const { return m_server.serverPort(); }
    // "http://USER:PASSWORD@127.0.0.1:PORT" for the given credentials.
    QString address(const QByteArray& user, const QByteArray& password) const;
    // Requests it got, and of them those it let through.
    int requests() const { return m_requests; }
    int passed() const { return m_passed; }

private:
    void accepted();
    void answer(QTcpSocket* client, const QByteArray& head);

    const QByteArray m_credentials;
    const quint16 m_serverPort;
    // What each client has sent so far, until its head is whole; it outlives the server, whose
    // clients tell of their end as the server goes.
    QHash<QTcpSocket*, QByteArray> m_heads;
    QTcpServer m_server;
    int m_requests = 0;
    int m_passed = 0;
};
