#include "platform/surface/TextLayouts.h"

#include "platform/gdi/DeviceContext.h"

#include <QTransform>

namespace platform {

namespace {

// Text is pixel-exact in the fore colour, like every other mark on the surface.
QFont printFont(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

void TextLayouts::setFont(const QFont& font)
{
    m_font = printFont(font);
    m_metrics.reset();
    m_measured.clear();
    m_measuredWidth = 0;
    m_layout.reset();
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
    if (text.isEmpty())
        return 0;
    if (text != m_measured) {
        m_measured = text;
        m_measuredWidth = metrics().horizontalAdvance(text);
    }
    return m_measuredWidth;
}

const QStaticText& TextLayouts::layout(const QString& text)
{
    if (!m_layout || m_layout->text() != text) {
        m_layout.emplace(text);
        m_layout->setTextFormat(Qt::PlainText);
        m_layout->prepare(QTransform(), m_font);
    }
    return *m_layout;
}

} // namespace platform
