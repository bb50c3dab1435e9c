#include "platform/gdi/Lines.h"

#include "platform/gdi/PixelRows.h"
#include "platform/gdi/Pixels.h"

#include <cstdlib>
#include <utility>

namespace platform {

bool MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    if (previous)
        *previous = hdc->currentPosition;
    hdc->currentPosition = {x, y};
    return true;
}

namespace {

// The run [from, to) or (to, from]: what a line from `from` to `to` covers, end left out.
std::pair<int, int> runWithoutEnd(int from, int to)
{
    return from <= to ? std::pair{from, to} : std::pair{to + 1, from + 1};
}

} // namespace

// Bresenham's walk from the current position; the loop stops before the end point. Level and
// upright lines, which are nearly all there are, fill their run at once.
bool LineTo(HDC hdc, int x, int y)
{
    int px = hdc->currentPosition.x;
    int py = hdc->currentPosition.y;
    hdc->currentPosition = {x, y};
    const QRgb pen = toQRgb(hdc->penColour);
    if (py == y) {
        const auto [left, right] = runWithoutEnd(px, x);
        PixelRows(hdc->image).fillSpan(y, left, right, pen);
        return true;
    }
    if (px == x) {
        const auto [top, bottom] = runWithoutEnd(py, y);
        PixelRows(hdc->image).fillColumn(x, top, bottom, pen);
        return true;
    }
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
    return true;
}

} // namespace platform
