/*
 * Copies a block of 32-bit pixels between the images of two device contexts, or merges it in with
 * a bitwise AND or OR. The raster operation is checked first, the block is clipped once, and the
 * row loop then runs over what is left.
 */
#include "platform/gdi/BitBlt.h"

#include <QRect>

namespace platform {

namespace {

// Makes no bounds checks of its own: the caller must pass a target and a source origin already
// clipped to both images.
template <typename Combine>
void blit(QImage& destination, const QRect& target, const QImage& source, QPoint sourceOrigin,
          Combine combine)
{
    for (int row = 0; row < target.height(); ++row) {
        auto* out = reinterpret_cast<QRgb*>(destination.scanLine(target.top() + row)) + target.left();
        const auto* in =
            reinterpret_cast<const QRgb*>(source.constScanLine(sourceOrigin.y() + row)) + sourceOrigin.x();
        for (int column = 0; column < target.width(); ++column)
            out[column] = combine(out[column], in[column]);
    }
}

} // namespace

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            std::uint32_t rasterOperation)
{
    if (rasterOperation != SRCCOPY && rasterOperation != SRCAND && rasterOperation != SRCPAINT)
        return false;
    // Clip the block in source coordinates to both images, then move it to the destination.
    const QPoint offset(x - sourceX, y - sourceY);
    // With x = -3, sourceX = 0 and width = 10 on large images, the destination starts at source
    // column 3, so columns 3 to 9 land on 0 to 6.
    const QRect block = QRect(sourceX, sourceY, width, height) & source->image.rect() &
                        destination->image.rect().translated(-offset);
    if (block.isEmpty())
        return true;
    QImage& out = destination->image;
    const QImage& in = source->image;
    const QRect target = block.translated(offset);
    // Both formats are RGB32, whose high byte is always 0xff: AND and OR keep it.
    if (rasterOperation == SRCCOPY)
        blit(out, target, in, block.topLeft(), [](QRgb, QRgb s) { return s; });
    else if (rasterOperation == SRCAND)
        blit(out, target, in, block.topLeft(), [](QRgb d, QRgb s) { return d & s; });
    else
        blit(out, target, in, block.topLeft(), [](QRgb d, QRgb s) { return d | s; });
    return true;
}

} // namespace platform
