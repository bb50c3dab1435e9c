#include "platform/web/webengine/RestrictedPage.h"

#include "platform/web/EngineRequest.h"
#include "platform/web/webengine/ProxyCredentials.h"
#include "platform/web/webengine/ReplyOnlyInterceptor.h"
#include "platform/web/webengine/ServedDocuments.h"

#include <QAuthenticator>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace platform {

RestrictedPage::RestrictedPage(PageUse use, QObject* parent)
    : QWebEnginePage(parent)
    , m_use(use)
{
    const bool shown = use == PageUse::Shown;
    QWebEngineSettings& s = *settings();
    s.setAttribute(QWebEngineSettings::JavascriptEnabled, shown);
    s.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // One request per page, not a second one for its icon.
    s.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // Chromium's error page tells a person what went wrong, through a script of its own.
    s.setAttribute(QWebEngineSettings::ErrorPageEnabled, shown);
    // Named, as Qt Network names them, so that a request made without the engine is the same.
    profile()->setHttpAcceptLanguage(QString::fromLatin1(acceptLanguage()));
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this, &RestrictedPage::answerProxy);
    connect(this, &QWebEnginePage::loadStarted, this, [this] { m_proxyAnswered = false; });
    if (shown)
        return;
    // This page's alone: the shown page, on the same profile, still loads what it refers to.
    setUrlRequestInterceptor(new ReplyOnlyInterceptor(this));
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        m_loading = loading.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    });
}

// A document handed over and never loaded goes with its page.
RestrictedPage::~RestrictedPage()
{
    if (!m_served.isEmpty())
        ServedDocuments::of(profile()).withdraw(m_served);
}

bool RestrictedPage::allows(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == u"http" || scheme == u"https";
}

// The profile, and with it the scheme's handler, is the shown page's too; a shown page is never
// handed a document, and so never goes to one.
QUrl RestrictedPage::serve(const QByteArray& body, const QByteArray& contentType)
{
    ServedDocuments& documents = ServedDocuments::of(profile());
    if (!m_served.isEmpty())
        documents.withdraw(m_served);
    m_served = documents.add(body, contentType);
    return m_served;
}

bool RestrictedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (allows(url))
        return m_use == PageUse::Shown || isTheReply(type, isMainFrame);
    return mayGoTo(url) && isMainFrame && type == NavigationTypeTyped;
}

// The view's own navigation is typed, and its server's redirects come while it loads. A meta
// refresh or a Refresh header comes as a redirect too, but once the document has loaded; the
// interceptor stops any that comes sooner.
bool RestrictedPage::isTheReply(NavigationType type, bool isMainFrame) const
{
    return isMainFrame && (type == NavigationTypeTyped || (type == NavigationTypeRedirect && m_loading));
}

QWebEnginePage* RestrictedPage::createWindow(WebWindowType)
{
    return nullptr;
}

// A page's dialog would come up as a window over the program's and hold it up until answered:
// each is answered at once, unseen, as closed. The engine asks whether to leave a page that wants
// to be kept (beforeunload) as a confirm too, so such a page stays.
void RestrictedPage::javaScriptAlert(const QUrl&, const QString&) {}

bool RestrictedPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool RestrictedPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

// A read page's messages are about a reply no one sees, a refused picture or a cookie it may not
// set, and nothing anyone can act on.
void RestrictedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                              int lineNumber, const QString& sourceID)
{
    if (m_use == PageUse::Shown)
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

// Left empty, the authenticator only makes the engine ask again, up to its own limit: the load is
// ended instead.
void RestrictedPage::answerProxy(const QUrl& requestUrl, QAuthenticator* authenticator, const QString&)
{
    const std::optional<ProxyLogin> login = proxyCredentials(requestUrl.scheme());
    if (!login || m_proxyAnswered) {
        emit proxyRefused();
        return;
    }
    m_proxyAnswered = true;
    authenticator->setUser(login->user);
    authenticator->setPassword(login->password);
}

} // namespace platform
