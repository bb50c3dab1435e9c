/*
 * Hands a download to aria2 as a JSON-RPC call over HTTP and tells how that went.
 * Aria2Sender::send() posts what addUriRequest() builds; when the reply finishes, aria2OutcomeOf()
 * sorts it into sent, refused or unreachable, and the `sent` signal carries that on.
 * aria2Message() puts an outcome into words for the user.
 */
#include "app/lookup/Aria2Rpc.h"

#include "app/lookup/FileName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace app {

namespace {

// aria2 answers a call by the id it was asked with; one call at a time needs no other.
const QString CallId = QStringLiteral("norvohelper-mini");
// A send waits no longer than a lookup of the service would.
constexpr int SendTimeoutMs = 30000;

} // namespace

QByteArray addUriRequest(const Aria2Download& download, const QString& secret)
{
    // aria2 reads these by position: the token if there is one, the addresses, then the options.
    // The mirrors are one array because they are sources of a single download.
    QJsonArray params;
    if (!secret.isEmpty())
        params.append(QStringLiteral("token:") + secret);
    params.append(QJsonArray::fromStringList(download.mirrors));
    // Without a name, or with one that safeFileName() turns down, no "out" is sent and aria2 names
    // the file itself.
    if (const auto name = download.name ? safeFileName(*download.name) : std::nullopt)
        params.append(QJsonObject{{QStringLiteral("out"), *name}});
    const QJsonObject call{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                           {QStringLiteral("id"), CallId},
                           {QStringLiteral("method"), QStringLiteral("aria2.addUri")},
                           {QStringLiteral("params"), params}};
    return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

// aria2 answers an error with an HTTP error status and its error in the body: the body tells.
Aria2Outcome aria2OutcomeOf(QNetworkReply::NetworkError error, const QString& errorText,
                            const QByteArray& body)
{
    // A body that is not JSON gives an empty object, so both lookups below miss and the network
    // error decides.
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QJsonValue result = answer.value(QStringLiteral("result"));
    if (result.isString() && !result.toString().isEmpty())
        return {Aria2Outcome::Kind::Sent, result.toString()};
    const QJsonValue failure = answer.value(QStringLiteral("error"));
    // Tested before the network error: a 400 status whose body holds an error with the message
    // "Unauthorized" is Refused with that text, although Qt reports a failed request too.
    if (failure.isObject())
        return {Aria2Outcome::Kind::Refused, failure.toObject().value(QStringLiteral("message")).toString()};
    if (error != QNetworkReply::NoError)
        return {Aria2Outcome::Kind::Unreachable, errorText};
    // The request went through, but the answer has neither a usable result nor an error object.
    return {Aria2Outcome::Kind::Refused, QStringLiteral("no download in its answer")};
}

QString aria2Message(const Aria2Outcome& outcome)
{
    switch (outcome.kind) {
    case Aria2Outcome::Kind::Sent:
        return QStringLiteral("已发送到aria2（任务 %1）").arg(outcome.detail);
    case Aria2Outcome::Kind::Unreachable:
        return QStringLiteral("无法连接aria2：%1").arg(outcome.detail);
    case Aria2Outcome::Kind::Refused:
        // Leaves the switch for the return below, so that each path returns a text.
        break;
    }
    return QStringLiteral("aria2拒绝了请求：%1").arg(outcome.detail);
}

// The network manager is kept by reference and must outlive the sender.
Aria2Sender::Aria2Sender(QNetworkAccessManager& network, QUrl rpc, QString secret, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_rpc(std::move(rpc))
    , m_secret(std::move(secret))
{
}

void Aria2Sender::send(const Aria2Download& download)
{
    QNetworkRequest request(m_rpc);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A timeout aborts the reply, which still emits finished(); with no body, it comes out as
    // Unreachable.
    request.setTransferTimeout(SendTimeoutMs);
    QNetworkReply* reply = m_network.post(request, addUriRequest(download, m_secret));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Deletion waits for the event loop, so the reply can still be read on the next line. The
        // outcome does not name its download: a caller that must match them sends one at a time.
        reply->deleteLater();
        emit sent(aria2OutcomeOf(reply->error(), reply->errorString(), reply->readAll()));
    });
}

} // namespace app
