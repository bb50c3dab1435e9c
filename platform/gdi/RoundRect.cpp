#include "platform/gdi/RoundRect.h"

#include "platform/gdi/PixelRows.h"
#include "platform/gdi/RoundRectShape.h"

#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {

// The real platform's region leaves out the right column and the bottom row of the rectangle: it
// is the shape that RoundRect fills for the rectangle one pixel smaller each way.
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    const RoundRectShape shape =
        roundRectShape(std::min(left, right), std::min(top, bottom), std::max(left, right) - 1,
                       std::max(top, bottom) - 1, ellipseWidth, ellipseHeight);
    // Rows with the same span become one band, which keeps the region to a handful of rectangles.
    std::vector<QRect> bands;
    for (int row = 0; row < static_cast<int>(shape.rows.size()); ++row) {
        const auto [spanLeft, spanRight] = shape.rows[row];
        if (spanLeft >= spanRight)
            continue;
        const int y = shape.top + row;
        if (!bands.empty() && bands.back().left() == spanLeft && bands.back().right() == spanRight - 1 &&
            bands.back().bottom() == y - 1)
            bands.back().setBottom(y);
        else
            bands.emplace_back(QPoint(spanLeft, y), QPoint(spanRight - 1, y));
    }
    QRegion area;
    area.setRects(bands.data(), static_cast<int>(bands.size()));
    return Region(area);
}

// The outline is every pixel of the shape with a neighbour above, below, left or right outside
// it: all of a row but the part that the rows above and below also cover.
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    if (std::abs(right - left) == 1 && std::abs(bottom - top) == 1)
        return true;
    const RoundRectShape shape = roundRectShape(left, top, right, bottom, ellipseWidth, ellipseHeight);
    const auto spanOf = [&shape](int row) {
        return row >= 0 && row < static_cast<int>(shape.rows.size()) ? shape.rows[row]
                                                                     : RoundRectShape::Span{0, 0};
    };
    const QRgb pen = toQRgb(hdc->penColour);
    PixelRows pixels(hdc->image);
    for (int row = 0; row < static_cast<int>(shape.rows.size()); ++row) {
        const auto [spanLeft, spanRight] = shape.rows[row];
        const auto above = spanOf(row - 1);
        const auto below = spanOf(row + 1);
        const int innerLeft = std::max({spanLeft + 1, above.left, below.left});
        const int innerRight = std::min({spanRight - 1, above.right, below.right});
        const int y = shape.top + row;
        if (innerLeft >= innerRight) {
            pixels.fillSpan(y, spanLeft, spanRight, pen);
            continue;
        }
        pixels.fillSpan(y, spanLeft, innerLeft, pen);
        pixels.fillSpan(y, innerRight, spanRight, pen);
    }
    return true;
}

} // namespace platform
