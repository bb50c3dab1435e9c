#include "platform/gdi/Lines.h"

#include "platform/gdi/PixelRows.h"
#include "platform/gdi/Pixels.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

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

// numerator / denominator (denominator > 0) to the nearest whole number, halves down.
std::int64_t nearestRoundingDown(std::int64_t numerator, std::int64_t denominator)
{
    // ceil((2n - d) / 2d), by floor division of the negated numerator.
    const std::int64_t twice = 2 * numerator - denominator;
    const std::int64_t doubled = 2 * denominator;
    const std::int64_t quotient = -twice / doubled;
    const std::int64_t floorOfNegated = (-twice % doubled != 0 && -twice < 0) ? quotient - 1 : quotient;
    return -floorOfNegated;
}

} // namespace

// Each step along the longer axis sets the pixel nearest the ideal line; where two are equally
// near, the one with the smaller coordinate, whichever way the line runs. Level and upright lines,
// which are nearly all there are, fill their run at once.
bool LineTo(HDC hdc, int x, int y)
{
    const POINT from = hdc->currentPosition;
    hdc->currentPosition = {x, y};
    const QRgb pen = toQRgb(hdc->penColour);
    if (from.y == y) {
        const auto [left, right] = runWithoutEnd(from.x, x);
        PixelRows(hdc->image).fillSpan(y, left, right, pen);
        return true;
    }
    if (from.x == x) {
        const auto [top, bottom] = runWithoutEnd(from.y, y);
        PixelRows(hdc->image).fillColumn(x, top, bottom, pen);
        return true;
    }
    const std::int64_t dx = x - from.x;
    const std::int64_t dy = y - from.y;
    const bool level = std::abs(dx) >= std::abs(dy);
    const std::int64_t steps = level ? std::abs(dx) : std::abs(dy);
    const std::int64_t major = level ? dx : dy;
    const std::int64_t minor = level ? dy : dx;
    std::vector<POINT> points;
    points.reserve(static_cast<std::size_t>(steps));
    for (std::int64_t i = 0; i < steps; ++i) {
        const int along = static_cast<int>((major > 0 ? i : -i));
        const int across = static_cast<int>(nearestRoundingDown(i * minor, steps));
        points.push_back(level ? POINT{from.x + along, from.y + across}
                               : POINT{from.x + across, from.y + along});
    }
    SetPixels(hdc, points, hdc->penColour);
    return true;
}

} // namespace platform
