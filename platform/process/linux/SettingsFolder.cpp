#include "platform/process/SettingsFolder.h"

#include <QStandardPaths>

namespace platform {

const char SettingsFolderVariable[] = "XDG_CONFIG_HOME";

// Qt follows the variable itself.
QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace platform
