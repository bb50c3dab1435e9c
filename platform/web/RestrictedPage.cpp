#include "platform/web/RestrictedPage.h"

#include <QWebEngineSettings>

namespace platform {

RestrictedPage::RestrictedPage(bool pageScripts, QObject* parent)
    : QWebEnginePage(parent)
{
    QWebEngineSettings& s = *settings();
    s.setAttribute(QWebEngineSettings::JavascriptEnabled, pageScripts);
    s.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // One request per page, not a second one for its icon.
    s.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // Chromium's error page tells a person what went wrong, through a script of its own.
    s.setAttribute(QWebEngineSettings::ErrorPageEnabled, pageScripts);
}

bool RestrictedPage::allows(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == u"http" || scheme == u"https";
}

bool RestrictedPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return allows(url);
}

QWebEnginePage* RestrictedPage::createWindow(WebWindowType)
{
    return nullptr;
}

} // namespace platform
