#include "app/cli/BatchLookup.h"

#include "app/lookup/Lookup.h"
#include "platform/web/WebBrowser.h"

#include <QEventLoop>
#include <QTimer>

namespace app {

namespace {

class Batch {
public:
    Batch(const Settings& settings, Links& links, const std::function<void(const LinkLookup&)>& report)
        : m_settings(settings)
        , m_links(links)
        , m_report(report)
    {
        m_timeLimit.setSingleShot(true);
        QObject::connect(&m_browser, &platform::WebBrowser::DocumentComplete, [this] { completed(); });
        QObject::connect(&m_timeLimit, &QTimer::timeout, [this] { timeLimitReached(); });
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
        const QString address = RequestAddress(m_settings, m_pickCode);
        if (const auto refused = RefusedRequest(address)) {
            finish(*refused);
            return;
        }
        m_waiting = true;
        m_browser.Navigate(address);
        m_timeLimit.start(m_settings.RequestTimeoutMs);
    }

    // A load that ends after its time limit belongs to a lookup already reported.
    void completed()
    {
        if (m_waiting)
            finish(ResultOf({m_browser.Outcome(), m_browser.Document()}));
    }

    void timeLimitReached()
    {
        m_waiting = false;
        m_browser.Stop();
        finish(TimedOut());
    }

    // The next lookup starts from the event loop, not from inside the view's report of this one.
    void finish(const LookupResult& result)
    {
        m_waiting = false;
        m_timeLimit.stop();
        m_report({m_link, m_pickCode, result});
        QTimer::singleShot(0, &m_loop, [this] { next(); });
    }

    const Settings& m_settings;
    Links& m_links;
    const std::function<void(const LinkLookup&)>& m_report;
    platform::WebBrowser m_browser{platform::WebBrowser::Use::Read};
    QTimer m_timeLimit;
    QEventLoop m_loop;
    QString m_link;
    QString m_pickCode;
    bool m_waiting = false;
};

} // namespace

void LookUpEach(const Settings& settings, Links& links, const std::function<void(const LinkLookup&)>& report)
{
    Batch(settings, links, report).run();
}

} // namespace app
