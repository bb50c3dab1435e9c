#pragma once

#include "platform/web/LoadOutcome.h"

#include <QAbstractSocket>

namespace app {

// Chromium's network errors for the faults the command line's own fetch meets, so that both front
// ends give a fault the same outcome.
namespace neterror {
constexpr int Failed = -2;
constexpr int ConnectionClosed = -100;
constexpr int ConnectionRefused = -102;
constexpr int NameNotResolved = -105;
constexpr int TunnelConnectionFailed = -111;
constexpr int CertificateInvalid = -200; // ERR_CERT_COMMON_NAME_INVALID and its kind
constexpr int InvalidRedirect = -303;
constexpr int TooManyRedirects = -310;
constexpr int UnsafeRedirect = -311;
constexpr int InvalidChunkedEncoding = -321;
constexpr int ResponseHeadersTooBig = -325;
constexpr int ContentDecodingFailed = -330;
constexpr int ContentLengthMismatch = -354;
constexpr int IncompleteChunkedEncoding = -355;
constexpr int InvalidHttpResponse = -370;
} // namespace neterror

// A load that failed with one of Chromium's errors, in the error domain the engine tells it in.
platform::LoadOutcome failedWith(int netError);

// A connection that failed before its reply was whole, as the engine tells it.
platform::LoadOutcome connectionFailure(QAbstractSocket::SocketError error);

// A reply with this HTTP status: a success for 2xx alone, as the window takes the engine's loads.
platform::LoadOutcome statusOutcome(int httpStatus);

} // namespace app
