#include "platform/gdi/RoundRectShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// How many pixels the corner ellipse cuts from each end of row `row` of a shape `height` rows high.
int cornerCut(int row, int height, double radiusX, double radiusY)
{
    const double fromEdge = std::min(row, height - 1 - row) + 0.5;
    if (radiusY <= 0 || fromEdge >= radiusY)
        return 0;
    const double t = (radiusY - fromEdge) / radiusY;
    const double inset = radiusX * (1 - std::sqrt(1 - t * t));
    return std::max(0, static_cast<int>(std::ceil(inset - 0.5)));
}

// The corner ellipse's radius for an ellipse `size` pixels across, clamped to the side: half a
// pixel more than half the size, which is how the real platform's corners come out.
double cornerRadius(int size, int side)
{
    const int clamped = std::clamp(size, 0, side);
    return clamped > 0 ? (clamped + 1) / 2.0 : 0;
}

} // namespace

// A pixel belongs to the shape when its centre lies inside the rectangle and inside (or on) the
// corner ellipses, whose radii are cornerRadius of ellipseWidth and ellipseHeight; a row's cut is
// rounded to the nearest pixel, halves kept. This matches the real platform's corners for every
// corner the program uses; some larger and unequal ones still differ (the reference tests list them).
// The cut of a row is measured from the nearer horizontal edge and taken off both ends, so the
// shape is exactly symmetric left/right and top/bottom. Reversed coordinates are put in order, an
// ellipse larger than the rectangle is clamped to it and a negative one counts as 0 (square).
RoundRectShape roundRectShape(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const int width = right - left;
    const int height = bottom - top;
    const double radiusX = cornerRadius(ellipseWidth, width);
    const double radiusY = cornerRadius(ellipseHeight, height);

    RoundRectShape shape;
    shape.top = top;
    shape.rows.reserve(static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const int cut = radiusX > 0 ? std::min(cornerCut(row, height, radiusX, radiusY), width / 2) : 0;
        shape.rows.push_back({left + cut, right - cut});
    }
    return shape;
}

} // namespace platform
