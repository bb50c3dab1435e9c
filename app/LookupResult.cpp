/*
 * Turns the way a page load ended into an outcome and the text to show for it. ResultOf looks at
 * the load's status first: a success goes to rewritten, which works on the document's body text,
 * and a failure goes to failed, which chooses by error domain. TimedOut needs no completion, since
 * no load has ended when it applies.
 */
#include "app/LookupResult.h"

#include "app/Lookup.h"
#include "app/Messages.h"

namespace app {

namespace {

using platform::LoadOutcome;

LookupResult rewritten(const platform::HtmlDocument& document)
{
    // A load that succeeded without a document counts as unreadable; Body() is not reached for it.
    if (document.isNull())
        return {LookupOutcome::Unreadable, messages::Unreadable};
    const QString bodyText = document.Body().InnerText();
    // RewriteReply makes the same NamesAFile test on the same text, so Invalid comes with the
    // invalid-code message and Ok with rewritten text.
    return {NamesAFile(bodyText) ? LookupOutcome::Ok : LookupOutcome::Invalid, RewriteReply(bodyText)};
}

LookupResult failed(const LoadOutcome& outcome)
{
    switch (outcome.domain) {
    case LoadOutcome::ErrorDomain::HttpStatusCode:
        return {LookupOutcome::HttpError, messages::HttpError(outcome.code)};
    // Refused, unreachable, unresolved, cut off or reset midway, or not to be trusted.
    case LoadOutcome::ErrorDomain::Connection:
    case LoadOutcome::ErrorDomain::Dns:
    case LoadOutcome::ErrorDomain::Http:
    case LoadOutcome::ErrorDomain::Certificate:
        return {LookupOutcome::Unreachable, messages::Unreachable};
    case LoadOutcome::ErrorDomain::None:
    case LoadOutcome::ErrorDomain::Internal:
    case LoadOutcome::ErrorDomain::Ftp:
        break;
    }
    return {LookupOutcome::Unreadable, messages::Unreadable};
}

} // namespace

LookupResult ResultOf(const platform::Completion& completion)
{
    switch (completion.outcome.status) {
    case LoadOutcome::Status::Succeeded:
        return rewritten(completion.document);
    case LoadOutcome::Status::Failed:
        return failed(completion.outcome);
    case LoadOutcome::Status::Refused:
        return {LookupOutcome::Unreachable, messages::Unreachable};
    case LoadOutcome::Status::Stopped:
    case LoadOutcome::Status::RendererGone:
        break;
    }
    return {LookupOutcome::Unreadable, messages::Unreadable};
}

LookupResult TimedOut()
{
    return {LookupOutcome::Timeout, messages::NoAnswer};
}

} // namespace app
