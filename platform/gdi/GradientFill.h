#pragma once

#include "platform/gdi/DeviceContext.h"

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t GRADIENT_FILL_RECT_H = 0;
inline constexpr std::uint32_t GRADIENT_FILL_RECT_V = 1;

// Fills each GRADIENT_RECT of `mesh` (an array of meshCount records) between its two vertices:
// the first vertex's colour on its column (H) or row (V), blended linearly towards the second's.
// Rectangles are [left, right) x [top, bottom), clipped to the image. False, and nothing painted,
// for another mode or a vertex index out of range.
bool GradientFill(HDC hdc, const TRIVERTEX* vertices, std::uint32_t vertexCount, const void* mesh,
                  std::uint32_t meshCount, std::uint32_t mode);

} // namespace platform
