#pragma once

#include "platform/web/HtmlDocument.h"
#include "platform/web/LoadOutcome.h"
#include "platform/web/OrderedReads.h"
#include "platform/web/PageUse.h"
#include "platform/web/RendererBudget.h"

#include <QTimer>
#include <QWebEngineView>

#include <memory>
#include <optional>

class QWebEngineLoadingInfo;

namespace platform {

class RestrictedPage;

// The embedded browser control. Navigate returns at once and the page loads in the background.
// Every load that ends raises DocumentComplete, one for each, in the order the loads ended, with
// its outcome; a load that succeeded (HTTP 2xx) raises it once its document's body text is at
// hand, read in the application's script world, which runs even where page scripts are off. Only
// such a load has a document. Navigation goes only to http and https: other addresses are refused.
// A shown page whose renderer died after it was shown loads again by itself, once a navigation:
// one that took its renderer down again stays down. A view has no page, and so no renderer, until
// it first navigates, and none again after a stop.
class WebBrowser : public QWebEngineView {
    Q_OBJECT

public:
    // Shown: a page a person sees and uses; its scripts run and show no dialog. Read: a page that
    // is only read, never seen: it fetches the reply alone and goes nowhere once that has loaded;
    // no page scripts, no error page, no history kept, laid out wide, and its renderer let go once
    // it has handed on a large document.
    using Use = PageUse;

    explicit WebBrowser(Use use, QWidget* parent = nullptr);
    ~WebBrowser() override;

    void Navigate(const QString& address);
    // A read view loads `body`, a reply from `address` already fetched, as that reply's document,
    // with its Content-Type (charset included), and requests nothing: it completes as a navigation
    // to `address` that got it with status 200 would. A shown view, or a non-web address, refuses.
    void ReadDocument(const QUrl& address, const QByteArray& body, const QByteArray& contentType);
    // Ends a load whose renderer grows past what a page of `bytes` may cost it as too large, the
    // page and its renderer gone as on a stop: a reply or a shown page that never ends cannot take
    // the machine's memory.
    void SetReplyCap(qint64 bytes);
    // Ends whatever the view is doing, even a renderer busy with a huge reply: the page and its
    // renderer go, and the next navigation makes fresh ones. A load it cut short completes as
    // stopped before it returns.
    void Stop();

    // Of the latest DocumentComplete: null and refused before the first one.
    HtmlDocument Document() const { return m_latest.document; }
    LoadOutcome Outcome() const { return m_latest.outcome; }

signals:
    void DocumentComplete();

protected:
    // The engine's own view makes itself a page when it is shown or hidden.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void attachFreshPage();
    void refuse();
    void tellRefusals(LoadOutcome::Status status);
    void dropPage();
    void loadingChanged(const QWebEngineLoadingInfo& loading);
    void rendererGone();
    void readBody(const LoadOutcome& outcome);
    void deliver(const Completion& completion);
    void checkRenderer();
    void endLoad(const LoadOutcome& outcome);

    const Use m_use;
    // This view's child, never the view's own default page; null until the first navigation.
    RestrictedPage* m_page = nullptr;
    Completion m_latest;
    bool m_loading = false;
    // From Navigate until its load starts.
    bool m_navigationAsked = false;
    bool m_rendererGone = false;
    // A shown page comes back from its renderer's death once a navigation, not again and again.
    bool m_reloadLeft = false;
    // Shared with the read callbacks only weakly: once this view starts going, late answers drop.
    std::shared_ptr<OrderedReads> m_reads;
    // While a load runs, when a cap is set.
    std::optional<RendererBudget> m_budget;
    QTimer m_rendererCheck;
    // Refusals are told from the event loop, as a load's end would be; a stop before then ends them.
    QTimer m_refusal;
    int m_refusalsUntold = 0;
};

} // namespace platform
