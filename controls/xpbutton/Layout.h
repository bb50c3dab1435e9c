#pragma once

#include "platform/gdi/Records.h"

#include <cstdint>
#include <optional>
#include <vector>

// Where the painters of XPButton put things, apart from any surface. Reals become coordinates
// by rounding half to even.
namespace xpbutton {

inline constexpr std::int32_t IconMargin = 5;      // pixels from the left or right edge
inline constexpr std::int32_t CaptionMargin = 100; // twips from the left or right edge
inline constexpr std::int32_t CaptionRaise = 20;   // twips above the vertical centre

// The icon's top-left corner on a W x H control (pixels): left (1) or right (2) aligned,
// centred vertically by `iconHeight`, right-aligned by `iconWidth`. None for another alignment.
std::optional<platform::POINT> iconPosition(double W, double H, double iconWidth, double iconHeight,
                                            std::int32_t IconAlignment);

// The caption's print position on a control Wt x Ht twips for a text Tw x Th twips: left (0),
// right (1) or centre (2), a little above the middle. None for another alignment.
std::optional<platform::POINT> captionPosition(double Wt, double Ht, double Tw, double Th,
                                               std::int32_t Alignment);

// The dotted focus rectangle just inside the border, in drawing order: top, left, bottom, right.
std::vector<platform::POINT> focusDots(double W, double H);

} // namespace xpbutton
