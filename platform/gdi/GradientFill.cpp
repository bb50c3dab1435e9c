/*
 * Paints rectangles with a two-colour linear blend, across or down. The mode and then the whole
 * mesh are checked before the first rectangle is painted, so a refused call leaves the image as it
 * was. Each rectangle is clipped to the image, but its blend is still measured over the unclipped
 * area.
 */
#include "platform/gdi/GradientFill.h"

#include <QRect>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The colour at `step` of `steps` from `from` to `to`: each channel the weighted mean of its two
// 16-bit values, rounded down, rising or falling alike.
QRgb blend(const TRIVERTEX& from, const TRIVERTEX& to, std::int64_t step, std::int64_t steps)
{
    const auto channel = [step, steps](COLOR16 a, COLOR16 b) {
        // The products are 64-bit because a 16-bit channel times a large side would overflow 32
        // bits. From 0 to 0xFF00, step 1 of 4 gives 16320, and the shift leaves 63.
        const std::int64_t value = (std::int64_t{a} * (steps - step) + std::int64_t{b} * step) / steps;
        return static_cast<QRgb>(value >> 8);
    };
    return 0xFF000000u | channel(from.Red, to.Red) << 16 | channel(from.Green, to.Green) << 8 |
           channel(from.Blue, to.Blue);
}

void fillRect(QImage& image, const TRIVERTEX& first, const TRIVERTEX& second, bool vertical)
{
    // This QRect constructor takes an inclusive bottom-right corner, hence the - 1 that leaves out
    // the right and bottom edges.
    const QRect area = QRect(QPoint(std::min(first.x, second.x), std::min(first.y, second.y)),
                             QPoint(std::max(first.x, second.x) - 1, std::max(first.y, second.y) - 1));
    const QRect visible = area & image.rect();
    if (visible.isEmpty())
        return;
    // The blend runs from the vertex with the smaller coordinate along the fill direction.
    const bool firstLeads = vertical ? first.y <= second.y : first.x <= second.x;
    const TRIVERTEX& from = firstLeads ? first : second;
    const TRIVERTEX& to = firstLeads ? second : first;

    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    // Starts at the first visible pixel; the stride is counted in pixels, so adding it moves down
    // one row.
    QRgb* line = reinterpret_cast<QRgb*>(image.bits()) + visible.top() * stride + visible.left();
    if (vertical) {
        for (int y = visible.top(); y <= visible.bottom(); ++y, line += stride)
            std::fill(line, line + visible.width(), blend(from, to, y - area.top(), area.height()));
        return;
    }
    // In a horizontal blend the rows are all alike, so the colours are worked out once and copied
    // to each row. Steps count from area.left(): a rectangle starting at -2 shows step 2 in column
    // 0.
    std::vector<QRgb> columns(static_cast<std::size_t>(visible.width()));
    for (int x = visible.left(); x <= visible.right(); ++x)
        columns[static_cast<std::size_t>(x - visible.left())] =
            blend(from, to, x - area.left(), area.width());
    for (int y = visible.top(); y <= visible.bottom(); ++y, line += stride)
        std::copy(columns.begin(), columns.end(), line);
}

} // namespace

bool GradientFill(HDC hdc, const TRIVERTEX* vertices, std::uint32_t vertexCount, const void* mesh,
                  std::uint32_t meshCount, std::uint32_t mode)
{
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)
        return false;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    const bool indicesValid = std::all_of(rects, rects + meshCount, [vertexCount](const GRADIENT_RECT& r) {
        return r.UpperLeft < vertexCount && r.LowerRight < vertexCount;
    });
    if (!indicesValid)
        return false;
    for (std::uint32_t i = 0; i < meshCount; ++i)
        fillRect(hdc->image, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
                 mode == GRADIENT_FILL_RECT_V);
    return true;
}

} // namespace platform
