#include "app/cli/batch/LinkJob.h"

#include "app/cli/request/ServiceRequest.h"
#include "app/lookup/Lookup.h"

#include <QNetworkAccessManager>

#include <algorithm>
#include <utility>

namespace app {

LinkJob::LinkJob(const Settings& settings, QNetworkAccessManager& network, EngineClient& engine, QString link,
                 LinkJobOptions options)
    : m_link(std::move(link))
    , m_pickCode(pickCodeFromLink(m_link, settings.ShareLinkPrefix()))
    , m_address(requestAddress(settings, m_pickCode))
    , m_session(settings.requestTimeoutMs,
                [this, &settings, &engine, &network](const QString& address, QDeadlineTimer timeLimit) {
                    return std::make_unique<ServiceRequest>(settings, engine, *network.cookieJar(), address,
                                                            timeLimit, waitAsked());
                })
    , m_tracedAddress(QString(m_address).replace(settings.ClientChecksum, QLatin1String("***")))
    , m_tryTimeLimit(std::chrono::milliseconds(settings.requestTimeoutMs))
    , m_triesMore(options.retries > 0)
    , m_retriesLeft(options.retries)
{
    connect(&m_session, &LookupSession::ended, this, &LinkJob::finish);
    m_nextTry.setSingleShot(true);
    connect(&m_nextTry, &QTimer::timeout, this, &LinkJob::start);
    if (options.send) {
        m_sender = std::make_unique<Aria2Sender>(network, settings);
        connect(m_sender.get(), &Aria2Sender::sent, this, [this](const Aria2Outcome& outcome) {
            m_sent = outcome;
            end();
        });
    }
}

LinkJob::~LinkJob() = default;

void LinkJob::start()
{
    m_waitAsked.reset();
    m_clock.start();
    m_session.start(m_address);
}

// With tries asked for, a wait the service asks for is part of its try, and one request a try;
// with none, the request waits itself, once.
ServiceRequest::WaitAsked LinkJob::waitAsked()
{
    if (!m_triesMore)
        return {};
    return [this](std::chrono::milliseconds wait) {
        m_waitAsked = wait;
    };
}

void LinkJob::finish(const LookupEnd& ended)
{
    m_traces << RequestTrace{m_tracedAddress, endingOf(ended), m_clock.elapsed()};
    if (triesAgain(ended))
        return;
    m_result = ended.result;
    if (m_sender && ended.result.outcome == LookupOutcome::Ok) {
        m_sender->send({ended.result.addresses, ended.result.fileName});
        return;
    }
    end();
}

// Only faults of the service's or the way to it, and a service that asks to be asked later; never
// another answer it gave, nor a reply too large. A wait it asks for longer than a try may take is
// not waited for.
bool LinkJob::triesAgain(const LookupEnd& ended)
{
    const LookupOutcome outcome = ended.result.outcome;
    const bool serverError = outcome == LookupOutcome::HttpError && ended.load &&
                             ended.load->domain == platform::LoadOutcome::ErrorDomain::HttpStatusCode &&
                             ended.load->code >= 500 && ended.load->code <= 599;
    const bool passing = outcome == LookupOutcome::Unreachable || outcome == LookupOutcome::Timeout ||
                         serverError || m_waitAsked.has_value();
    if (!passing || m_retriesLeft == 0 || (m_waitAsked && *m_waitAsked > m_tryTimeLimit))
        return false;
    const int tried = static_cast<int>(m_traces.size());
    --m_retriesLeft;
    const std::chrono::milliseconds backOff(1000 << (tried - 1));
    m_nextTry.start(std::max(backOff, m_waitAsked.value_or(backOff)));
    return true;
}

void LinkJob::end()
{
    m_done = true;
    emit finished();
}

} // namespace app
