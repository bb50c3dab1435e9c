#pragma once

#include "platform/web/LoadOutcome.h"
#include "platform/web/NetworkErrors.h"

#include <QAbstractSocket>

namespace platform::http {

// A load that failed with one of Chromium's errors, in the error domain the engine tells it in.
LoadOutcome failedWith(int netError);

// A connection that failed before its reply was whole, as the engine tells it.
LoadOutcome connectionFailure(QAbstractSocket::SocketError error);

// A reply with this HTTP status: a success for 2xx alone, as the browser control tells the engine's loads.
LoadOutcome statusOutcome(int httpStatus);

} // namespace platform::http
