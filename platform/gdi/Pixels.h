#pragma once

#include "platform/gdi/DeviceContext.h"

#include <vector>

namespace platform {

// Returns the colour set, or CLR_INVALID outside the image (nothing is written then).
Colour SetPixel(HDC hdc, int x, int y, Colour colour);

// CLR_INVALID outside the image.
Colour GetPixel(HDC hdc, int x, int y);

// Sets each point in turn, as SetPixel would, with one access to the image for them all.
void setPixels(HDC hdc, const std::vector<POINT>& points, Colour colour);

} // namespace platform
