#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/Region.h"

#include <QWidget>

namespace platform {

// The cursor's position in screen pixels. False, and *point unchanged, when it cannot be read.
bool GetCursorPos(POINT* point);

// The topmost window at a screen point, as far as this program's windows go: a window's mask
// counts (a cut corner belongs to what lies behind), and so do windows lying over it.
// nullptr over no window of ours.
HWND WindowFromPoint(POINT point);

// Gives the window its region; an equal region changes nothing. A redraw request repaints
// from the window's surface; it never asks the control to draw again.
int SetWindowRgn(HWND window, const Region& region, bool redraw);

inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;

// The desktop's colour for a display element, from the application palette.
Colour GetSysColor(int index);

} // namespace platform
