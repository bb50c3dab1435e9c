#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace platform {

// Lets through only what the program itself asks for in the main frame: the address a view is
// sent to and its server's redirects, to http and https. Whatever the document asks for, a
// picture, a style sheet, a script, a frame, a prefetch, an icon or a refresh, never leaves.
class ReplyOnlyInterceptor final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

} // namespace platform
