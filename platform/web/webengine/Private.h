#pragma once

#include "platform/web/WebBrowser.h"
#include "platform/web/webengine/OrderedReads.h"
#include "platform/web/webengine/RendererBudget.h"

#include <QTimer>

#include <memory>
#include <optional>

class QWebEngineLoadingInfo;

namespace platform {

class RestrictedPage;

// The engine's control's own part: its page, the loads' turns as the renderer answers, its budget.
class WebBrowser::Private {
public:
    Private(WebBrowser& view, Use use);
    ~Private();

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

    WebBrowser& m_view;
    const Use m_use;
    // The view's child, never the view's own default page; null until the first navigation.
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
