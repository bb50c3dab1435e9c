#include "platform/user/Display.h"

#include "platform/user/UsesX.h"

#include <xcb/xcb.h>

namespace platform {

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
