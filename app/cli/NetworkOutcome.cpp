#include "app/cli/NetworkOutcome.h"

namespace app {

namespace {

using platform::LoadOutcome;
using Domain = LoadOutcome::ErrorDomain;

LoadOutcome failed(Domain domain, int code)
{
    return {LoadOutcome::Status::Failed, domain, code};
}

// By Chromium's codes for the same faults.
std::optional<LoadOutcome> transportFailure(QNetworkReply::NetworkError error, int httpStatus)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return failed(Domain::Connection, -102); // ERR_CONNECTION_REFUSED
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return failed(Domain::HttpStatusCode, 407); // the proxy's own refusal, as the engine sees it
    case QNetworkReply::RemoteHostClosedError:
        if (httpStatus == 0)
            return std::nullopt;
        return failed(Domain::Connection, -100); // ERR_CONNECTION_CLOSED
    case QNetworkReply::HostNotFoundError:
        return failed(Domain::Dns, -105); // ERR_NAME_NOT_RESOLVED
    case QNetworkReply::TimeoutError:
        return failed(Domain::Connection, -118); // ERR_CONNECTION_TIMED_OUT
    case QNetworkReply::SslHandshakeFailedError:
        return failed(Domain::Certificate, -200); // ERR_CERT_COMMON_NAME_INVALID and its kind
    case QNetworkReply::TooManyRedirectsError:
        return failed(Domain::Http, -310); // ERR_TOO_MANY_REDIRECTS
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return failed(Domain::Http, -370); // ERR_INVALID_HTTP_RESPONSE
    default:
        return failed(Domain::Connection, -2); // ERR_FAILED
    }
}

// The errors by which Qt tells an HTTP status that is no success.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

std::optional<LoadOutcome> networkOutcome(QNetworkReply::NetworkError error, int httpStatus)
{
    // A reply cut off or reset after its head is a failure of the connection, whatever its status.
    if (error != QNetworkReply::NoError && !(httpStatus != 0 && isStatusError(error)))
        return transportFailure(error, httpStatus);
    const bool success = httpStatus >= 200 && httpStatus <= 299;
    return LoadOutcome{success ? LoadOutcome::Status::Succeeded : LoadOutcome::Status::Failed,
                       Domain::HttpStatusCode, httpStatus};
}

} // namespace app
