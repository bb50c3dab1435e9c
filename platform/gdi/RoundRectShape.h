#pragma once

#include <vector>

namespace platform {

// The pixels of a rounded rectangle, one span [left, right) for each row from top to bottom.
struct RoundRectShape {
    int top = 0;
    struct Span {
        int left;
        int right;
    };
    std::vector<Span> rows;
};

RoundRectShape roundRectShape(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

} // namespace platform
