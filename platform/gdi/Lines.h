#pragma once

#include "platform/gdi/DeviceContext.h"

namespace platform {

// Moves the current position; the previous one goes to *previous when it is given.
bool MoveToEx(HDC hdc, int x, int y, POINT* previous);

// Draws in the pen colour from the current position to (x, y), leaving out (x, y) itself, and
// makes (x, y) the current position. Pixels outside the image are skipped.
bool LineTo(HDC hdc, int x, int y);

} // namespace platform
