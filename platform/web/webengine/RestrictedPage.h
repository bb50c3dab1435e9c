#pragma once

#include "platform/web/PageUse.h"

#include <QWebEnginePage>

namespace platform {

// A page that goes only to http and https addresses, in every frame, never opens a window and
// shows no dialog. Plugins, the PDF viewer, pop-ups, page icons and access from local content to
// files or remote addresses are off. A shown page runs its scripts and shows the error page; a
// read page does neither, fetches the reply alone (the address it was sent to and its server's
// redirects, or the document it was handed), goes nowhere once that has loaded, and keeps its
// console to itself.
class RestrictedPage final : public QWebEnginePage {
    Q_OBJECT

public:
    RestrictedPage(PageUse use, QObject* parent);
    ~RestrictedPage() override;

    static bool allows(const QUrl& url);
    // A read page's address for a document it is handed, to load as its next reply; the one
    // handed before is gone.
    QUrl serve(const QByteArray& body, const QByteArray& contentType);
    // Where the program itself may send it: http and https, and the document it was handed.
    bool mayGoTo(const QUrl& url) const { return allows(url) || (!m_served.isEmpty() && url == m_served); }

signals:
    // A proxy asked for a login the environment does not give, or refused the one it gave.
    void proxyRefused();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    bool isTheReply(NavigationType type, bool isMainFrame) const;
    // The environment's proxy login, once a load: a proxy that refuses it ends the load.
    void answerProxy(const QUrl& requestUrl, QAuthenticator* authenticator, const QString& proxyHost);

    const PageUse m_use;
    // From the start of a load to its end: only then may its server redirect it.
    bool m_loading = false;
    QUrl m_served;
    bool m_proxyAnswered = false;
};

} // namespace platform
