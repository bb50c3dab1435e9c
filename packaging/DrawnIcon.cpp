/*
 * Renders an SVG into a new square image.
 */
#include "packaging/DrawnIcon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace packaging {

QImage drawnIcon(QSvgRenderer& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage is uninitialised; without this, stray pixels would show through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    icon.render(&painter);
    return image;
}

} // namespace packaging
