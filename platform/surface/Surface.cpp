#include "platform/surface/Surface.h"

#include "platform/gdi/Lines.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Rounding.h"

#include <QFontMetrics>
#include <QPainter>

namespace platform {

namespace {

// Text is pixel-exact in the fore colour, like every other mark on the surface.
QFont printFont(QFont font) {
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Text is measured at the resolution every device image has, whatever this surface's size.
QFontMetrics metricsOf(const QFont& font) {
    static const QImage device = makeDeviceImage(1, 1);
    return QFontMetrics(printFont(font), &device);
}

} // namespace

Surface::Surface() {
    m_dc.image = makeDeviceImage(0, 0);
}

void Surface::Resize(int width, int height) {
    m_dc.image = makeDeviceImage(width, height);
    m_dc.image.fill(toQRgb(m_backColour));
}

void Surface::Cls() {
    m_dc.image.fill(toQRgb(m_backColour));
    m_currentX = 0;
    m_currentY = 0;
}

void Surface::PSet(double x, double y, Colour colour) {
    SetPixel(&m_dc, toPixel(x), toPixel(y), colour);
}

Colour Surface::Point(double x, double y) {
    return GetPixel(&m_dc, toPixel(x), toPixel(y));
}

void Surface::Line(double x1, double y1, double x2, double y2, Colour colour) {
    const Colour pen = m_dc.penColour;
    m_dc.penColour = colour;
    MoveToEx(&m_dc, toPixel(x1), toPixel(y1), nullptr);
    LineTo(&m_dc, toPixel(x2), toPixel(y2));
    m_dc.penColour = pen;
}

void Surface::Print(const QString& text) {
    if (m_dc.image.isNull())
        return;
    QPainter painter(&m_dc.image);
    painter.setFont(printFont(m_dc.font));
    painter.setPen(QColor::fromRgb(toQRgb(m_dc.penColour)));
    const QFontMetrics metrics = metricsOf(m_dc.font);
    painter.drawText(QPoint(toPixel(m_currentX), toPixel(m_currentY) + metrics.ascent()), text);
}

double Surface::TextWidth(const QString& text) const {
    return toScale(metricsOf(m_dc.font).horizontalAdvance(text));
}

double Surface::TextHeight(const QString&) const {
    return toScale(metricsOf(m_dc.font).height());
}

int Surface::toPixel(double value) const {
    return roundHalfEven(m_scale == Scale::Twips ? value / TwipsPerPixel : value);
}

} // namespace platform
