#include "platform/process/SettingsFolder.h"

#include <QDir>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace platform {

const char SettingsFolderVariable[] = "APPDATA";

namespace {

// None of Qt's standard locations is the roaming folder itself: its generic config location is
// the local one, and its application data location adds the program's names.
QString roamingFolder()
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    return folder;
}

} // namespace

QString settingsFolder()
{
    const QString named = qEnvironmentVariable(SettingsFolderVariable);
    return QDir::fromNativeSeparators(QDir::isAbsolutePath(named) ? named : roamingFolder());
}

} // namespace platform
