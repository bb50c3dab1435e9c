#include "platform/web/qnetwork/WebBrowser.h"

#include "platform/http/NetworkOutcome.h"
#include "platform/web/qnetwork/LoadedReply.h"
#include "platform/web/qnetwork/ResourcelessDocument.h"

#include <utility>

namespace platform {

namespace {

using Status = LoadOutcome::Status;
using ErrorDomain = LoadOutcome::ErrorDomain;

bool isWeb(const QUrl& address)
{
    return address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https") &&
           !address.host().isEmpty();
}

} // namespace

WebBrowser::WebBrowser(Use use, QWidget* parent)
    : QTextBrowser(parent)
    , m_use(use)
{
    // The view's own document would read from disk what a page's relative address names.
    auto* shown = new ResourcelessDocument(this);
    shown->setUndoRedoEnabled(false);
    setDocument(shown);
    setOpenLinks(false);
    if (m_use == Use::Shown)
        connect(this, &QTextBrowser::anchorClicked, this, &WebBrowser::followLink);
    m_untold.setSingleShot(true);
    connect(&m_untold, &QTimer::timeout, this, &WebBrowser::tellUntold);
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const QString& address)
{
    const QUrl url(address);
    if (!isWeb(url)) {
        refuse();
        return;
    }
    endLoad(Status::Refused);
    m_fetch = std::make_unique<http::HttpFetch>(url, m_replyCap, &m_cookies);
    connect(m_fetch.get(), &http::HttpFetch::finished, this, &WebBrowser::fetchEnded);
    m_fetch->start();
}

void WebBrowser::ReadDocument(const QUrl& address, const QByteArray& body, const QByteArray& contentType)
{
    if (m_use != Use::Read || !isWeb(address)) {
        refuse();
        return;
    }
    endLoad(Status::Refused);
    m_handed = http::FetchedReply{http::statusOutcome(200), body, contentType};
    m_handedAddress = address;
    m_untold.start(0);
}

void WebBrowser::SetReplyCap(qint64 bytes)
{
    m_replyCap = bytes;
}

void WebBrowser::Stop()
{
    endLoad(Status::Stopped);
}

QVariant WebBrowser::loadResource(int, const QUrl&)
{
    return {};
}

// The load under way, if any, completes as stopped, after the refusals not yet told, as
// `refusals`: none may reach past the load's end.
void WebBrowser::endLoad(Status refusals)
{
    const bool loading = m_fetch || m_handed;
    m_fetch.reset();
    m_handed.reset();
    tellRefusals(refusals);
    if (loading)
        end({{Status::Stopped, ErrorDomain::None, 0}, HtmlDocument()});
}

void WebBrowser::refuse()
{
    ++m_refusalsUntold;
    m_untold.start(0);
}

void WebBrowser::tellRefusals(Status status)
{
    for (; m_refusalsUntold > 0; --m_refusalsUntold)
        complete({{status, ErrorDomain::None, 0}, HtmlDocument()});
}

void WebBrowser::tellUntold()
{
    tellRefusals(Status::Refused);
    if (m_handed)
        read(*std::exchange(m_handed, std::nullopt), m_handedAddress, false);
}

void WebBrowser::fetchEnded(const http::FetchedReply& reply)
{
    const QUrl address = m_fetch->address();
    m_fetch.release()->deleteLater(); // it is still reporting
    read(reply, address, true);
}

void WebBrowser::read(const http::FetchedReply& reply, const QUrl& address, bool fetched)
{
    const LoadedReply loaded = loadedReply(reply, fetched);
    if (!loaded.page) {
        end({loaded.outcome, loaded.document});
        return;
    }
    const ReplyPage& page = *loaded.page;
    complete({loaded.outcome, m_use == Use::Shown ? showPage(page, address) : HtmlDocument(innerText(page))});
}

// A load with no page to show leaves the view blank.
void WebBrowser::end(const Completion& completion)
{
    if (m_use == Use::Shown)
        clear();
    complete(completion);
}

HtmlDocument WebBrowser::showPage(const ReplyPage& page, const QUrl& address)
{
    m_shownAddress = address;
    layOut(page, *document());
    return HtmlDocument(innerText(page, *document()));
}

// Within the page, to an anchor of its own; else a navigation, to the web alone.
void WebBrowser::followLink(const QUrl& link)
{
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment(QUrl::FullyDecoded));
        return;
    }
    const QUrl target = m_shownAddress.resolved(link);
    if (isWeb(target))
        Navigate(target.toString(QUrl::FullyEncoded));
}

void WebBrowser::complete(const Completion& completion)
{
    m_latest = completion;
    emit DocumentComplete();
}

} // namespace platform
