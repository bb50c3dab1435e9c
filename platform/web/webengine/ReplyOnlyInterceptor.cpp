#include "platform/web/webengine/ReplyOnlyInterceptor.h"

#include "platform/web/webengine/RestrictedPage.h"

namespace platform {

ReplyOnlyInterceptor::ReplyOnlyInterceptor(RestrictedPage* page)
    : QWebEngineUrlRequestInterceptor(page)
    , m_page(*page)
{
}

// A document's requests name its origin as their initiator, a meta refresh's too; the view's own
// navigation names none, and keeps none through its server's redirects.
void ReplyOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const bool askedFor =
        info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame && info.initiator().isEmpty();
    info.block(!askedFor || !m_page.mayGoTo(info.requestUrl()));
}

} // namespace platform
