#include "app/lookup/LookupResult.h"

#include "app/lookup/Addresses.h"
#include "app/lookup/JsonReply.h"
#include "app/lookup/Lookup.h"
#include "app/lookup/Messages.h"
#include "platform/web/AddressLimit.h"
#include "platform/web/NetworkErrors.h"

#include <QUrl>

namespace app {

namespace {

using platform::LoadOutcome;

LookupResult withAddresses(QString text, QStringList addresses, std::optional<QString> fileName)
{
    if (addresses.isEmpty())
        return {LookupOutcome::NoAddresses, messages::NoAddresses, {}, std::move(fileName)};
    return {LookupOutcome::Ok, std::move(text), std::move(addresses), std::move(fileName)};
}

// The blanks around a JSON text are JSON's own white space, so the text is parsed as it is.
LookupResult read(const QString& bodyText)
{
    if (!namesAFile(bodyText))
        return {LookupOutcome::Invalid, messages::InvalidCode};
    const std::optional<JsonReply> json = readJsonReply(bodyText);
    std::optional<QString> fileName = json ? json->fileName : std::nullopt;
    if (json && json->downloadUrls)
        return withAddresses(labelledAddresses(*json->downloadUrls), *json->downloadUrls,
                             std::move(fileName));
    QString text = RewriteReply(bodyText);
    QStringList addresses = downloadAddresses(text);
    return withAddresses(std::move(text), std::move(addresses), std::move(fileName));
}

LookupResult rewritten(const platform::HtmlDocument& document)
{
    if (document.isNull())
        return {LookupOutcome::Unreadable, messages::Unreadable};
    return read(document.Body().InnerText());
}

// The service is there, but what it said cannot be used; or its answer was cut off or reset midway.
LookupResult failedHttp(int code)
{
    const std::optional<platform::NetworkError> error = platform::networkError(code);
    if (error && error->fault == platform::NetworkFault::UnreadableHttp)
        return {LookupOutcome::Unreadable, messages::Unreadable};
    return {LookupOutcome::Unreachable, messages::Unreachable};
}

LookupResult failed(const LoadOutcome& outcome)
{
    switch (outcome.domain) {
    case LoadOutcome::ErrorDomain::HttpStatusCode:
        // The proxy on the way, not the service, refused: its login is wrong or missing.
        if (outcome.code == 407)
            return {LookupOutcome::ProxyRefused, messages::ProxyRefused};
        return {LookupOutcome::HttpError, messages::httpError(outcome.code)};
    case LoadOutcome::ErrorDomain::Http:
        return failedHttp(outcome.code);
    // Refused, unreachable, unresolved, or not to be trusted.
    case LoadOutcome::ErrorDomain::Connection:
    case LoadOutcome::ErrorDomain::Dns:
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

LookupResult resultOf(const platform::Completion& completion)
{
    switch (completion.outcome.status) {
    case LoadOutcome::Status::Succeeded:
        return rewritten(completion.document);
    case LoadOutcome::Status::Failed:
        return failed(completion.outcome);
    case LoadOutcome::Status::Refused:
        return {LookupOutcome::Unreachable, messages::Unreachable};
    case LoadOutcome::Status::TooLarge:
        return {LookupOutcome::TooLarge, messages::TooLarge};
    case LoadOutcome::Status::Stopped:
    case LoadOutcome::Status::RendererGone:
        break;
    }
    return {LookupOutcome::Unreadable, messages::Unreadable};
}

std::optional<LookupResult> refusedRequest(const QString& requestAddress)
{
    if (QUrl(requestAddress).toEncoded().size() <= platform::MaxAddressLength)
        return std::nullopt;
    return LookupResult{LookupOutcome::LinkTooLong, messages::LinkTooLong};
}

LookupResult timedOut()
{
    return {LookupOutcome::Timeout, messages::NoAnswer};
}

} // namespace app
