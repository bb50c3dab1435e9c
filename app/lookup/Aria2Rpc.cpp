#include "app/lookup/Aria2Rpc.h"

#include "app/lookup/FileName.h"
#include "app/lookup/PrintableText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <utility>

namespace app {

namespace {

using Kind = Aria2Outcome::Kind;

// How far Qt reads ahead of the call's own reading of an answer.
constexpr qint64 ReadAheadBytes = 64 * 1024;

// Random, so that no answer to another call, this program's or an earlier run's, passes for this one's.
QString newCallId()
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

bool isGid(const QString& text)
{
    static const QRegularExpression Gid(QStringLiteral("\\A[0-9a-fA-F]{16}\\z"));
    return Gid.match(text).hasMatch();
}

bool isSuccess(int httpStatus)
{
    return httpStatus >= 200 && httpStatus <= 299;
}

// One call in flight: its reply, its own time limit over the whole call (Qt's transfer timeout
// would let a byte every few seconds keep it going), and as much of the answer as may be read.
// It reports once, then goes.
class Aria2Call : public QObject {
public:
    using Done = std::function<void(const Aria2Outcome&)>;

    Aria2Call(QNetworkReply* reply, QString id, int timeoutMs, Done done, QObject* parent)
        : QObject(parent)
        , m_reply(reply)
        , m_id(std::move(id))
        , m_done(std::move(done))
    {
        m_reply->setReadBufferSize(ReadAheadBytes);
        connect(m_reply, &QNetworkReply::readyRead, this, &Aria2Call::readSome);
        connect(m_reply, &QNetworkReply::finished, this, &Aria2Call::finish);
        m_timeLimit.setSingleShot(true);
        // A coarse timer may end the call up to 5 % before its limit.
        m_timeLimit.setTimerType(Qt::PreciseTimer);
        connect(&m_timeLimit, &QTimer::timeout, this, [this] {
            m_timedOut = true;
            m_reply->abort();
        });
        m_timeLimit.start(timeoutMs);
    }

    // The reply stays the network's child, which must outlive it.
    ~Aria2Call() override
    {
        if (!m_reply)
            return;
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }

    Aria2Call(const Aria2Call&) = delete;
    Aria2Call& operator=(const Aria2Call&) = delete;

private:
    // One byte past the cap tells that the answer is longer.
    void take() { m_body += m_reply->read(MaxAria2AnswerBytes + 1 - m_body.size()); }

    void readSome()
    {
        take();
        if (m_body.size() > MaxAria2AnswerBytes)
            m_reply->abort();
    }

    void finish()
    {
        m_timeLimit.stop();
        m_reply->disconnect(this);
        if (m_reply->bytesAvailable() > 0 && m_body.size() <= MaxAria2AnswerBytes)
            take();
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const Aria2Answer answer{m_reply->error(), m_reply->errorString(), status.toInt(), m_body,
                                 m_timedOut};
        m_reply->deleteLater();
        m_reply.clear();
        deleteLater();
        // Whoever hears of it may end the sender, and this call with it.
        const Done done = m_done;
        done(aria2OutcomeOf(answer, m_id));
    }

    QPointer<QNetworkReply> m_reply;
    const QString m_id;
    const Done m_done;
    QTimer m_timeLimit;
    QByteArray m_body;
    bool m_timedOut = false;
};

} // namespace

QByteArray addUriRequest(const Aria2Download& download, const QString& secret, const QString& callId)
{
    QJsonArray params;
    if (!secret.isEmpty())
        params.append(QStringLiteral("token:") + secret);
    params.append(QJsonArray::fromStringList(download.mirrors));
    if (const auto name = download.name ? safeFileName(*download.name) : std::nullopt)
        params.append(QJsonObject{{QStringLiteral("out"), *name}});
    const QJsonObject call{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                           {QStringLiteral("id"), callId},
                           {QStringLiteral("method"), QStringLiteral("aria2.addUri")},
                           {QStringLiteral("params"), params}};
    return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

// aria2 answers its own errors with an HTTP error status and the error in the body: the body
// tells, once it is an answer to this call.
Aria2Outcome aria2OutcomeOf(const Aria2Answer& answer, const QString& callId)
{
    if (answer.timedOut)
        return {Kind::NoAnswer};
    if (answer.httpStatus == 0)
        return {Kind::Unreachable, printableLine(answer.errorText)};
    if (answer.body.size() > MaxAria2AnswerBytes)
        return {Kind::Unreadable};
    const QJsonObject rpc = QJsonDocument::fromJson(answer.body).object();
    const bool ours = rpc.value(QStringLiteral("id")) == QJsonValue(callId);
    if (rpc.contains(QStringLiteral("id")) && !ours)
        return {Kind::Unreadable};
    const QJsonValue failure = rpc.value(QStringLiteral("error"));
    if (ours && failure.isObject())
        return {Kind::Refused, printableLine(failure.toObject().value(QStringLiteral("message")).toString())};
    if (!isSuccess(answer.httpStatus))
        return {Kind::HttpError, {}, answer.httpStatus};
    const QString result = rpc.value(QStringLiteral("result")).toString();
    if (ours && isGid(result))
        return {Kind::Sent, result};
    return {Kind::Unreadable};
}

QString aria2Message(const Aria2Outcome& outcome)
{
    switch (outcome.kind) {
    case Kind::Sent:
        return QStringLiteral("已发送到aria2（任务 %1）").arg(outcome.detail);
    case Kind::Unreachable:
        return QStringLiteral("无法连接aria2：%1").arg(outcome.detail);
    case Kind::NoAnswer:
        return QStringLiteral("aria2没有响应");
    case Kind::HttpError:
        return QStringLiteral("aria2返回错误（HTTP %1）").arg(outcome.httpStatus);
    case Kind::Refused:
        return QStringLiteral("aria2拒绝了请求：%1").arg(outcome.detail);
    case Kind::Unreadable:
        break;
    }
    return QStringLiteral("无法读取aria2的回复");
}

Aria2Sender::Aria2Sender(QNetworkAccessManager& network, const Settings& settings, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_rpc(settings.aria2Rpc)
    , m_secret(settings.aria2Secret)
    , m_timeoutMs(settings.requestTimeoutMs)
{
}

void Aria2Sender::send(const Aria2Download& download)
{
    const QString callId = newCallId();
    QNetworkRequest request(m_rpc);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network.post(request, addUriRequest(download, m_secret, callId));
    // Owned by the sender while it runs: it goes with the sender, and goes by itself once done.
    new Aria2Call(
        reply, callId, m_timeoutMs, [this](const Aria2Outcome& outcome) { emit sent(outcome); }, this);
}

} // namespace app
