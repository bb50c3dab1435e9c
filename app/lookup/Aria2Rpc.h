#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

namespace app {

// One download for aria2: the addresses of one reply, mirrors of one file, and the name to save it
// under when the reply gave one.
struct Aria2Download {
    QStringList mirrors;
    std::optional<QString> name;
};

// How a send ended: aria2 took it as the download `detail` (its GID), could not be reached
// (`detail` says why), or answered with an error (`detail` is its message, "Unauthorized" for a
// wrong secret).
struct Aria2Outcome {
    enum class Kind { Sent, Unreachable, Refused };
    Kind kind = Kind::Unreachable;
    QString detail;
};

// The JSON-RPC call aria2.addUri for `download`: the secret as aria2's token first when there is
// one, then the mirrors, then {"out": NAME} when the name is safe to save under.
QByteArray addUriRequest(const Aria2Download& download, const QString& secret);
// What aria2's answer says: a GID, or its error.
Aria2Outcome aria2OutcomeOf(QNetworkReply::NetworkError error, const QString& errorText,
                            const QByteArray& body);
// "已发送到aria2（任务 GID）", "无法连接aria2：REASON" or "aria2拒绝了请求：REASON".
QString aria2Message(const Aria2Outcome& outcome);

// Sends downloads to an aria2 over JSON-RPC, one call each; reports each once.
class Aria2Sender : public QObject {
    Q_OBJECT

public:
    Aria2Sender(QNetworkAccessManager& network, QUrl rpc, QString secret, QObject* parent = nullptr);

    void send(const Aria2Download& download);

signals:
    void sent(const app::Aria2Outcome& outcome);

private:
    QNetworkAccessManager& m_network;
    const QUrl m_rpc;
    const QString m_secret;
};

} // namespace app
