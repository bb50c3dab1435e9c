#include "platform/surface/TextLayouts.h"

#include "platform/gdi/DeviceContext.h"

#include <QPainter>

namespace platform {

namespace {

// Text is pixel-exact in the fore colour, like every other mark on the surface.
QFont printFont(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The marked pixels of an image drawn white on black, as runs, moved by -origin.
std::vector<TextLayouts::InkRun> runsOf(const QImage& image, QPoint origin)
{
    std::vector<TextLayouts::InkRun> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if ((row[x] & 0xFFFFFF) == 0) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < image.width() && (row[x] & 0xFFFFFF) != 0)
                ++x;
            runs.push_back({y - origin.y(), left - origin.x(), x - origin.x()});
        }
    }
    return runs;
}

} // namespace

void TextLayouts::setFont(const QFont& font)
{
    m_font = printFont(font);
    m_metrics.reset();
    m_measured.clear();
    m_measuredWidth = 0;
    m_inked.reset();
}

// Measured at the resolution every device image has, whatever the surface's size.
const QFontMetrics& TextLayouts::metrics()
{
    static const QImage device = makeDeviceImage(1, 1);
    if (!m_metrics)
        m_metrics.emplace(m_font, &device);
    return *m_metrics;
}

int TextLayouts::width(const QString& text)
{
    if (text != m_measured) {
        m_measured = text;
        m_measuredWidth = metrics().horizontalAdvance(text);
    }
    return m_measuredWidth;
}

// Drawn once on a scratch image with room all round for marks that reach past the advance.
const std::vector<TextLayouts::InkRun>& TextLayouts::ink(const QString& text)
{
    if (m_inked == text)
        return m_ink;
    const int margin = metrics().height();
    QImage scratch = makeDeviceImage(width(text) + 2 * margin, 3 * margin);
    {
        QPainter painter(&scratch);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(margin, margin + metrics().ascent()), text);
    }
    m_ink = runsOf(scratch, QPoint(margin, margin));
    m_inked = text;
    return m_ink;
}

} // namespace platform
