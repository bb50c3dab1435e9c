/*
 * Answers a request for an image with one shared transparent pixel, and a request for anything
 * else with an empty value.
 */
#include "platform/web/qnetwork/ResourcelessDocument.h"

#include <QImage>

namespace platform {

QVariant ResourcelessDocument::loadResource(int type, const QUrl&)
{
    if (type != QTextDocument::ImageResource)
        return {};
    static const QImage blank = [] {
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.fill(Qt::transparent);
        return pixel;
    }();
    return blank;
}

} // namespace platform
