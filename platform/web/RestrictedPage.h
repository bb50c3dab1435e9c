#pragma once

#include <QWebEnginePage>

namespace platform {

// A page that goes only to http and https addresses, in every frame, and never opens a window.
// Plugins, the PDF viewer, pop-ups, page icons and access from local content to files or remote
// addresses are off; page scripts, and with them the error page, run only when asked for.
class RestrictedPage final : public QWebEnginePage {
    Q_OBJECT

public:
    RestrictedPage(bool pageScripts, QObject* parent);

    static bool allows(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

} // namespace platform
