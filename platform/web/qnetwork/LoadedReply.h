#pragma once

#include "platform/http/HttpFetch.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/LoadOutcome.h"
#include "platform/web/qnetwork/ReplyPage.h"

#include <optional>

namespace platform {

// What a load that got a reply comes to, as the engine's view would have it: how it ended and, for
// one that succeeded, the page of text or HTML it shows, or else its document (a picture's, whose
// body has no text; an SVG's, which has no body; none for text in a charset Qt cannot decode).
struct LoadedReply {
    LoadOutcome outcome;
    std::optional<ReplyPage> page;
    HtmlDocument document;
};

// What the fetch told or, where only the engine could tell, what Chromium's rules make of it. A
// reply with no content to show (204, 205), or one the engine would download, stops the load, as
// the engine does not go through with such a navigation; HTML too costly to lay out ends as too
// large. `fetched`: false for a reply handed over, which is taken by its Content-Type alone.
LoadedReply loadedReply(const http::FetchedReply& reply, bool fetched);

} // namespace platform
