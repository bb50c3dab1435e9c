#pragma once

#include "platform/http/HttpFetch.h"
#include "platform/web/WebBrowser.h"

#include <QNetworkCookieJar>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace platform {

struct ReplyPage;

// The control's own part where there is no engine: the fetch under way, its cookies, the page shown.
class WebBrowser::Private {
public:
    // A view no one capped cannot take the machine's memory either.
    static constexpr qint64 DefaultReplyCap = 8 * 1024 * 1024;

    Private(WebBrowser& view, Use use);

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

    WebBrowser& m_view;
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
