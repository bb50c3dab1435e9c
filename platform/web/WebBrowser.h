#pragma once

#include "platform/web/HtmlDocument.h"
#include "platform/web/OrderedReads.h"

#include <QWebEngineView>

#include <memory>

class QWebEngineLoadingInfo;

namespace platform {

// The embedded browser control. Navigate returns at once and the page loads in the background.
// Every load that ends raises DocumentComplete, one for each, in the order the loads ended, once
// the document's body text is at hand; it is read in the application's script world, which runs
// even where page scripts are off. A load that succeeded or failed (then the error page, or the
// server's error page) has a document; one that was refused or stopped, or whose renderer died,
// has none. Navigation goes only to http and https: other addresses are refused.
class WebBrowser : public QWebEngineView {
    Q_OBJECT

public:
    // Off for a view whose pages are only read, never used.
    enum class Scripts { Off, On };

    explicit WebBrowser(Scripts scripts, QWidget* parent = nullptr);
    ~WebBrowser() override;

    void Navigate(const QString& address);
    // The document of the latest DocumentComplete: null before the first one.
    HtmlDocument Document() const { return m_document; }

signals:
    void DocumentComplete();

private:
    void loadingChanged(const QWebEngineLoadingInfo& loading);
    void readBody();
    void deliver(const HtmlDocument& document);

    HtmlDocument m_document;
    bool m_rendererGone = false;
    // Shared with the read callbacks only weakly: once this view starts going, late answers drop.
    std::shared_ptr<OrderedReads> m_reads;
};

} // namespace platform
