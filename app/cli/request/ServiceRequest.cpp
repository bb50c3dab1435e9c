#include "app/cli/request/ServiceRequest.h"

#include "app/cli/request/EngineClient.h"
#include "app/lookup/JsonReply.h"
#include "app/lookup/Messages.h"
#include "platform/web/BodyText.h"

#include <utility>

namespace app {

using platform::bodyText;
using platform::HtmlDocument;
using platform::shownAsItIs;

ServiceRequest::ServiceRequest(const Settings& settings, EngineClient& engine, QNetworkCookieJar& cookies,
                               QString address, QDeadlineTimer timeLimit, WaitAsked waitAsked)
    : m_maxReplyBytes(settings.maxReplyBytes)
    , m_engine(engine)
    , m_cookies(cookies)
    , m_address(std::move(address))
    , m_timeLimit(timeLimit)
    , m_waitAsked(std::move(waitAsked))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ServiceRequest::fetch);
    connect(&m_engine, &EngineClient::answered, this, &ServiceRequest::answered);
    // Its end comes from the event loop, not from inside its making.
    if (const auto refused = refusedRequest(m_address)) {
        QTimer::singleShot(0, this, [this, end = LookupEnd{*refused}] { this->end(end); });
        return;
    }
    fetch();
}

ServiceRequest::~ServiceRequest()
{
    if (m_engineTask)
        m_engine.stop(*m_engineTask);
}

LookupEnd ServiceRequest::expired()
{
    if (!m_engineTask)
        return LookupRequest::expired();
    m_engine.notAnswered(*std::exchange(m_engineTask, std::nullopt));
    return {{LookupOutcome::Unreadable, messages::Unreadable}};
}

void ServiceRequest::fetch()
{
    m_fetch = std::make_unique<platform::http::HttpFetch>(QUrl(m_address), m_maxReplyBytes, &m_cookies);
    connect(m_fetch.get(), &platform::http::HttpFetch::finished, this, &ServiceRequest::fetched);
    m_fetch->start();
}

// Once a request, and only when the answer can still come within the time limit; or not at all,
// when the wait is its caller's.
bool ServiceRequest::waitedOut(std::chrono::milliseconds wait)
{
    if (m_waitAsked) {
        m_waitAsked(wait);
        return false;
    }
    if (m_retried || wait.count() >= m_timeLimit.remainingTime())
        return false;
    m_retried = true;
    m_retry.start(wait);
    return true;
}

void ServiceRequest::fetched(const platform::http::FetchedReply& reply)
{
    m_fetch.release()->deleteLater(); // it is still reporting
    if (reply.retryAfter && waitedOut(*reply.retryAfter))
        return;
    if (!reply.outcome) {
        // What such a reply comes to, only the engine can tell.
        m_engineTask = m_engine.navigate(m_address, m_maxReplyBytes);
        return;
    }
    if (reply.outcome->status != platform::LoadOutcome::Status::Succeeded) {
        end(platform::Completion{*reply.outcome, HtmlDocument()});
        return;
    }
    const std::optional<QString> text = bodyText(reply.body, reply.contentType);
    if (text && shownAsItIs(reply.contentType) && isJsonDocument(*text)) {
        end(platform::Completion{*reply.outcome, HtmlDocument(*text)});
        return;
    }
    m_fetchedLoad = reply.outcome;
    m_engineTask = m_engine.read(m_address, reply.body, reply.contentType, m_maxReplyBytes);
}

void ServiceRequest::answered(quint32 task, const platform::Completion& completion)
{
    if (task != m_engineTask)
        return;
    m_engineTask.reset();
    if (!m_fetchedLoad) {
        end(completion);
        return;
    }
    // The service's answer is the one that came; what the engine made of it is the result.
    const bool read = completion.outcome.status == platform::LoadOutcome::Status::Succeeded;
    end(LookupEnd{resultOf(read ? platform::Completion{*m_fetchedLoad, completion.document} : completion),
                  *m_fetchedLoad});
}

} // namespace app
