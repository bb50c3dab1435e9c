#include "platform/gdi/Pixels.h"

namespace platform {

namespace {

bool contains(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

} // namespace

Colour SetPixel(HDC hdc, int x, int y, Colour colour)
{
    if (!contains(hdc->image, x, y))
        return CLR_INVALID;
    reinterpret_cast<QRgb*>(hdc->image.scanLine(y))[x] = toQRgb(colour);
    return colour & 0x00FFFFFF;
}

Colour GetPixel(HDC hdc, int x, int y)
{
    if (!contains(hdc->image, x, y))
        return CLR_INVALID;
    return fromQRgb(reinterpret_cast<const QRgb*>(hdc->image.constScanLine(y))[x]);
}

} // namespace platform
