#pragma once

#include "platform/web/LoadOutcome.h"

#include <QString>

namespace app {

// How a lookup ended, as far as its user is concerned.
enum class LookupOutcome { Ok, Invalid, Unreachable, HttpError, Timeout, Unreadable };

struct LookupResult {
    LookupOutcome outcome;
    // The whole text of the result box.
    QString text;
};

// Only a load that succeeded is a reply to rewrite; every other end has a line of its own.
LookupResult ResultOf(const platform::Completion& completion);

// No answer within the time limit.
LookupResult TimedOut();

} // namespace app
