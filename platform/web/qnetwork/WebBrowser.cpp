/*
 * Runs one load at a time over Qt Network. Navigate and readDocument end whatever is under way,
 * then leave a fetch or a handed reply in Private; read later turns either into a document. Loads
 * and refusals alike finish in complete, which stores the result and raises DocumentComplete. A
 * new refusal or handed reply waits for a zero timer, so it is told after the call that made it
 * has returned.
 */
#include "platform/web/qnetwork/Private.h"

#include "platform/http/HttpFetch.h"
#include "platform/http/NetworkOutcome.h"
#include "platform/web/qnetwork/LoadedReply.h"
#include "platform/web/qnetwork/ReplyPage.h"
#include "platform/web/qnetwork/ResourcelessDocument.h"

#include <QNetworkCookieJar>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace platform {

namespace {

using Status = LoadOutcome::Status;
using ErrorDomain = LoadOutcome::ErrorDomain;

// The host is tested too, since http:/a has the right scheme but names no server.
bool isWeb(const QUrl& address)
{
    return address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https") &&
           !address.host().isEmpty();
}

} // namespace

void WebBrowser::Navigate(const QString& address)
{
    const QUrl url(address);
    if (!isWeb(url)) {
        d->refuse();
        return;
    }
    d->endLoad(Status::Refused);
    // The view's one cookie jar serves each fetch in turn. It is declared before m_fetch in
    // Private, so it is destroyed after it.
    d->m_fetch = std::make_unique<http::HttpFetch>(url, d->m_replyCap, &d->m_cookies);
    connect(d->m_fetch.get(), &http::HttpFetch::finished, this,
            [this](const http::FetchedReply& reply) { d->fetchEnded(reply); });
    d->m_fetch->start();
}

void WebBrowser::readDocument(const QUrl& address, const QByteArray& body, const QByteArray& contentType)
{
    if (d->m_use != Use::Read || !isWeb(address)) {
        d->refuse();
        return;
    }
    d->endLoad(Status::Refused);
    d->m_handed = http::FetchedReply{http::statusOutcome(200), body, contentType};
    d->m_handedAddress = address;
    d->m_untold.start(0);
}

void WebBrowser::setReplyCap(qint64 bytes)
{
    d->m_replyCap = bytes;
}

void WebBrowser::Stop()
{
    d->endLoad(Status::Stopped);
}

WebBrowser::Private::Private(WebBrowser& view, Use use)
    : m_view(view)
    , m_use(use)
{
    // The view's own document would read from disk what a page's relative address names.
    auto* shown = new ResourcelessDocument(&m_view);
    shown->setUndoRedoEnabled(false);
    m_view.setDocument(shown);
    // The browser would otherwise open a clicked link by itself. The click is still signalled, and
    // only a shown view listens.
    m_view.setOpenLinks(false);
    if (m_use == Use::Shown)
        QObject::connect(&m_view, &QTextBrowser::anchorClicked, &m_view,
                         [this](const QUrl& link) { followLink(link); });
    m_untold.setSingleShot(true);
    QObject::connect(&m_untold, &QTimer::timeout, &m_view, [this] { tellUntold(); });
}

// The load under way, if any, completes as stopped, after the refusals not yet told, as
// `refusals`: none may reach past the load's end.
void WebBrowser::Private::endLoad(Status refusals)
{
    // Noted before the resets wipe it. They come before the telling, so a receiver of
    // DocumentComplete finds no load under way.
    const bool loading = m_fetch || m_handed;
    m_fetch.reset();
    m_handed.reset();
    tellRefusals(refusals);
    if (loading)
        end({{Status::Stopped, ErrorDomain::None, 0}, HtmlDocument()});
}

void WebBrowser::Private::refuse()
{
    // Counted, because restarting the timer gives one timeout however often it is done: two
    // refusals in a row make one timeout and two completions.
    ++m_refusalsUntold;
    m_untold.start(0);
}

void WebBrowser::Private::tellRefusals(Status status)
{
    for (; m_refusalsUntold > 0; --m_refusalsUntold)
        complete({{status, ErrorDomain::None, 0}, HtmlDocument()});
}

void WebBrowser::Private::tellUntold()
{
    // A refusal made after readDocument shares its timeout and is told first. If endLoad ran in
    // between, the count is zero and m_handed empty, so the timeout tells nothing.
    tellRefusals(Status::Refused);
    if (m_handed)
        read(*std::exchange(m_handed, std::nullopt), m_handedAddress, false);
}

void WebBrowser::Private::fetchEnded(const http::FetchedReply& reply)
{
    // Read before the release leaves m_fetch null. With it null, a receiver that navigates from
    // DocumentComplete does not end this load a second time as stopped.
    const QUrl address = m_fetch->address();
    m_fetch.release()->deleteLater(); // it is still reporting
    read(reply, address, true);
}

void WebBrowser::Private::read(const http::FetchedReply& reply, const QUrl& address, bool fetched)
{
    const LoadedReply loaded = loadedReply(reply, fetched);
    if (!loaded.page) {
        end({loaded.outcome, loaded.document});
        return;
    }
    const ReplyPage& page = *loaded.page;
    // A shown page is laid out once, in the view's document, and its text is taken from there; a
    // read view's widget stays untouched.
    complete({loaded.outcome, m_use == Use::Shown ? showPage(page, address) : HtmlDocument(innerText(page))});
}

// A load with no page to show leaves the view blank.
void WebBrowser::Private::end(const Completion& completion)
{
    if (m_use == Use::Shown)
        m_view.clear();
    complete(completion);
}

HtmlDocument WebBrowser::Private::showPage(const ReplyPage& page, const QUrl& address)
{
    m_shownAddress = address;
    layOut(page, *m_view.document());
    return HtmlDocument(innerText(page, *m_view.document()));
}

// Within the page, to an anchor of its own; else a navigation, to the web alone.
void WebBrowser::Private::followLink(const QUrl& link)
{
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        m_view.scrollToAnchor(link.fragment(QUrl::FullyDecoded));
        return;
    }
    const QUrl target = m_shownAddress.resolved(link);
    if (isWeb(target))
        m_view.Navigate(target.toString(QUrl::FullyEncoded));
}

void WebBrowser::Private::complete(const Completion& completion)
{
    // Stored before the signal, so receivers that call Document or outcome get this load's result.
    m_latest = completion;
    emit m_view.DocumentComplete();
}

} // namespace platform
