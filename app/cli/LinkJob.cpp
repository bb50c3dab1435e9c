#include "app/cli/LinkJob.h"

#include "app/cli/BodyText.h"
#include "app/cli/EngineClient.h"
#include "app/lookup/JsonReply.h"
#include "app/lookup/Lookup.h"

#include <QNetworkAccessManager>

#include <utility>

namespace app {

namespace {

using platform::HtmlDocument;

} // namespace

LinkJob::LinkJob(const Settings& settings, QNetworkAccessManager& network, EngineClient& engine, QString link,
                 LinkJobOptions options)
    : m_settings(settings)
    , m_network(network)
    , m_engine(engine)
    , m_link(std::move(link))
    , m_pickCode(pickCodeFromLink(m_link, settings.ShareLinkPrefix()))
    , m_address(requestAddress(settings, m_pickCode))
{
    m_trace.address = QString(m_address).replace(settings.ClientChecksum, QLatin1String("***"));
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, &LinkJob::timeLimitReached);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &LinkJob::fetch);
    connect(&m_engine, &EngineClient::answered, this, &LinkJob::answered);
    m_retriesLeft = options.retries;
    m_nextTry.setSingleShot(true);
    connect(&m_nextTry, &QTimer::timeout, this, &LinkJob::start);
    if (options.send) {
        m_sender = std::make_unique<Aria2Sender>(network, QUrl(settings.aria2Rpc), settings.aria2Secret);
        connect(m_sender.get(), &Aria2Sender::sent, this, [this](const Aria2Outcome& outcome) {
            m_sent = outcome;
            end();
        });
    }
}

LinkJob::~LinkJob() = default;

// Its end comes from the event loop, not from inside the start.
void LinkJob::start()
{
    m_clock.start();
    m_trace.ending.clear();
    m_loadOutcome.reset();
    if (const auto refused = refusedRequest(m_address)) {
        m_trace.ending = QStringLiteral("not sent");
        QTimer::singleShot(0, this, [this, result = *refused] { finish(result); });
        return;
    }
    m_timeLimit.start(m_settings.requestTimeoutMs);
    fetch();
}

void LinkJob::fetch()
{
    m_fetch = std::make_unique<ReplyFetch>(m_network, QUrl(m_address), m_settings.maxReplyBytes);
    connect(m_fetch.get(), &ReplyFetch::finished, this, &LinkJob::fetched);
}

// Once a link, and only when the answer can still come within the time limit.
bool LinkJob::waitedOut(const FetchedReply& reply)
{
    if (!reply.retryAfterSeconds || m_retried ||
        qint64{*reply.retryAfterSeconds} * 1000 >= m_timeLimit.remainingTime())
        return false;
    m_retried = true;
    m_retry.start(*reply.retryAfterSeconds * 1000);
    return true;
}

void LinkJob::fetched(const FetchedReply& reply)
{
    m_fetch.release()->deleteLater(); // it is still reporting
    if (waitedOut(reply))
        return;
    if (reply.outcome) {
        m_trace.ending = endingOf(*reply.outcome);
        m_loadOutcome = reply.outcome;
    }
    if (!reply.outcome) {
        // What such a reply comes to, only the engine can tell.
        m_engineTask = m_engine.navigate(m_address, m_settings.maxReplyBytes);
        return;
    }
    if (reply.outcome->status != platform::LoadOutcome::Status::Succeeded) {
        finish(resultOf({*reply.outcome, HtmlDocument()}));
        return;
    }
    const std::optional<QString> text = bodyText(reply.body, reply.contentType);
    if (text && shownAsItIs(reply.contentType) && isJsonDocument(*text)) {
        finish(resultOf({*reply.outcome, HtmlDocument(*text)}));
        return;
    }
    m_engineTask = m_engine.read(m_address, reply.body, reply.contentType, m_settings.maxReplyBytes);
}

void LinkJob::answered(quint32 task, const platform::Completion& completion)
{
    if (task != m_engineTask)
        return;
    m_engineTask.reset();
    m_trace.ending = endingOf(completion.outcome);
    m_loadOutcome = completion.outcome;
    finish(resultOf(completion));
}

void LinkJob::timeLimitReached()
{
    m_retry.stop();
    m_fetch.reset();
    if (m_engineTask)
        m_engine.stop(*std::exchange(m_engineTask, std::nullopt));
    m_trace.ending = QStringLiteral("time limit");
    finish(timedOut());
}

void LinkJob::finish(const LookupResult& result)
{
    m_timeLimit.stop();
    m_trace.milliseconds = m_clock.elapsed();
    m_traces << m_trace;
    if (triesAgain(result))
        return;
    m_result = result;
    if (m_sender && result.outcome == LookupOutcome::Ok) {
        m_sender->send({result.addresses, result.fileName});
        return;
    }
    end();
}

// Only faults of the service's or the way to it; never an answer it gave, nor a reply too large.
bool LinkJob::triesAgain(const LookupResult& result)
{
    const bool serverError = result.outcome == LookupOutcome::HttpError && m_loadOutcome &&
                             m_loadOutcome->domain == platform::LoadOutcome::ErrorDomain::HttpStatusCode &&
                             m_loadOutcome->code >= 500 && m_loadOutcome->code <= 599;
    const bool passing = result.outcome == LookupOutcome::Unreachable ||
                         result.outcome == LookupOutcome::Timeout || serverError;
    if (!passing || m_retriesLeft == 0)
        return false;
    const int tried = static_cast<int>(m_traces.size());
    --m_retriesLeft;
    m_nextTry.start(1000 << (tried - 1));
    return true;
}

void LinkJob::end()
{
    // Set before the signal, so that a slot asking done() gets true.
    m_done = true;
    emit finished();
}

} // namespace app
