#pragma once

#include <QImage>

namespace platform {

// Direct access to the pixels of an image for the horizontal and vertical runs that the drawing
// calls make. Taking it detaches the image once, not once per run.
class PixelRows {
public:
    explicit PixelRows(QImage& image);

    // Sets pixels [left, right) of row y, clipped to the image.
    void fillSpan(int y, int left, int right, QRgb pixel);
    // Sets pixels [top, bottom) of column x, clipped likewise.
    void fillColumn(int x, int top, int bottom, QRgb pixel);

private:
    QRgb* m_pixels;
    qsizetype m_stride;
    int m_width;
    int m_height;
};

} // namespace platform
