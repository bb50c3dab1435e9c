#pragma once

#include <cstdint>

class QWidget;

namespace platform {

// A window handle: the widget itself.
using HWND = QWidget*;

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A colour channel of a gradient vertex: the 8-bit channel in the high byte.
using COLOR16 = std::uint16_t;

struct TRIVERTEX {
    std::int32_t x = 0;
    std::int32_t y = 0;
    COLOR16 Red = 0;
    COLOR16 Green = 0;
    COLOR16 Blue = 0;
    COLOR16 Alpha = 0;
};

struct GRADIENT_RECT {
    std::uint32_t UpperLeft = 0;
    std::uint32_t LowerRight = 0;
};

} // namespace platform
