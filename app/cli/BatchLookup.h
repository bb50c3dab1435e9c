#pragma once

#include "app/cli/Links.h"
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
};

// Looks the links up one after another through one hidden request view, each as the window looks
// one up: the same pick code, request and outcome, and the same time limit. `report` hears of each
// as it ends, in order; returns once the last has. Needs the application object.
void LookUpEach(const Settings& settings, Links& links, const std::function<void(const LinkLookup&)>& report);

} // namespace app
