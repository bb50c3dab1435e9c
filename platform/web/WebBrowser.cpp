#include "platform/web/WebBrowser.h"

#include "platform/web/RestrictedPage.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>

namespace platform {

namespace {

// A document answers with a list: [] when it has no body, [text] when it has one.
const QString BodyTextScript = QStringLiteral("document.body ? [document.body.innerText] : []");

HtmlDocument documentFrom(const QVariant& answer)
{
    if (answer.typeId() != QMetaType::QVariantList)
        return HtmlDocument();
    const QVariantList items = answer.toList();
    if (items.isEmpty())
        return HtmlDocument(std::nullopt);
    return HtmlDocument(items.first().toString());
}

} // namespace

WebBrowser::WebBrowser(Scripts scripts, QWidget* parent)
    : QWebEngineView(parent)
    , m_reads(std::make_shared<OrderedReads>([this](const HtmlDocument& document) { deliver(document); }))
{
    setPage(new RestrictedPage(scripts == Scripts::On, this));
    connect(page(), &QWebEnginePage::loadingChanged, this, &WebBrowser::loadingChanged);
    connect(page(), &QWebEnginePage::renderProcessTerminated, this, [this] {
        // A dead renderer answers nothing, neither what it owed nor what it is asked until the
        // next load brings up another.
        m_rendererGone = true;
        m_reads->abandonAll();
    });
}

// The page outlives this part of the view and may still report while it goes.
WebBrowser::~WebBrowser()
{
    page()->disconnect(this);
}

void WebBrowser::Navigate(const QString& address)
{
    const QUrl url(address);
    if (RestrictedPage::allows(url)) {
        load(url);
        return;
    }
    // The page never hears of these: some (javascript:) would run without being a navigation.
    QTimer::singleShot(0, this, [this] { m_reads->add(HtmlDocument()); });
}

void WebBrowser::loadingChanged(const QWebEngineLoadingInfo& loading)
{
    switch (loading.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_rendererGone = false;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (m_rendererGone)
            m_reads->add(HtmlDocument());
        else
            readBody();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_reads->add(HtmlDocument());
        break;
    }
}

void WebBrowser::readBody()
{
    const OrderedReads::Ticket ticket = m_reads->startRead();
    page()->runJavaScript(BodyTextScript, QWebEngineScript::ApplicationWorld,
                          [reads = std::weak_ptr<OrderedReads>(m_reads), ticket](const QVariant& answer) {
                              if (const auto alive = reads.lock())
                                  alive->answer(ticket, documentFrom(answer));
                          });
}

void WebBrowser::deliver(const HtmlDocument& document)
{
    m_document = document;
    emit DocumentComplete();
}

} // namespace platform
