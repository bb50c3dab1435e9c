#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace platform {

class RestrictedPage;

// Lets through only what the program itself asks for in its page's main frame: the address a view
// is sent to and its server's redirects, to http and https, or the document the page was handed. Whatever the
// document asks for, a picture, a style sheet, a script, a frame, a prefetch, an icon or a refresh, never
// leaves.
class ReplyOnlyInterceptor final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    // Its page's child.
    explicit ReplyOnlyInterceptor(RestrictedPage* page);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    const RestrictedPage& m_page;
};

} // namespace platform
