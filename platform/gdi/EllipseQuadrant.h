#pragma once

#include "platform/gdi/Records.h"

#include <vector>

namespace platform {

// The lower-right quarter of the ellipse that fits a box of width x height pixels (both at least
// 2), as the real platform rasterises the corners of its rounded rectangles: an integer walk that
// starts at the box's right edge on the middle row and steps left and down by the error of the
// ellipse's equation, each step to whichever neighbour keeps that error smallest (the published
// "plotEllipseRect" way, in its first-quadrant form, without its final fix-up of flat tips). All in
// the box's own coordinates, (0, 0) at its top-left pixel.
struct EllipseQuadrant {
    // The pixels of the walk, in its order: RoundRect draws them.
    std::vector<POINT> points;
    // For each row from height / 2 down to height - 1, the x at which the walk first stood on it,
    // its state after the last step included; -1 for a row the walk never reached.
    std::vector<int> firstX;
    // Where the walk ended.
    int lastX = 0;
};

EllipseQuadrant ellipseQuadrant(int width, int height);

// The pixels that each end of the corner rows of a rounded region loses, from its top row down:
// one for each of the ceil(height / 2) rows the corner ellipse spans. None for an ellipse under 2
// pixels either way: the corners stay square. A row the walk never reached (a tall, narrow corner)
// keeps the walk's last width.
std::vector<int> cornerCuts(int ellipseWidth, int ellipseHeight);

} // namespace platform
