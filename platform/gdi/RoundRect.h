#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"

namespace platform {

// The filled rounded rectangle over [left, right) x [top, bottom).
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

// A 1-pixel outline of the same shape in the pen colour; nothing inside is filled.
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

} // namespace platform
