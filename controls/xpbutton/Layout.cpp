/*
 * Turns control, icon and text sizes into whole drawing coordinates without touching a surface;
 * the painters draw at what comes back. Icon and focus dots are in pixels, the caption in twips,
 * so the two must not be mixed.
 */
#include "controls/xpbutton/Layout.h"

#include "platform/gdi/Rounding.h"

namespace xpbutton {

using platform::roundHalfEven;

std::optional<platform::POINT> iconPosition(double W, double H, double iconWidth, double iconHeight,
                                            std::int32_t IconAlignment)
{
    // A half goes to the even neighbour: height 33 with an icon 16 high gives 8.5, so y is 8.
    const std::int32_t y = roundHalfEven(H * 0.5 - iconHeight * 0.5);
    if (IconAlignment == 1)
        return platform::POINT{IconMargin, y};
    if (IconAlignment == 2)
        return platform::POINT{roundHalfEven(W - iconWidth) - IconMargin, y};
    return std::nullopt;
}

std::optional<platform::POINT> captionPosition(double Wt, double Ht, double Tw, double Th,
                                               std::int32_t Alignment)
{
    std::int32_t x = 0;
    switch (Alignment) {
    case 0:
        x = CaptionMargin;
        break;
    case 1:
        x = roundHalfEven(Wt - Tw - CaptionMargin);
        break;
    case 2:
        x = roundHalfEven(Wt * 0.5 - Tw * 0.5);
        break;
    default:
        return std::nullopt;
    }
    // The raise comes off before rounding: 495 high with text 255 high gives 247.5 - 147.5 = 100.
    return platform::POINT{x, roundHalfEven(Ht * 0.5 - (Th * 0.5 + CaptionRaise))};
}

// Every second pixel; each bound is fixed before its run starts.
std::vector<platform::POINT> focusDots(double W, double H)
{
    const std::int32_t lastX = roundHalfEven(W - 5);
    const std::int32_t lastY = roundHalfEven(H - 4); // also the bottom row
    const std::int32_t rightColumn = roundHalfEven(W - 4);
    // A tiny control can put last well below first; unchecked, the negative length would become a
    // huge std::size_t and reserve would throw. At W 81, x runs from 3 to 75 with lastX 76: 37
    // dots.
    const auto runLength = [](std::int32_t first, std::int32_t last) {
        return last < first ? std::size_t(0) : std::size_t((last - first) / 2 + 1);
    };
    std::vector<platform::POINT> dots;
    dots.reserve(2 * runLength(3, lastX) + 2 * runLength(4, lastY));
    for (std::int32_t x = 3; x <= lastX; x += 2)
        dots.push_back({x, 2});
    for (std::int32_t y = 4; y <= lastY; y += 2)
        dots.push_back({2, y});
    for (std::int32_t x = 3; x <= lastX; x += 2)
        dots.push_back({x, lastY});
    for (std::int32_t y = 4; y <= lastY; y += 2)
        dots.push_back({rightColumn, y});
    return dots;
}

} // namespace xpbutton
