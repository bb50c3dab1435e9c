#pragma once

#include <QString>

namespace platform {

// The environment variable that names the folder when it is set to an absolute path:
// XDG_CONFIG_HOME on Linux, APPDATA on Windows.
extern const char SettingsFolderVariable[];

// The folder where this user's programs keep their settings, with '/' between folders, or an
// empty string when there is none: $XDG_CONFIG_HOME, else ~/.config, on Linux; %APPDATA%, else
// the roaming application data folder that Windows sets it from, on Windows (roaming: it follows
// the user from machine to machine).
QString settingsFolder();

} // namespace platform
