#include "platform/gdi/Lines.h"

#include "platform/gdi/Pixels.h"

#include <cstdlib>

namespace platform {

bool MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    if (previous)
        *previous = hdc->currentPosition;
    hdc->currentPosition = {x, y};
    return true;
}

// Bresenham's walk from the current position; the loop stops before the end point.
bool LineTo(HDC hdc, int x, int y) {
    int px = hdc->currentPosition.x;
    int py = hdc->currentPosition.y;
    const int dx = std::abs(x - px);
    const int dy = -std::abs(y - py);
    const int stepX = px < x ? 1 : -1;
    const int stepY = py < y ? 1 : -1;
    int error = dx + dy;
    while (px != x || py != y) {
        SetPixel(hdc, px, py, hdc->penColour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += stepX;
        }
        if (twice <= dx) {
            error += dx;
            py += stepY;
        }
    }
    hdc->currentPosition = {x, y};
    return true;
}

} // namespace platform
