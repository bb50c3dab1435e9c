/*
 * Turns what a fetch brought into an outcome with either a page still to be laid out or a finished
 * document. The checks run in order: outcome, content, kind, then decoding and the count of tags.
 * Only Html and Text get as far as decoding.
 */
#include "platform/web/qnetwork/LoadedReply.h"

#include "platform/http/NetworkOutcome.h"
#include "platform/web/qnetwork/PageKind.h"

#include <utility>

namespace platform {

namespace {

using Status = LoadOutcome::Status;

const LoadOutcome NotGoneThrough{Status::Stopped, LoadOutcome::ErrorDomain::Internal, neterror::Aborted};

bool hasNoContent(const LoadOutcome& outcome)
{
    return outcome.domain == LoadOutcome::ErrorDomain::HttpStatusCode &&
           (outcome.code == 204 || outcome.code == 205);
}

} // namespace

LoadedReply loadedReply(const http::FetchedReply& reply, bool fetched)
{
    const LoadOutcome outcome = reply.outcome.value_or(reply.engineless);
    // A failed load returns before its type or body is looked at, so the text of a server's error
    // reply never becomes a document.
    if (outcome.status != Status::Succeeded)
        return {outcome, std::nullopt, HtmlDocument()};
    if (hasNoContent(outcome))
        return {NotGoneThrough, std::nullopt, HtmlDocument()};
    const PageKind kind = pageKind(reply.contentType, reply.body, fetched);
    switch (kind) {
    case PageKind::Download:
        return {NotGoneThrough, std::nullopt, HtmlDocument()};
    case PageKind::Picture:
        return {outcome, std::nullopt, HtmlDocument(QString())};
    case PageKind::Svg:
        return {outcome, std::nullopt, HtmlDocument(std::nullopt)};
    case PageKind::Html:
    case PageKind::Text:
        break;
    }
    // Without a value when the charset cannot be decoded; the load then still counts as succeeded,
    // but carries no page.
    std::optional<ReplyPage> page = replyPage(reply.body, reply.contentType, kind == PageKind::Html);
    if (page && !fitsLayout(*page))
        return {{Status::TooLarge, LoadOutcome::ErrorDomain::None, 0}, std::nullopt, HtmlDocument()};
    return {outcome, std::move(page), HtmlDocument()};
}

} // namespace platform
