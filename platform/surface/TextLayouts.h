#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// Lays out and measures text in one font as the surface prints it: unsmoothed, at 96 dots per
// inch. Laying out is the costly part of printing a caption again and again, so the last text
// printed and the last text measured keep theirs.
class TextLayouts {
public:
    // A horizontal run of the text's marks, [left, right) on row y, from its top-left corner.
    struct InkRun {
        int y;
        int left;
        int right;
    };

    void setFont(const QFont& font);

    const QFontMetrics& metrics();
    int width(const QString& text);
    const std::vector<InkRun>& ink(const QString& text);

private:
    QFont m_font;
    std::optional<QFontMetrics> m_metrics;
    QString m_measured;
    int m_measuredWidth = 0;
    std::optional<QString> m_inked;
    std::vector<InkRun> m_ink;
};

} // namespace platform
