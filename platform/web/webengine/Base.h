#pragma once

#include <QWebEngineView>

namespace platform {

// The engine's own view, which makes itself a page when it is shown or hidden. A page, and with it
// a renderer, is costly for the window and, for the first one, the engine's start: this view has
// none until it is given one, so they come only when needed, after the window is on screen.
class PageOnDemandView : public QWebEngineView {
public:
    explicit PageOnDemandView(QWidget* parent)
        : QWebEngineView(parent)
    {
    }

protected:
    // Null takes the page away, and the view makes itself no other.
    void givePage(QWebEnginePage* page);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_hasPage = false;
};

using WebBrowserBase = PageOnDemandView;

} // namespace platform
