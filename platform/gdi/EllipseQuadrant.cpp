/*
 * Walks a quarter of an ellipse in whole-number steps and turns the walk into the pixels to trim
 * from each corner row. The walk records its points for outlines and, for each row, the x where it
 * first arrived, from which cornerCuts derives its widths.
 */
#include "platform/gdi/EllipseQuadrant.h"

#include <cstdint>

namespace platform {

// The walk's error terms grow with the square of the box: 64-bit, so that boxes of thousands of
// pixels stay exact.
EllipseQuadrant ellipseQuadrant(int width, int height)
{
    const std::int64_t a = width - 1;
    const std::int64_t b = height - 1;
    const std::int64_t odd = b & 1;
    const std::int64_t growX = 8 * b * b;
    const std::int64_t growY = 8 * a * a;
    std::int64_t dx = 4 * b * b * (1 - a);
    std::int64_t dy = 4 * a * a * (1 + odd);
    std::int64_t error = dx + dy + a * a * odd;

    EllipseQuadrant quadrant;
    const int middle = height / 2;
    quadrant.firstX.assign(static_cast<std::size_t>(height - middle), -1);
    int x = width - 1;
    int y = middle;
    const auto reached = [&] {
        if (y < height && quadrant.firstX[static_cast<std::size_t>(y - middle)] < 0)
            quadrant.firstX[static_cast<std::size_t>(y - middle)] = x;
    };
    reached();
    while (x >= width / 2) {
        quadrant.points.push_back({x, y});
        // Taken once, before either step changes the error, so both tests judge the same position
        // and may both pass, giving a diagonal step.
        const std::int64_t twice = 2 * error;
        if (twice >= dx) {
            --x;
            dx += growX;
            error += dx;
        }
        if (twice <= dy) {
            ++y;
            dy += growY;
            error += dy;
        }
        reached();
    }
    quadrant.lastX = x;
    return quadrant;
}

std::vector<int> cornerCuts(int ellipseWidth, int ellipseHeight)
{
    if (ellipseWidth < 2 || ellipseHeight < 2)
        return {};
    const EllipseQuadrant quadrant = ellipseQuadrant(ellipseWidth, ellipseHeight);
    const int middle = ellipseHeight / 2;
    std::vector<int> cuts;
    for (int row = 0; row < ellipseHeight - middle; ++row) {
        // The walk covers the lower half, so the top row reads the last entry. A 5 x 5 ellipse has
        // firstX 4, 4, 3 and yields cuts 1, 0, 0.
        const int reached = quadrant.firstX[static_cast<std::size_t>(ellipseHeight - 1 - row - middle)];
        cuts.push_back(ellipseWidth - 1 - (reached >= 0 ? reached : quadrant.lastX));
    }
    return cuts;
}

} // namespace platform
