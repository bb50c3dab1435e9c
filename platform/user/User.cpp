#include "platform/user/User.h"

#include <QApplication>
#include <QCursor>
#include <QPalette>

namespace platform {

bool GetCursorPos(POINT* point)
{
    if (!point)
        return false;
    const QPoint position = QCursor::pos();
    *point = {position.x(), position.y()};
    return true;
}

HWND WindowFromPoint(POINT point)
{
    return QApplication::widgetAt(point.x, point.y);
}

int SetWindowRgn(HWND window, const Region& region, bool redraw)
{
    if (!window)
        return 0;
    const QRegion& area = region;
    if (window->mask() != area) {
        window->setMask(area);
        if (redraw)
            window->update();
    }
    return 1;
}

Colour GetSysColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_MENU:
        return fromQRgb(palette.color(QPalette::Window).rgb());
    case COLOR_WINDOW:
        return fromQRgb(palette.color(QPalette::Base).rgb());
    default:
        return 0;
    }
}

} // namespace platform
