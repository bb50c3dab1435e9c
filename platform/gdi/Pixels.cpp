#include "platform/gdi/Pixels.h"

namespace platform {

Colour SetPixel(HDC hdc, int x, int y, Colour colour)
{
    if (!hdc->image.valid(x, y))
        return CLR_INVALID;
    reinterpret_cast<QRgb*>(hdc->image.scanLine(y))[x] = toQRgb(colour);
    return colour & 0x00FFFFFF;
}

Colour GetPixel(HDC hdc, int x, int y)
{
    if (!hdc->image.valid(x, y))
        return CLR_INVALID;
    return fromQRgb(reinterpret_cast<const QRgb*>(hdc->image.constScanLine(y))[x]);
}

} // namespace platform
