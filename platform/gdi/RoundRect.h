#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"

namespace platform {

// The filled rounded rectangle over [left, right - 1) x [top, bottom - 1): what RoundRect with the
// right and bottom one less outlines, with its inside.
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

// A 1-pixel outline of the rounded rectangle over [left, right) x [top, bottom) in the pen colour;
// nothing inside is filled. A rectangle of a single pixel draws nothing.
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

} // namespace platform
