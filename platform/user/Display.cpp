#include "platform/user/Display.h"

#include <QtGlobal>

#include <xcb/xcb.h>

namespace platform {

namespace {

// Qt takes the first of a list of platforms that works; on this desktop it is X unless told.
bool usesX()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith(QLatin1String("xcb"));
}

} // namespace

std::optional<QString> missingDisplay()
{
    if (!usesX())
        return std::nullopt;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return QStringLiteral("cannot connect to the X display \"%1\"").arg(QString::fromLocal8Bit(display));
    return std::nullopt;
}

} // namespace platform
