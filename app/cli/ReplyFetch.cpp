#include "app/cli/ReplyFetch.h"

#include "app/cli/NetworkOutcome.h"
#include "platform/web/EngineRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace app {

namespace {

using platform::LoadOutcome;

constexpr qint64 ReadAheadBytes = 256 * 1024;

QNetworkRequest engineRequest(const QUrl& address)
{
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, platform::EngineUserAgent);
    request.setRawHeader("Accept", platform::EngineAccept);
    request.setRawHeader("Accept-Language", platform::AcceptLanguage());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(platform::EngineMaxRedirects);
    return request;
}

// Retry-After as a number of seconds; its other form, a date, is not waited for.
std::optional<int> retryAfterOf(const QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 429 && status != 503)
        return std::nullopt;
    bool ok = false;
    const int seconds = reply.rawHeader("Retry-After").trimmed().toInt(&ok);
    return ok && seconds >= 0 ? std::optional<int>(seconds) : std::nullopt;
}

std::optional<LoadOutcome> outcomeOf(const QNetworkReply& reply)
{
    return networkOutcome(reply.error(), reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

} // namespace

ReplyFetch::ReplyFetch(QNetworkAccessManager& network, const QUrl& address, qint64 maxBytes)
    : m_reply(network.get(engineRequest(address)))
    , m_maxBytes(maxBytes)
{
    // Else Qt's network thread reads ahead of this one without bound, and past the cap.
    m_reply->setReadBufferSize(ReadAheadBytes);
    // Qt goes on to http and https only, as the engine does; from https to http too, once allowed.
    connect(m_reply, &QNetworkReply::redirected, m_reply, &QNetworkReply::redirectAllowed);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ReplyFetch::headArrived);
    connect(m_reply, &QNetworkReply::readyRead, this, &ReplyFetch::received);
    connect(m_reply, &QNetworkReply::finished, this, &ReplyFetch::ended);
}

ReplyFetch::~ReplyFetch()
{
    abort();
}

void ReplyFetch::abort()
{
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
}

// A body announced past the cap is not waited for.
void ReplyFetch::headArrived()
{
    if (m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_maxBytes)
        endTooLarge();
}

void ReplyFetch::received()
{
    m_body += m_reply->readAll();
    if (m_body.size() > m_maxBytes)
        endTooLarge();
}

void ReplyFetch::ended()
{
    m_body += m_reply->readAll();
    FetchedReply fetched{outcomeOf(*m_reply)};
    fetched.retryAfterSeconds = retryAfterOf(*m_reply);
    if (fetched.outcome && fetched.outcome->status == LoadOutcome::Status::Succeeded) {
        fetched.body = std::move(m_body);
        fetched.contentType = m_reply->rawHeader("Content-Type");
    }
    abort();
    emit finished(fetched);
}

void ReplyFetch::endTooLarge()
{
    abort();
    m_body.clear();
    emit finished({LoadOutcome{LoadOutcome::Status::TooLarge, LoadOutcome::ErrorDomain::None, 0}});
}

} // namespace app
