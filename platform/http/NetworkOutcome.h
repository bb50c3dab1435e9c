#pragma once

#include "platform/web/LoadOutcome.h"

#include <QAbstractSocket>

// Chromium's network errors for the faults a fetch of our own meets, so that a fault comes to the
// same outcome whether the engine or HttpFetch met it.
namespace platform::neterror {
constexpr int Failed = -2;
constexpr int Aborted = -3; // ERR_ABORTED: a navigation the engine does not go through with
constexpr int ConnectionClosed = -100;
constexpr int ConnectionRefused = -102;
constexpr int NameNotResolved = -105;
constexpr int TunnelConnectionFailed = -111;
constexpr int CertificateInvalid = -200; // ERR_CERT_COMMON_NAME_INVALID and its kind
constexpr int InvalidRedirect = -303;
constexpr int TooManyRedirects = -310;
constexpr int UnsafeRedirect = -311;
constexpr int InvalidChunkedEncoding = -321;
constexpr int EmptyResponse = -324;
constexpr int ResponseHeadersTooBig = -325;
constexpr int ContentDecodingFailed = -330;
constexpr int ContentLengthMismatch = -354;
constexpr int IncompleteChunkedEncoding = -355;
constexpr int ResponseHeadersTruncated = -357;
constexpr int InvalidHttpResponse = -370;
} // namespace platform::neterror

namespace platform::http {

// A load that failed with one of Chromium's errors, in the error domain the engine tells it in.
LoadOutcome failedWith(int netError);

// A connection that failed before its reply was whole, as the engine tells it.
LoadOutcome connectionFailure(QAbstractSocket::SocketError error);

// A reply with this HTTP status: a success for 2xx alone, as the browser control tells the engine's loads.
LoadOutcome statusOutcome(int httpStatus);

} // namespace platform::http
