#include "tests/support/Pixels.h"

#include "platform/gdi/Pixels.h"

namespace pixels {

platform::DeviceContext canvas(int width, int height, platform::Colour fill)
{
    platform::DeviceContext dc;
    dc.image = platform::makeDeviceImage(width, height);
    dc.image.fill(platform::toQRgb(fill));
    return dc;
}

QImage filled(int width, int height, QRgb pixel)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(pixel);
    return image;
}

QStringList picture(int width, int height, const std::function<bool(QPoint)>& marked)
{
    QStringList rows;
    for (int y = 0; y < height; ++y) {
        QString row;
        for (int x = 0; x < width; ++x)
            row += marked(QPoint(x, y)) ? '#' : '.';
        rows << row;
    }
    return rows;
}

QStringList picture(platform::DeviceContext& dc, platform::Colour ink)
{
    return picture(dc.image.width(), dc.image.height(),
                   [&](QPoint at) { return platform::GetPixel(&dc, at.x(), at.y()) == ink; });
}

QStringList picture(const QRegion& region, int width, int height)
{
    return picture(width, height, [&](QPoint at) { return region.contains(at); });
}

int count(const QImage& image, QRect area, QRgb pixel)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += image.pixel(x, y) == pixel;
    return found;
}

QRect inkBounds(QRect area, const std::function<bool(QPoint)>& isInk)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(QPoint(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect inkBounds(const QImage& image, QRgb background)
{
    return inkBounds(image.rect(), [&](QPoint at) { return image.pixel(at) != background; });
}

} // namespace pixels
