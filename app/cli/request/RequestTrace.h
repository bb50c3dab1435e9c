#pragma once

#include "app/lookup/LookupResult.h"
#include "platform/web/LoadOutcome.h"

#include <QString>

namespace app {

// How one link's request went, for --verbose: the address asked (its checksum as ***), how the
// load ended, and how long the lookup took.
struct RequestTrace {
    QString address;
    QString ending;
    qint64 milliseconds = 0;
};

// "HTTP 200", or the engine's name of a network error ("ERR_CONNECTION_REFUSED"), or what ended the
// load otherwise ("too large").
QString endingOf(const platform::LoadOutcome& outcome);

// How a try ended: how its load ended, or what ended it before a load did ("time limit", "not sent").
QString endingOf(const LookupEnd& end);

} // namespace app
