/*
 * Fills horizontal and vertical runs straight in an image's 32-bit pixel memory, cutting each run
 * to the image before forming a pointer into it.
 */
#include "platform/gdi/PixelRows.h"

#include <algorithm>

namespace platform {

// Keeps a raw pointer into the image, which must outlive this object and keep the same pixel
// buffer meanwhile.
PixelRows::PixelRows(QImage& image)
    : m_pixels(reinterpret_cast<QRgb*>(image.bits()))
    , m_stride(image.bytesPerLine() / qsizetype(sizeof(QRgb)))
    , m_width(image.width())
    , m_height(image.height())
{
}

void PixelRows::fillSpan(int y, int left, int right, QRgb pixel)
{
    left = std::max(left, 0);
    right = std::min(right, m_width);
    if (y < 0 || y >= m_height || left >= right)
        return;
    QRgb* row = m_pixels + y * m_stride;
    std::fill(row + left, row + right, pixel);
}

void PixelRows::fillColumn(int x, int top, int bottom, QRgb pixel)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height);
    if (x < 0 || x >= m_width || top >= bottom)
        return;
    QRgb* at = m_pixels + top * m_stride + x;
    for (int y = top; y < bottom; ++y, at += m_stride)
        *at = pixel;
}

} // namespace platform
