#include "platform/gdi/RoundRect.h"

#include "platform/gdi/EllipseQuadrant.h"
#include "platform/gdi/PixelRows.h"
#include "platform/gdi/Pixels.h"

#include <QRect>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

void putInOrder(int& low, int& high)
{
    if (low > high)
        std::swap(low, high);
}

// The pixels a row of a region of `width` x `height` keeps at each end: the corner cuts in the
// top and bottom rows, mirrored, none between.
int cutOf(const std::vector<int>& cuts, int row, int height)
{
    const int corner = static_cast<int>(cuts.size());
    if (row < corner)
        return cuts[static_cast<std::size_t>(row)];
    if (row >= height - corner)
        return cuts[static_cast<std::size_t>(height - 1 - row)];
    return 0;
}

void rectangleOutline(PixelRows& pixels, int left, int top, int right, int bottom, QRgb pen)
{
    pixels.fillSpan(top, left, right + 1, pen);
    pixels.fillSpan(bottom, left, right + 1, pen);
    pixels.fillColumn(left, top, bottom + 1, pen);
    pixels.fillColumn(right, top, bottom + 1, pen);
}

} // namespace

// The real platform's region leaves out the right column and the bottom row of the rectangle: it
// is what RoundRect with the right and bottom one less outlines, with its inside.
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    putInOrder(left, right);
    putInOrder(top, bottom);
    const int width = right - left - 1;
    const int height = bottom - top - 1;
    if (width <= 0 || height <= 0)
        return Region();
    const std::vector<int> cuts = cornerCuts(std::min(ellipseWidth, width), std::min(ellipseHeight, height));
    // Rows with the same span become one band, which keeps the region to a handful of rectangles.
    std::vector<QRect> bands;
    for (int row = 0; row < height; ++row) {
        const int cut = cutOf(cuts, row, height);
        if (width - 2 * cut <= 0)
            continue;
        const QRect span(left + cut, top + row, width - 2 * cut, 1);
        if (!bands.empty() && bands.back().left() == span.left() && bands.back().right() == span.right() &&
            bands.back().bottom() == span.top() - 1)
            bands.back().setBottom(span.top());
        else
            bands.push_back(span);
    }
    QRegion area;
    area.setRects(bands.data(), static_cast<int>(bands.size()));
    return Region(area);
}

// The corner walk's pixels, mirrored into the four corners, and the straight edges between the
// walk's ends. Where the walk stops short of a flat corner's tip, the top and bottom edges stay on
// the row it reached, as the real platform draws them.
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    putInOrder(left, right);
    putInOrder(top, bottom);
    if (right - left == 1 && bottom - top == 1)
        return true;
    const int width = right - left;
    const int height = bottom - top;
    const int lastColumn = right - 1;
    const int lastRow = bottom - 1;
    const int ellipseW = std::min(ellipseWidth, width);
    const int ellipseH = std::min(ellipseHeight, height);
    PixelRows pixels(hdc->image);
    const QRgb pen = toQRgb(hdc->penColour);
    if (ellipseW <= 2 || ellipseH <= 2) {
        rectangleOutline(pixels, left, top, lastColumn, lastRow, pen);
        return true;
    }
    const EllipseQuadrant quadrant = ellipseQuadrant(ellipseW, ellipseH);
    const int rightCorner = lastColumn - ellipseW + 1;
    const int bottomCorner = lastRow - ellipseH + 1;
    const auto mirroredX = [&](int x) {
        return left + ellipseW - 1 - x;
    };
    const auto mirroredY = [&](int y) {
        return top + ellipseH - 1 - y;
    };
    std::vector<POINT> corners;
    corners.reserve(quadrant.points.size() * 4);
    for (const POINT point : quadrant.points) {
        corners.push_back({rightCorner + point.x, bottomCorner + point.y});
        corners.push_back({mirroredX(point.x), bottomCorner + point.y});
        corners.push_back({rightCorner + point.x, mirroredY(point.y)});
        corners.push_back({mirroredX(point.x), mirroredY(point.y)});
    }
    setPixels(hdc, corners, hdc->penColour);
    const POINT first = quadrant.points.front();
    pixels.fillColumn(left, mirroredY(first.y), bottomCorner + first.y + 1, pen);
    pixels.fillColumn(lastColumn, mirroredY(first.y), bottomCorner + first.y + 1, pen);
    const POINT last = quadrant.points.back();
    pixels.fillSpan(mirroredY(last.y), mirroredX(last.x), rightCorner + last.x + 1, pen);
    pixels.fillSpan(bottomCorner + last.y, mirroredX(last.x), rightCorner + last.x + 1, pen);
    return true;
}

} // namespace platform
