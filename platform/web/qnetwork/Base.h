#pragma once

#include <QTextBrowser>

namespace platform {

// Qt's text browser, which loads nothing a page names (images, style sheets, frames), not even by
// its own navigation.
class ResourcelessBrowser : public QTextBrowser {
public:
    explicit ResourcelessBrowser(QWidget* parent)
        : QTextBrowser(parent)
    {
    }

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

using WebBrowserBase = ResourcelessBrowser;

} // namespace platform
