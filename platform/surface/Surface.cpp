#include "platform/surface/Surface.h"

#include "platform/gdi/Lines.h"
#include "platform/gdi/PixelRows.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Rounding.h"

namespace platform {

Surface::Surface()
{
    m_dc.image = makeDeviceImage(0, 0);
    m_text.setFont(m_dc.font);
}

void Surface::resize(int width, int height)
{
    m_dc.image = makeDeviceImage(width, height);
    m_dc.image.fill(toQRgb(m_backColour));
}

void Surface::Cls()
{
    m_dc.image.fill(toQRgb(m_backColour));
    m_currentX = 0;
    m_currentY = 0;
}

void Surface::PSet(double x, double y, Colour colour)
{
    SetPixel(&m_dc, toPixel(x), toPixel(y), colour);
}

Colour Surface::Point(double x, double y)
{
    return GetPixel(&m_dc, toPixel(x), toPixel(y));
}

void Surface::Line(double x1, double y1, double x2, double y2, Colour colour)
{
    const Colour pen = m_dc.penColour;
    m_dc.penColour = colour;
    MoveToEx(&m_dc, toPixel(x1), toPixel(y1), nullptr);
    LineTo(&m_dc, toPixel(x2), toPixel(y2));
    m_dc.penColour = pen;
}

void Surface::Print(const QString& text)
{
    const int left = toPixel(m_currentX);
    const int top = toPixel(m_currentY);
    const QRgb pen = toQRgb(m_dc.penColour);
    PixelRows pixels(m_dc.image);
    for (const TextLayouts::InkRun& run : m_text.ink(text))
        pixels.fillSpan(top + run.y, left + run.left, left + run.right, pen);
}

double Surface::TextWidth(const QString& text) const
{
    return toScale(m_text.width(text));
}

double Surface::TextHeight(const QString&) const
{
    return toScale(m_text.metrics().height());
}

void Surface::setFont(const QFont& font)
{
    m_dc.font = font;
    m_text.setFont(font);
}

int Surface::toPixel(double value) const
{
    return roundHalfEven(m_scale == Scale::Twips ? value / TwipsPerPixel : value);
}

} // namespace platform
