#pragma once

#include "platform/gdi/DeviceContext.h"

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;

// Combines the width x height block of `source` at (sourceX, sourceY) into `destination` at
// (x, y), clipped to both images. False for a raster operation other than the three above.
bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            std::uint32_t rasterOperation);

} // namespace platform
