/*
 * Creates the black 32-bit images that device contexts draw on.
 */
#include "platform/gdi/DeviceContext.h"

namespace platform {

QImage makeDeviceImage(int width, int height)
{
    // 96 / 0.0254 is about 3779.5, rounded up.
    constexpr int dotsPerMeterAt96Dpi = 3780;
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(dotsPerMeterAt96Dpi);
    image.fill(Qt::black);
    return image;
}

} // namespace platform
