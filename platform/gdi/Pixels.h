#pragma once

#include "platform/gdi/DeviceContext.h"

namespace platform {

// Returns the colour set, or CLR_INVALID outside the image (nothing is written then).
Colour SetPixel(HDC hdc, int x, int y, Colour colour);

// CLR_INVALID outside the image.
Colour GetPixel(HDC hdc, int x, int y);

} // namespace platform
