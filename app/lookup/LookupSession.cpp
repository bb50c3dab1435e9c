#include "app/lookup/LookupSession.h"

#include <utility>

namespace app {

LookupEnd LookupRequest::expired()
{
    return {timedOut()};
}

void LookupRequest::end(const platform::Completion& completion)
{
    end({resultOf(completion), completion.outcome});
}

void LookupRequest::end(const LookupEnd& end)
{
    // The flag is set before the signal, so a repeated end is dropped even from within a slot.
    if (!std::exchange(m_ended, true))
        emit ended(end);
}

LookupSession::LookupSession(int timeLimitMs, Requester requester)
    : m_timeLimitMs(timeLimitMs)
    , m_requester(std::move(requester))
{
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, &LookupSession::timeLimitReached);
}

LookupSession::~LookupSession() = default;

void LookupSession::start(const QString& address)
{
    // Before the new request is made: destroying a BrowserRequest stops the browser that both
    // share.
    m_request.reset();
    m_timeLimit.start(m_timeLimitMs);
    m_request = m_requester(address, QDeadlineTimer(m_timeLimitMs));
    m_request->setParent(this);
    connect(m_request.get(), &LookupRequest::ended, this, &LookupSession::finish);
}

// The request is still telling its end: it goes once it has, or with the session.
void LookupSession::finish(const LookupEnd& end)
{
    m_timeLimit.stop();
    // Released before the signal, so a slot sees running() false and may start the next lookup.
    m_request.release()->deleteLater();
    emit ended(end);
}

// The request's own word on it is the end, whatever it tells meanwhile; it is gone before that end is
// told, so that a lookup started from it meets nothing of this one.
void LookupSession::timeLimitReached()
{
    std::unique_ptr<LookupRequest> request = std::move(m_request);
    request->disconnect(this);
    const LookupEnd end = request->expired();
    request.reset();
    emit ended(end);
}

} // namespace app
