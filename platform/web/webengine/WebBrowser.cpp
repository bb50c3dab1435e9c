#include "platform/web/webengine/Private.h"

#include "platform/web/webengine/RestrictedPage.h"

#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <memory>
#include <optional>
#include <utility>

namespace platform {

namespace {

using Status = LoadOutcome::Status;
using ErrorDomain = LoadOutcome::ErrorDomain;

// Chromium lays a reply out in the view's width, which is 89 pixels in the window, and again and
// again while the reply comes in. Laid out once, at the end, and this wide, which nobody sees, a
// large reply reaches the result box far sooner. The body's text is the same at any width, and it
// is read with nothing skipped. Set in the application's script world, which runs even where page
// scripts are off. The engine now and then runs it twice in one document (a fresh page among
// several others on the same host), and the body a first run hides would stay hidden: the second
// run does nothing.
const QString LayoutScript = QStringLiteral(
    "if (!globalThis.layOutForReading) {"
    " const wide = new CSSStyleSheet(); wide.replaceSync(':root { width: 100000px !important }');"
    " const skipped = new CSSStyleSheet();"
    " skipped.replaceSync('body { content-visibility: hidden !important }');"
    " document.adoptedStyleSheets = [...document.adoptedStyleSheets, wide, skipped];"
    " globalThis.layOutForReading = () => {"
    " document.adoptedStyleSheets = document.adoptedStyleSheets.filter(sheet => sheet !== skipped); }; }");

// A renderer keeps much of what a large document took long after it is read, and the program's
// memory grows with every large reply. A read view lets such a renderer go; the next load starts a
// fresh one.
constexpr qsizetype LargeBodyChars = 256 * 1024;

// Often enough that a reply streaming in on loopback adds little past its cap, seldom enough to
// cost nothing.
constexpr int RendererCheckMs = 100;

// A document answers with a list: [] when it has no body, [text] when it has one. A reply the
// engine shows as text (plain text, JSON, scripts) becomes a document of the engine's own making:
// one pre-formatted block of the reply's text, which keeps every character as it is and which no
// markup or style sheet of the reply can reach, so its text content is its rendered text. Read so,
// it needs no layout, which is most of what a large reply costs; HTML, XML and anything else are
// read as rendered.
const QString BodyTextScript = QStringLiteral(
    "(() => {"
    " const body = document.body;"
    " if (!body) return [];"
    " const block = body.firstChild;"
    " const shownAsText = document.contentType !== 'text/html' && !(document instanceof XMLDocument) &&"
    " body.childNodes.length === 1 && block.nodeName === 'PRE' &&"
    " [...block.childNodes].every(node => node.nodeType === Node.TEXT_NODE);"
    " if (shownAsText) return [body.textContent];"
    " globalThis.layOutForReading?.();"
    " return [body.innerText]; })()");

QWebEngineScript readingLayout()
{
    QWebEngineScript script;
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setSourceCode(LayoutScript);
    return script;
}

HtmlDocument documentFrom(const QVariant& answer)
{
    if (answer.typeId() != QMetaType::QVariantList)
        return HtmlDocument();
    const QVariantList items = answer.toList();
    if (items.isEmpty())
        return HtmlDocument(std::nullopt);
    return HtmlDocument(items.first().toString());
}

ErrorDomain domainOf(QWebEngineLoadingInfo::ErrorDomain domain)
{
    switch (domain) {
    case QWebEngineLoadingInfo::NoErrorDomain:
        return ErrorDomain::None;
    case QWebEngineLoadingInfo::InternalErrorDomain:
        return ErrorDomain::Internal;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        return ErrorDomain::Connection;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return ErrorDomain::Certificate;
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return ErrorDomain::Http;
    case QWebEngineLoadingInfo::FtpErrorDomain:
        return ErrorDomain::Ftp;
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return ErrorDomain::Dns;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return ErrorDomain::HttpStatusCode;
    }
    return ErrorDomain::Internal;
}

// Chromium calls a load with any HTTP status that has a body a success; only 2xx is one here.
Status statusOf(const QWebEngineLoadingInfo& loading)
{
    const bool httpError = loading.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                           (loading.errorCode() < 200 || loading.errorCode() > 299);
    return loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !httpError ? Status::Succeeded
                                                                                        : Status::Failed;
}

} // namespace

void WebBrowser::Navigate(const QString& address)
{
    const QUrl url(address);
    if (RestrictedPage::allows(url)) {
        if (!d->m_page)
            d->attachFreshPage();
        d->m_navigationAsked = true;
        d->m_reloadLeft = true;
        load(url);
        return;
    }
    // The page never hears of these: some (javascript:) would run without being a navigation.
    d->refuse();
}

void WebBrowser::readDocument(const QUrl& address, const QByteArray& body, const QByteArray& contentType)
{
    if (d->m_use != Use::Read || !RestrictedPage::allows(address)) {
        d->refuse();
        return;
    }
    if (!d->m_page)
        d->attachFreshPage();
    d->m_navigationAsked = true;
    load(d->m_page->serve(body, contentType));
}

void WebBrowser::setReplyCap(qint64 bytes)
{
    d->m_budget.emplace(bytes);
}

void WebBrowser::Stop()
{
    d->endLoad({Status::Stopped, ErrorDomain::None, 0});
}

WebBrowser::Private::Private(WebBrowser& view, Use use)
    : m_view(view)
    , m_use(use)
    , m_reads(std::make_shared<OrderedReads>([this](const Completion& completion) { deliver(completion); }))
{
    m_rendererCheck.setInterval(RendererCheckMs);
    QObject::connect(&m_rendererCheck, &QTimer::timeout, &m_view, [this] { checkRenderer(); });
    m_refusal.setSingleShot(true);
    QObject::connect(&m_refusal, &QTimer::timeout, &m_view, [this] { tellRefusals(Status::Refused); });
}

// The page outlives this part of the view and may still report while it goes.
WebBrowser::Private::~Private()
{
    if (m_page)
        m_page->disconnect(&m_view);
}

void WebBrowser::Private::attachFreshPage()
{
    auto* fresh = new RestrictedPage(m_use, &m_view);
    QObject::connect(fresh, &QWebEnginePage::loadingChanged, &m_view,
                     [this](const QWebEngineLoadingInfo& loading) { loadingChanged(loading); });
    QObject::connect(fresh, &QWebEnginePage::renderProcessTerminated, &m_view, [this] { rendererGone(); });
    // Ended as the proxy's refusal itself would end it, not retried without a login until the
    // engine gives up.
    QObject::connect(
        fresh, &RestrictedPage::proxyRefused, &m_view,
        [this] {
            endLoad({Status::Failed, ErrorDomain::HttpStatusCode, 407});
        },
        Qt::QueuedConnection);
    if (m_use == Use::Read)
        fresh->scripts().insert(readingLayout());
    m_view.givePage(fresh);
    m_page = fresh;
    m_loading = false;
    m_rendererGone = false;
}

// The view deletes only pages it made itself; this one's renderer goes with it. Later, as the
// page may be what called.
void WebBrowser::Private::dropPage()
{
    m_view.givePage(nullptr);
    m_page->disconnect(&m_view);
    m_page->deleteLater();
    m_page = nullptr;
    m_loading = false;
    m_rendererCheck.stop();
}

void WebBrowser::Private::refuse()
{
    ++m_refusalsUntold;
    m_refusal.start(0);
}

// Every refusal not yet told completes, as `status`.
void WebBrowser::Private::tellRefusals(Status status)
{
    for (; m_refusalsUntold > 0; --m_refusalsUntold)
        m_reads->add({{status, ErrorDomain::None, 0}, HtmlDocument()});
}

// The page goes, and its renderer with it; a load it cuts short completes with `outcome`.
void WebBrowser::Private::endLoad(const LoadOutcome& outcome)
{
    const bool wasLoading = m_loading;
    // Refusals not yet told are cut short like loads: none may reach a navigation after them.
    m_refusal.stop();
    tellRefusals(Status::Stopped);
    if (m_page)
        dropPage();
    m_reads->abandonAll(Status::Stopped);
    if (wasLoading)
        m_reads->add({outcome, HtmlDocument()});
}

void WebBrowser::Private::loadingChanged(const QWebEngineLoadingInfo& loading)
{
    if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_navigationAsked = false;
        m_loading = true;
        m_rendererGone = false;
        if (m_budget) {
            m_budget->reset();
            m_rendererCheck.start();
        }
        return;
    }
    m_loading = false;
    m_rendererCheck.stop();
    LoadOutcome outcome{statusOf(loading), domainOf(loading.errorDomain()), loading.errorCode()};
    if (loading.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
        outcome.status = Status::Stopped;
    else if (m_rendererGone)
        outcome.status = Status::RendererGone;
    // Each lookup leaves nothing behind: no entries to go back to, no documents kept for them.
    if (m_use == Use::Read)
        m_page->history()->clear();
    if (outcome.status == Status::Succeeded)
        readBody(outcome);
    else
        m_reads->add({outcome, HtmlDocument()});
}

// A dead renderer answers nothing, neither what it owed nor what it is asked until the next load
// brings up another. A page a person sees comes back once a navigation when it had been shown; one
// that took its renderer down while loading, or took it down again, stays down, so it cannot do so
// again and again.
void WebBrowser::Private::rendererGone()
{
    m_rendererGone = true;
    m_reads->abandonAll(Status::RendererGone);
    if (m_use == Use::Shown && !m_loading && m_latest.outcome.status == Status::Succeeded &&
        std::exchange(m_reloadLeft, false))
        m_page->triggerAction(QWebEnginePage::Reload);
}

void WebBrowser::Private::readBody(const LoadOutcome& outcome)
{
    const OrderedReads::Ticket ticket = m_reads->startRead(outcome);
    m_page->runJavaScript(BodyTextScript, QWebEngineScript::ApplicationWorld,
                          [reads = std::weak_ptr<OrderedReads>(m_reads), ticket](const QVariant& answer) {
                              if (const auto alive = reads.lock())
                                  alive->answer(ticket, documentFrom(answer));
                          });
}

void WebBrowser::Private::checkRenderer()
{
    const std::optional<qint64> resident = residentBytes(m_page ? m_page->renderProcessPid() : 0);
    if (m_loading && resident && m_budget->spentBy(*resident))
        endLoad({Status::TooLarge, ErrorDomain::None, 0});
}

void WebBrowser::Private::deliver(const Completion& completion)
{
    m_latest = completion;
    const bool idle = !m_loading && !m_navigationAsked;
    if (m_use == Use::Read && m_page && idle &&
        completion.document.Body().InnerText().size() >= LargeBodyChars)
        dropPage();
    emit m_view.DocumentComplete();
}

} // namespace platform
