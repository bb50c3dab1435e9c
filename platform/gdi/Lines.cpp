#include "platform/gdi/Lines.h"

#include "platform/gdi/PixelRows.h"
#include "platform/gdi/Pixels.h"

#include <algorithm>
#include <climits>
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

// floor(numerator / denominator), denominator > 0: C++ division truncates towards zero.
std::int64_t floorDivision(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t quotient = numerator / denominator;
    return numerator % denominator < 0 ? quotient - 1 : quotient;
}

// numerator / denominator (denominator > 0) to the nearest whole number, halves down:
// ceil(n / d - 1/2), which is -floor((d - 2n) / 2d).
std::int64_t nearestRoundingDown(std::int64_t numerator, std::int64_t denominator)
{
    return -floorDivision(denominator - 2 * numerator, 2 * denominator);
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
    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    const bool level = std::abs(dx) >= std::abs(dy);
    const std::int64_t steps = level ? std::abs(dx) : std::abs(dy);
    const std::int64_t direction = (level ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minor = level ? dy : dx;
    const std::int64_t start = level ? from.x : from.y;
    // Only the steps whose longer-axis coordinate lies on the image: a line of any length costs
    // at most the image's side.
    const std::int64_t extent = level ? hdc->image.width() : hdc->image.height();
    const std::int64_t first = std::max<std::int64_t>(0, direction > 0 ? -start : start - (extent - 1));
    const std::int64_t last = std::min(steps, direction > 0 ? extent - start : start + 1);
    std::vector<POINT> points;
    for (std::int64_t i = first; i < last; ++i) {
        const std::int64_t along = start + direction * i;
        const std::int64_t across = (level ? from.y : from.x) + nearestRoundingDown(i * minor, steps);
        if (across < INT_MIN || across > INT_MAX)
            continue;
        points.push_back(level ? POINT{int(along), int(across)} : POINT{int(across), int(along)});
    }
    setPixels(hdc, points, hdc->penColour);
    return true;
}

} // namespace platform
