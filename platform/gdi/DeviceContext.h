#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Records.h"

#include <QFont>
#include <QImage>

namespace platform {

// What a device context is here: the image it draws on, plus the pen (and text) colour, the font
// and the current position of line drawing. The free drawing functions take it first.
struct DeviceContext {
    QImage image;
    Colour penColour = 0;
    QFont font;
    POINT currentPosition;
};

using HDC = DeviceContext*;

// An image of the format every device context draws on, at 96 dots per inch so that a point
// size gives the same pixel size as on the desktop the program was designed for.
QImage makeDeviceImage(int width, int height);

} // namespace platform
