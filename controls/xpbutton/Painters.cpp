#include "controls/xpbutton/Guarded.h"
#include "controls/xpbutton/Layout.h"
#include "controls/xpbutton/XPButton.h"
#include "drawing/ModXPButton.h"
#include "platform/gdi/BitBlt.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Rounding.h"

#include <optional>

using xpbutton::guarded;

namespace {

constexpr platform::Colour DisabledIconGrey = 0x0099A8AC;
constexpr platform::Colour Replaced = 0x00000000;
constexpr platform::Colour FocusDot = 0x00000000;

// The whole of `source` onto `destination` at `at`.
void blit(platform::HDC destination, platform::POINT at, platform::PictureBox& source,
          std::uint32_t operation)
{
    platform::BitBlt(destination, at.x, at.y, platform::roundHalfEven(source.ScaleWidth()),
                     platform::roundHalfEven(source.ScaleHeight()), source.hDC(), 0, 0, operation);
}

} // namespace

// The icon through its mask: AND, then OR. Disabled, the mask greyed in imgDis goes through both
// passes, which leave an exact copy of it. Every step is guarded.
void XPButton::PaintIcon()
{
    if (!imgMask.Picture().Handle() || !imgIcon.Picture().Handle())
        return;
    if (!m_Enabled) {
        guarded([this] { imgDis.setPicture(imgMask.Picture()); });
        guarded([this] { ReplaceColor(imgDis, Replaced, DisabledIconGrey); });
    }
    platform::PictureBox& andPass = m_Enabled ? imgMask : imgDis;
    platform::PictureBox& orPass = m_Enabled ? imgIcon : imgDis;
    std::optional<platform::POINT> at;
    guarded([&] {
        at = xpbutton::iconPosition(W(), H(), orPass.ScaleWidth(), imgIcon.ScaleHeight(), m_IconAlignment);
    });
    if (!at)
        return;
    guarded([&] { blit(surface().hDC(), *at, andPass, platform::SRCAND); });
    guarded([&] { blit(surface().hDC(), *at, orPass, platform::SRCPAINT); });
}

// Printed in twips; the scale goes back to pixels on every way out.
void XPButton::PaintCaption(QString CaptionText, std::int32_t Alignment)
{
    platform::Surface& canvas = surface();
    struct BackToPixels {
        platform::Surface& canvas;
        ~BackToPixels() { canvas.setScaleMode(platform::Surface::Scale::Pixels); }
    } restore{canvas};
    canvas.setScaleMode(platform::Surface::Scale::Twips);
    // Only a right-aligned or centred caption needs its width.
    const double Tw = Alignment == 1 || Alignment == 2 ? canvas.TextWidth(CaptionText) : 0;
    const auto at = xpbutton::captionPosition(canvas.ScaleWidth(), canvas.ScaleHeight(), Tw,
                                              canvas.TextHeight(CaptionText), Alignment);
    if (!at)
        return;
    canvas.setCurrentX(at->x);
    canvas.setCurrentY(at->y);
    canvas.Print(CaptionText);
}

void XPButton::PaintFocusDots()
{
    platform::setPixels(surface().hDC(), xpbutton::focusDots(W(), H()), FocusDot);
}
