#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// How the stand-in answers each call.
enum class Aria2Fault {
    Gid,         // aria2's own answer: the call's id and Aria2StandIn::Gid
    RpcError,    // aria2's own refusal: HTTP 400, a JSON-RPC error "Unauthorized"
    EndlessBody, // a 200 with no length, then a result that never ends
    Drip,        // a 200 with no length, then one byte of the Gid answer every dripIntervalMs
    Http500,     // HTTP 500 with a body that is not JSON-RPC
    Redirect307, // 307 to a port of its own that answers as Gid and counts the calls it gets
    EscGid,      // a "GID" holding ESC sequences and a line break
    HugeGid,     // a "GID" of 50 MB, sent as the client reads it
    OtherId,     // a well-formed answer carrying another call's id
    Silent,      // the call read, nothing ever sent
};
Q_DECLARE_METATYPE(Aria2Fault)

// A stand-in aria2 JSON-RPC on 127.0.0.1 that answers every POST as its fault says, counting the
// calls and keeping the last one's body. Each connection takes one call, then closes.
class Aria2StandIn : public QObject {
    Q_OBJECT

public:
    // The GID of a Gid answer.
    static inline const QString Gid = QStringLiteral("2089b05ecca3d829");

    explicit Aria2StandIn(Aria2Fault fault, int dripIntervalMs = 500);

    // http://127.0.0.1:PORT/jsonrpc
    QString rpcAddress() const;
    // The calls that reached the address itself, and the ones a 307 sent to its other port.
    int requests() const { return m_requests; }
    int redirectedRequests() const { return m_redirectedRequests; }
    // The body of the last call, as it came.
    const QByteArray& lastCall() const { return m_lastCall; }

signals:
    // A whole call has come, to either port.
    void requested();

private:
    void accept(QTcpServer& server, bool redirected);
    void answer(QTcpSocket* socket, const QByteArray& call, bool redirected);

    const Aria2Fault m_fault;
    const int m_dripIntervalMs;
    QTcpServer m_server;
    QTcpServer m_elsewhere;
    int m_requests = 0;
    int m_redirectedRequests = 0;
    QByteArray m_lastCall;
};
