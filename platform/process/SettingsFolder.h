#pragma once

#include <QString>

namespace platform {

// The folder where this user's programs keep their settings, with '/' between folders, or an
// empty string when there is none: $XDG_CONFIG_HOME (~/.config when unset) on Linux; the roaming
// application data folder, %APPDATA%, on Windows, which follows the user from machine to machine.
QString settingsFolder();

} // namespace platform
