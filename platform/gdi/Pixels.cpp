/*
 * Reads and writes single pixels of a device context's image, converting between Colour and QRgb
 * byte order.
 */
#include "platform/gdi/Pixels.h"

#include "platform/gdi/PixelRows.h"

namespace platform {

Colour SetPixel(HDC hdc, int x, int y, Colour colour)
{
    if (!hdc->image.valid(x, y))
        return CLR_INVALID;
    reinterpret_cast<QRgb*>(hdc->image.scanLine(y))[x] = toQRgb(colour);
    // The high byte is dropped, so a successful result never equals CLR_INVALID.
    return colour & 0x00FFFFFF;
}

Colour GetPixel(HDC hdc, int x, int y)
{
    if (!hdc->image.valid(x, y))
        return CLR_INVALID;
    return fromQRgb(reinterpret_cast<const QRgb*>(hdc->image.constScanLine(y))[x]);
}

void setPixels(HDC hdc, const std::vector<POINT>& points, Colour colour)
{
    PixelRows pixels(hdc->image);
    const QRgb pixel = toQRgb(colour);
    // Each point is a one-pixel span, so fillSpan's clipping skips those outside.
    for (const POINT point : points)
        pixels.fillSpan(point.y, point.x, point.x + 1, pixel);
}

} // namespace platform
