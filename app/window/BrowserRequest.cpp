#include "app/window/BrowserRequest.h"

#include "platform/web/WebBrowser.h"

BrowserRequest::BrowserRequest(platform::WebBrowser& browser, const QString& address)
    : m_browser(browser)
{
    connect(&m_browser, &platform::WebBrowser::DocumentComplete, this, [this] {
        m_loading = false;
        end(platform::Completion{m_browser.outcome(), m_browser.Document()});
    });
    m_browser.Navigate(address);
}

// Stopped at once, a lookup given up ends here, and so does any renderer busy with its reply; the
// stop's own completion is not this lookup's.
BrowserRequest::~BrowserRequest()
{
    if (!m_loading)
        return;
    disconnect(&m_browser, nullptr, this, nullptr);
    m_browser.Stop();
}
