/*
 * Holds the members that are the same for either back end: a macro picks which Private is built
 * in, and the getters read its latest completion.
 */
#include "platform/web/WebBrowser.h"

#ifdef NORVO_WEB_QNETWORK
#include "platform/web/qnetwork/Private.h"
#else
#include "platform/web/webengine/Private.h"
#endif

namespace platform {

WebBrowser::WebBrowser(Use use, QWidget* parent)
    : WebBrowserBase(parent)
    , d(std::make_unique<Private>(*this, use))
{
}

// Defaulted here because unique_ptr needs Private complete to delete it.
WebBrowser::~WebBrowser() = default;

HtmlDocument WebBrowser::Document() const
{
    return d->m_latest.document;
}

LoadOutcome WebBrowser::outcome() const
{
    return d->m_latest.outcome;
}

} // namespace platform
