#pragma once

#include "app/lookup/Settings.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

namespace app {

// aria2's answers are well under a KiB; a longer one is no answer of aria2's.
constexpr qsizetype MaxAria2AnswerBytes = 1024 * 1024;

// One download for aria2: the addresses of one reply, mirrors of one file, and the name to save it
// under when the reply gave one.
struct Aria2Download {
    QStringList mirrors;
    std::optional<QString> name;
};

// What came back for one call: Qt's error and its text, the HTTP status (0 when no HTTP answer
// came), the answer's body as far as it was read (past MaxAria2AnswerBytes when it was longer),
// and whether the send's own time limit ended it.
struct Aria2Answer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText = {};
    int httpStatus = 0;
    QByteArray body = {};
    bool timedOut = false;
};

// How a send ended: aria2 took it as the download `detail` (its GID, 16 hex digits); could not be
// reached (`detail` says why); did not answer in time; answered with the HTTP error `httpStatus`;
// refused it with its own error (`detail` is its message, "Unauthorized" for a wrong secret); or
// gave an answer that cannot be read as one to this call. `detail` is printable, one line.
struct Aria2Outcome {
    enum class Kind { Sent, Unreachable, NoAnswer, HttpError, Refused, Unreadable };
    Kind kind = Kind::Unreadable;
    QString detail = {};
    int httpStatus = 0;
};

// The JSON-RPC call aria2.addUri for `download` with the id `callId`: the secret as aria2's token
// first when there is one, then the mirrors, then {"out": NAME} when the name is safe to save under.
QByteArray addUriRequest(const Aria2Download& download, const QString& secret, const QString& callId);
// What aria2's answer to the call `callId` says.
Aria2Outcome aria2OutcomeOf(const Aria2Answer& answer, const QString& callId);
// "已发送到aria2（任务 GID）", "无法连接aria2：REASON", "aria2没有响应", "aria2返回错误（HTTP N）",
// "aria2拒绝了请求：MESSAGE" or "无法读取aria2的回复".
QString aria2Message(const Aria2Outcome& outcome);

// Sends downloads to the settings' aria2 over JSON-RPC, one call each with an id of its own, and
// reports each once: within the settings' time limit, with at most MaxAria2AnswerBytes of its
// answer read and no redirect followed, since aria2 never redirects and the token must go nowhere
// else.
class Aria2Sender : public QObject {
    Q_OBJECT

public:
    Aria2Sender(QNetworkAccessManager& network, const Settings& settings, QObject* parent = nullptr);

    void send(const Aria2Download& download);

signals:
    void sent(const app::Aria2Outcome& outcome);

private:
    QNetworkAccessManager& m_network;
    const QUrl m_rpc;
    const QString m_secret;
    const int m_timeoutMs;
};

} // namespace app
