/*
 * Turns Chromium error numbers, Qt socket errors and HTTP statuses into LoadOutcome values. A
 * socket error is first mapped to a Chromium error and then goes through failedWith, which looks
 * up the domain in the networkError table. A status bypasses that table and keeps its own domain.
 */
#include "platform/http/NetworkOutcome.h"

namespace platform::http {

namespace {

using Domain = LoadOutcome::ErrorDomain;

// An error the table does not hold is told as a connection's.
Domain domainOf(int netError)
{
    const std::optional<NetworkError> error = networkError(netError);
    switch (error ? error->fault : NetworkFault::Connection) {
    case NetworkFault::Connection:
        break;
    case NetworkFault::Dns:
        return Domain::Dns;
    case NetworkFault::Certificate:
        return Domain::Certificate;
    case NetworkFault::Http:
    case NetworkFault::UnreadableHttp:
        return Domain::Http;
    }
    // There is no default label, so a fault without a case of its own also ends up here.
    return Domain::Connection;
}

} // namespace

LoadOutcome failedWith(int netError)
{
    return {LoadOutcome::Status::Failed, domainOf(netError), netError};
}

LoadOutcome connectionFailure(QAbstractSocket::SocketError error)
{
    // A proxy's refusal, close or unknown name gives the same outcome as the host's own, so
    // callers cannot tell the two apart.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionRefusedError:
        return failedWith(neterror::ConnectionRefused);
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::ProxyConnectionClosedError:
        return failedWith(neterror::ConnectionClosed);
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::ProxyNotFoundError:
        return failedWith(neterror::NameNotResolved);
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return failedWith(neterror::CertificateInvalid);
    default:
        return failedWith(neterror::Failed);
    }
}

LoadOutcome statusOutcome(int httpStatus)
{
    // 204 succeeds, while 304, 404 and 0 fail; the status is kept as the code either way.
    const bool success = httpStatus >= 200 && httpStatus <= 299;
    return {success ? LoadOutcome::Status::Succeeded : LoadOutcome::Status::Failed, Domain::HttpStatusCode,
            httpStatus};
}

} // namespace platform::http
