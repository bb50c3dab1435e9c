#pragma once

#include "platform/web/HtmlDocument.h"
#include "platform/web/LoadOutcome.h"
#include "platform/web/PageUse.h"

// The view this build's control is made of: Qt WebEngine's, or Qt's text browser where there is
// no Qt WebEngine (Windows).
#ifdef NORVO_WEB_QNETWORK
#include "platform/web/qnetwork/Base.h"
#else
#include "platform/web/webengine/Base.h"
#endif

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

namespace platform {

// The embedded browser control. Navigate returns at once and the page loads in the background.
// Every load that ends raises DocumentComplete, one for each, in the order the loads ended, with
// its outcome. Only a load that succeeded (HTTP 2xx) has a document, and it raises
// DocumentComplete once that document's body text is at hand. Navigation goes only to http and
// https: other addresses are refused, told from the event loop as a load's end would be.
// Where the two back ends differ:
// Qt WebEngine: the body text is read in the application's script world, even where page scripts
//   are off.
// Qt WebEngine: a shown page whose renderer died after it was shown loads again by itself, once a
//   navigation.
// Qt WebEngine: no page, and so no renderer, until the first navigation, and none after a stop.
// Qt Network: our own HTTP client fetches the reply as the engine asks for it (its request head,
//   the system's proxies, its redirects, a cookie store of the view's own), to the same outcome.
// Qt Network: the body text is plain text and JSON as they are, HTML as Qt's reader lays it out;
//   none where the charset is not a UTF.
// Qt Network: no script runs, and nothing a page names (images, style sheets, frames) is fetched.
class WebBrowser : public WebBrowserBase {
    Q_OBJECT

public:
    // Shown: a page a person sees and uses. Read: a page that is only read, never seen: it fetches
    // the reply alone and goes nowhere once that has loaded.
    // Qt WebEngine: shown, its scripts run and show no dialog; read, no page scripts, no error page,
    //   no history kept, HTML laid out wide (a reply shown as text is read with no layout), its
    //   renderer let go once it has handed on a large document.
    // Qt Network: shown, a link clicked is followed (to http and https alone), and a load that does
    //   not succeed leaves the view blank.
    using Use = PageUse;

    explicit WebBrowser(Use use, QWidget* parent = nullptr);
    ~WebBrowser() override;

    // A refused address ends nothing.
    // Qt Network: a load still running ends as stopped first, as on Stop.
    void Navigate(const QString& address);
    // A read view loads `body`, a reply from `address` already fetched, as that reply's document,
    // with its Content-Type (charset included), and requests nothing: it completes as a navigation
    // to `address` that got it with status 200 would. A shown view, or a non-web address, refuses.
    void readDocument(const QUrl& address, const QByteArray& body, const QByteArray& contentType);
    // Ends a load that grows past what a reply of `bytes` may cost as too large: a reply or a shown
    // page that never ends cannot take the machine's memory.
    // Qt WebEngine: counted as the renderer's growth; the page and its renderer go; no cap until set.
    // Qt Network: counted in the reply's bytes as they come or inflate; 8 MiB until set.
    void setReplyCap(qint64 bytes);
    // Ends whatever the view is doing: the load still running and every refusal not yet told
    // complete as stopped before it returns.
    // Qt WebEngine: even a renderer busy with a huge reply: the page and its renderer go, and the
    //   next navigation makes fresh ones.
    void Stop();

    // Of the latest DocumentComplete: null and refused before the first one.
    HtmlDocument Document() const;
    LoadOutcome outcome() const;

signals:
    void DocumentComplete();

private:
    // Each back end's own, with the member functions above.
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
