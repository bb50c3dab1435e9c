#pragma once

#include "app/lookup/LookupSession.h"

namespace platform {
class WebBrowser;
}

// A lookup's request through the window's browser control: its navigation, ended by the next
// document that completes.
class BrowserRequest : public app::LookupRequest {
    Q_OBJECT

public:
    BrowserRequest(platform::WebBrowser& browser, const QString& address);
    ~BrowserRequest() override;

private:
    platform::WebBrowser& m_browser;
    bool m_loading = true;
};
