/*
 * Asks Qt for the generic configuration location, which adds no program name.
 */
#include "platform/process/SettingsFolder.h"

#include <QStandardPaths>

namespace platform {

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace platform
