#include "app/cli/BatchLookup.h"

#include "app/cli/BodyText.h"
#include "app/cli/ReplyFetch.h"
#include "app/lookup/JsonReply.h"
#include "app/lookup/Lookup.h"
#include "platform/web/WebBrowser.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>

#include <memory>

namespace app {

namespace {

using platform::Completion;
using platform::HtmlDocument;

// The lookups one after another, each as the window makes it: the same request, the same reading
// of its reply, the same outcome and time limit. The reply comes through Qt Network; for one that
// is not plain JSON text the browser engine starts and makes the request again, as the window
// does, so that it reads the document as the window reads it.
class Batch {
public:
    Batch(const Settings& settings, Links& links, const std::function<void(const LinkLookup&)>& report)
        : m_settings(settings)
        , m_links(links)
        , m_report(report)
    {
        m_timeLimit.setSingleShot(true);
        QObject::connect(&m_timeLimit, &QTimer::timeout, [this] { timeLimitReached(); });
        m_retry.setSingleShot(true);
        QObject::connect(&m_retry, &QTimer::timeout, [this] { fetch(); });
    }

    void run()
    {
        QTimer::singleShot(0, &m_loop, [this] { next(); });
        m_loop.exec();
    }

private:
    void next()
    {
        std::optional<QString> link = m_links.next();
        if (!link) {
            m_loop.quit();
            return;
        }
        m_link = std::move(*link);
        m_pickCode = PickCodeFromLink(m_link, m_settings.ShareLinkPrefix());
        m_address = RequestAddress(m_settings, m_pickCode);
        if (const auto refused = RefusedRequest(m_address)) {
            finish(*refused);
            return;
        }
        m_waiting = true;
        m_retried = false;
        m_timeLimit.start(m_settings.RequestTimeoutMs);
        fetch();
    }

    void fetch()
    {
        m_fetch = std::make_unique<ReplyFetch>(m_network, QUrl(m_address), m_settings.MaxReplyBytes);
        QObject::connect(m_fetch.get(), &ReplyFetch::finished,
                         [this](const FetchedReply& reply) { fetched(reply); });
    }

    // Once a link, and only when the answer can still come within the time limit.
    bool waitedOut(const FetchedReply& reply)
    {
        if (!reply.retryAfterSeconds || m_retried ||
            qint64{*reply.retryAfterSeconds} * 1000 >= m_timeLimit.remainingTime())
            return false;
        m_retried = true;
        m_retry.start(*reply.retryAfterSeconds * 1000);
        return true;
    }

    void fetched(const FetchedReply& reply)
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
        browser().Navigate(m_address);
    }

    // A load that ends after its time limit belongs to a lookup already reported.
    void completed()
    {
        if (m_waiting)
            finish(ResultOf({m_browser->Outcome(), m_browser->Document()}));
    }

    void timeLimitReached()
    {
        m_waiting = false;
        m_retry.stop();
        m_fetch.reset();
        if (m_browser)
            m_browser->Stop();
        finish(TimedOut());
    }

    // The next lookup starts from the event loop, not from inside the report of this one.
    void finish(const LookupResult& result)
    {
        m_waiting = false;
        m_timeLimit.stop();
        m_report({m_link, m_pickCode, result});
        QTimer::singleShot(0, &m_loop, [this] { next(); });
    }

    platform::WebBrowser& browser()
    {
        if (!m_browser) {
            m_browser = std::make_unique<platform::WebBrowser>(platform::WebBrowser::Use::Read);
            m_browser->SetReplyCap(m_settings.MaxReplyBytes);
            QObject::connect(m_browser.get(), &platform::WebBrowser::DocumentComplete,
                             [this] { completed(); });
        }
        return *m_browser;
    }

    const Settings& m_settings;
    Links& m_links;
    const std::function<void(const LinkLookup&)>& m_report;
    QNetworkAccessManager m_network;
    std::unique_ptr<ReplyFetch> m_fetch;
    // Made for the first reply that needs it: until then the engine does not start.
    std::unique_ptr<platform::WebBrowser> m_browser;
    QTimer m_timeLimit;
    QTimer m_retry;
    bool m_retried = false;
    QEventLoop m_loop;
    QString m_link;
    QString m_pickCode;
    QString m_address;
    bool m_waiting = false;
};

} // namespace

void LookUpEach(const Settings& settings, Links& links, const std::function<void(const LinkLookup&)>& report)
{
    Batch(settings, links, report).run();
}

} // namespace app
