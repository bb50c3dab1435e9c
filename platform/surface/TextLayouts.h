#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>
#include <QString>

#include <optional>

namespace platform {

// Lays out and measures text in one font as the surface prints it: unsmoothed, at 96 dots per
// inch. Laying out is the costly part of printing a caption again and again, so the last text
// printed and the last text measured keep theirs.
class TextLayouts {
public:
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);

    const QFontMetrics& metrics();
    int width(const QString& text);
    const QStaticText& layout(const QString& text);

private:
    QFont m_font;
    std::optional<QFontMetrics> m_metrics;
    QString m_measured;
    int m_measuredWidth = 0;
    std::optional<QStaticText> m_layout;
};

} // namespace platform
