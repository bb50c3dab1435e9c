#pragma once

#include "app/cli/batch/LinkJob.h"
#include "app/cli/batch/Links.h"
#include "app/cli/request/RequestTrace.h"
#include "app/lookup/Aria2Rpc.h"
#include "app/lookup/LookupResult.h"
#include "app/lookup/Settings.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace app {

// One link's lookup and how it ended.
struct LinkLookup {
    QString link;
    QString pickCode;
    LookupResult result;
    // One for each try.
    QList<RequestTrace> traces;
    // What aria2 said, when the addresses were sent to it.
    std::optional<Aria2Outcome> sent;
};

// How the links of a run are looked up.
struct BatchOptions {
    int jobs = 1;
    LinkJobOptions each = {};
};

// Looks the links up, up to `options.jobs` at a time, each as the window looks one up: the same pick code,
// request and outcome, and the same time limit. `report` hears of each in the links' order, as
// soon as it and all before it have ended; returns once the last has. A reply that is not JSON text
// is read by `engineProgram`, started once a run needs it. A report that returns false ends the
// run there: no link after it is asked for, those still running are dropped. Needs the
// application object.
void lookUpEach(const Settings& settings, const QString& engineProgram, Links& links, BatchOptions options,
                const std::function<bool(const LinkLookup&)>& report);

} // namespace app
