/*
 * Swaps one exact colour for another by reading and rewriting a picture box's pixels one at a
 * time.
 */
#include "drawing/ModXPButton.h"

#include "platform/gdi/Rounding.h"

void ReplaceColor(platform::PictureBox& PicBox, const platform::Colour& OldColor,
                  const platform::Colour& NewColor)
{
    // Has to come first, since the sizes and coordinates below count in pixels.
    PicBox.setScaleMode(platform::Surface::Scale::Pixels);
    const std::int32_t width = platform::roundHalfEven(PicBox.ScaleWidth());
    const std::int32_t height = platform::roundHalfEven(PicBox.ScaleHeight());
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            if (PicBox.Point(x, y) == OldColor)
                PicBox.PSet(x, y, NewColor);
        }
    }
}
