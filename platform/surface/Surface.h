#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/DeviceContext.h"

#include "platform/surface/TextLayouts.h"

#include <QFont>
#include <QString>

namespace platform {

// The drawing surface of a control or picture box as drawing code of the host's kind sees it:
// a scale (pixels, or twips at 15 to the pixel), colours, a print position and a device context.
// Coordinates and sizes are in the current scale; a real that becomes a pixel is rounded half to
// even. Text goes through QPainter on the same image; everything else through the gdi layer.
class Surface {
public:
    enum class Scale { Twips, Pixels };
    static constexpr double TwipsPerPixel = 15;

    Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // A new image of the given size in pixels, filled with the background colour.
    void resize(int width, int height);

    Scale ScaleMode() const { return m_scale; }
    void setScaleMode(Scale scale) { m_scale = scale; }
    double ScaleWidth() const { return toScale(m_dc.image.width()); }
    double ScaleHeight() const { return toScale(m_dc.image.height()); }

    // The fore colour is the pen of lines and shapes and the colour of printed text.
    Colour ForeColor() const { return m_dc.penColour; }
    void setForeColor(Colour colour) { m_dc.penColour = colour; }
    Colour BackColor() const { return m_backColour; }
    void setBackColor(Colour colour) { m_backColour = colour; }
    const QFont& Font() const { return m_dc.font; }
    void setFont(const QFont& font);

    double CurrentX() const { return m_currentX; }
    void setCurrentX(double x) { m_currentX = x; }
    double CurrentY() const { return m_currentY; }
    void setCurrentY(double y) { m_currentY = y; }

    // Fills the surface with the background colour and moves the print position to (0, 0).
    void Cls();
    void PSet(double x, double y, Colour colour);
    // CLR_INVALID outside the surface.
    Colour Point(double x, double y);
    // A solid line in `colour`; the second point is left out, as the platform's line does.
    void Line(double x1, double y1, double x2, double y2, Colour colour);
    // Prints with the text's top-left corner at the print position, background left unpainted.
    void Print(const QString& text);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    HDC hDC() { return &m_dc; }
    const QImage& image() const { return m_dc.image; }

protected:
    DeviceContext& deviceContext() { return m_dc; }

private:
    double toScale(int pixels) const { return m_scale == Scale::Twips ? pixels * TwipsPerPixel : pixels; }
    int toPixel(double value) const;

    DeviceContext m_dc;
    Colour m_backColour = 0x00FFFFFF;
    Scale m_scale = Scale::Pixels;
    double m_currentX = 0;
    double m_currentY = 0;
    mutable TextLayouts m_text;
};

} // namespace platform
