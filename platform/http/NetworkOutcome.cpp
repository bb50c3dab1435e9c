#include "platform/http/NetworkOutcome.h"

namespace platform::http {

namespace {

using Domain = LoadOutcome::ErrorDomain;

Domain domainOf(int netError)
{
    if (netError == neterror::NameNotResolved)
        return Domain::Dns;
    if (netError <= -300)
        return Domain::Http;
    if (netError <= -200)
        return Domain::Certificate;
    return Domain::Connection;
}

} // namespace

LoadOutcome failedWith(int netError)
{
    return {LoadOutcome::Status::Failed, domainOf(netError), netError};
}

LoadOutcome connectionFailure(QAbstractSocket::SocketError error)
{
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
    const bool success = httpStatus >= 200 && httpStatus <= 299;
    return {success ? LoadOutcome::Status::Succeeded : LoadOutcome::Status::Failed, Domain::HttpStatusCode,
            httpStatus};
}

} // namespace platform::http
