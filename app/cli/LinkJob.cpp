#include "app/cli/LinkJob.h"

#include "app/cli/BodyText.h"
#include "app/lookup/JsonReply.h"
#include "app/lookup/Lookup.h"
#include "platform/web/WebBrowser.h"

#include <QNetworkAccessManager>

namespace app {

namespace {

using platform::HtmlDocument;

} // namespace

LinkJob::LinkJob(const Settings& settings, QNetworkAccessManager& network, QString link)
    : m_settings(settings)
    , m_network(network)
    , m_link(std::move(link))
    , m_pickCode(PickCodeFromLink(m_link, settings.ShareLinkPrefix()))
    , m_address(RequestAddress(settings, m_pickCode))
{
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, &LinkJob::timeLimitReached);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &LinkJob::fetch);
}

LinkJob::~LinkJob() = default;

// Its end comes from the event loop, not from inside the start.
void LinkJob::start()
{
    if (const auto refused = RefusedRequest(m_address)) {
        QTimer::singleShot(0, this, [this, result = *refused] { finish(result); });
        return;
    }
    m_timeLimit.start(m_settings.RequestTimeoutMs);
    fetch();
}

void LinkJob::fetch()
{
    m_fetch = std::make_unique<ReplyFetch>(m_network, QUrl(m_address), m_settings.MaxReplyBytes);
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
    if (!reply.outcome) {
        browser().Navigate(m_address); // its end, too, only the engine can tell
        return;
    }
    if (reply.outcome->status != platform::LoadOutcome::Status::Succeeded) {
        finish(ResultOf({*reply.outcome, HtmlDocument()}));
        return;
    }
    const std::optional<QString> text = BodyText(reply.body, reply.contentType);
    if (text && ShownAsItIs(reply.contentType) && IsJsonDocument(*text)) {
        finish(ResultOf({*reply.outcome, HtmlDocument(*text)}));
        return;
    }
    browser().ReadDocument(QUrl(m_address), reply.body, reply.contentType);
}

// A load that ends after its time limit belongs to a lookup already reported.
void LinkJob::completed()
{
    if (!m_result)
        finish(ResultOf({m_browser->Outcome(), m_browser->Document()}));
}

void LinkJob::timeLimitReached()
{
    m_retry.stop();
    m_fetch.reset();
    finish(TimedOut());
    if (m_browser)
        m_browser->Stop();
}

void LinkJob::finish(const LookupResult& result)
{
    m_timeLimit.stop();
    m_result = result;
    emit finished();
}

platform::WebBrowser& LinkJob::browser()
{
    if (!m_browser) {
        m_browser = std::make_unique<platform::WebBrowser>(platform::WebBrowser::Use::Read);
        m_browser->SetReplyCap(m_settings.MaxReplyBytes);
        connect(m_browser.get(), &platform::WebBrowser::DocumentComplete, this, &LinkJob::completed);
    }
    return *m_browser;
}

} // namespace app
