#pragma once

#include "platform/http/HttpFetch.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/LoadOutcome.h"
#include "platform/web/PageUse.h"

#include <QByteArray>
#include <QNetworkCookieJar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace platform {

struct ReplyPage;

// The embedded browser control where there is no Qt WebEngine: the reply fetched by our own HTTP
// client, as the engine would ask for it (its request head, the system's proxies, its redirects, a
// cookie store of the view's own), and read without an engine. Navigate returns at once and the
// reply loads in the background. Every Navigate and ReadDocument raises DocumentComplete once, in
// the order they were asked, with its outcome: the one the engine's view gives the same reply. A
// load that succeeded (HTTP 2xx) has a document, whose body text is the reply's text: plain text
// and JSON as they are, HTML as Qt's reader lays it out; none where its charset is not a UTF.
// Navigation goes only to http and https: other addresses are refused. No script runs, and nothing
// a page names (images, style sheets, frames) is fetched or read.
class WebBrowser : public QTextBrowser {
    Q_OBJECT

public:
    // Shown: a page a person sees; a link clicked in it is followed (to http and https alone), and
    // a load that does not succeed leaves the view blank. Read: a page that is only read, never
    // shown.
    using Use = PageUse;

    explicit WebBrowser(Use use, QWidget* parent = nullptr);
    ~WebBrowser() override;

    // A load still running ends as stopped first, as on Stop. A refused address is told from the
    // event loop, and ends nothing.
    void Navigate(const QString& address);
    // A read view reads `body`, a reply from `address` already fetched, with its Content-Type
    // (charset included), and requests nothing: it completes from the event loop as a navigation to
    // `address` that got it with status 200 would. A shown view, or a non-web address, refuses.
    void ReadDocument(const QUrl& address, const QByteArray& body, const QByteArray& contentType);
    // A reply past `bytes`, as it comes or as it inflates, ends its load at once as too large.
    // Until it is set, DefaultReplyCap.
    void SetReplyCap(qint64 bytes);
    // Ends the load still running and every refusal not yet told: each completes as stopped before
    // it returns.
    void Stop();

    // Of the latest DocumentComplete: null and refused before the first one.
    HtmlDocument Document() const { return m_latest.document; }
    LoadOutcome Outcome() const { return m_latest.outcome; }

    // A view no one capped cannot take the machine's memory either.
    static constexpr qint64 DefaultReplyCap = 8 * 1024 * 1024;

signals:
    void DocumentComplete();

protected:
    // Nothing a page names is loaded, not even by QTextBrowser's own navigation.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void endLoad(LoadOutcome::Status refusals);
    void refuse();
    void tellRefusals(LoadOutcome::Status status);
    void tellUntold();
    void fetchEnded(const http::FetchedReply& reply);
    void read(const http::FetchedReply& reply, const QUrl& address, bool fetched);
    void end(const Completion& completion);
    HtmlDocument showPage(const ReplyPage& page, const QUrl& address);
    void followLink(const QUrl& link);
    void complete(const Completion& completion);

    const Use m_use;
    qint64 m_replyCap = DefaultReplyCap;
    QNetworkCookieJar m_cookies;
    // The load under way: a fetch, or a handed reply not yet read.
    std::unique_ptr<http::HttpFetch> m_fetch;
    std::optional<http::FetchedReply> m_handed;
    QUrl m_handedAddress;
    // The page shown, which its links are relative to.
    QUrl m_shownAddress;
    Completion m_latest;
    // Refusals and a handed reply are told from the event loop, as a load's end would be.
    QTimer m_untold;
    int m_refusalsUntold = 0;
};

} // namespace platform
