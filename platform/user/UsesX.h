#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Whether this process's window system is X: Qt takes the first of a list of platforms that works,
// and on this desktop that is X unless told otherwise; on Windows it is never X. Needs neither Qt
// Gui nor X itself, so that a program that opens no window can ask too.
inline bool usesX()
{
#ifdef Q_OS_WIN
    return false;
#else
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith(QLatin1String("xcb"));
#endif
}

} // namespace platform
