#pragma once

#include "platform/web/LoadOutcome.h"

#include <QNetworkReply>

#include <optional>

namespace app {

// How a request made with Qt Network ended, told as the browser engine tells how its load ended
// (Chromium's network errors and the HTTP status), so that both front ends give a fault the same
// outcome. `httpStatus` is 0 when no HTTP reply came. Nothing for a connection that the service
// closed without an HTTP head: Qt says the same of a reset, of no answer and of an answer that is
// no HTTP, which the engine tells apart.
std::optional<platform::LoadOutcome> networkOutcome(QNetworkReply::NetworkError error, int httpStatus);

} // namespace app
