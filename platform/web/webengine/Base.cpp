#include "platform/web/webengine/Base.h"

namespace platform {

void PageOnDemandView::givePage(QWebEnginePage* page)
{
    setPage(page);
    m_hasPage = page != nullptr;
}

void PageOnDemandView::showEvent(QShowEvent* event)
{
    if (m_hasPage)
        QWebEngineView::showEvent(event);
    else
        QWidget::showEvent(event);
}

void PageOnDemandView::hideEvent(QHideEvent* event)
{
    if (m_hasPage)
        QWebEngineView::hideEvent(event);
    else
        QWidget::hideEvent(event);
}

} // namespace platform
