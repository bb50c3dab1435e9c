#include "controls/xpbutton/Guarded.h"
#include "controls/xpbutton/Styles.h"
#include "controls/xpbutton/XPButton.h"
#include "drawing/clsGradient.h"
#include "platform/gdi/RoundRect.h"
#include "platform/user/User.h"

#include <memory>
#include <stdexcept>

using xpbutton::guarded;

namespace {

constexpr std::int32_t Vertical = 1;

// A step on a gradient filler that could not be made fails like any other step.
clsGradient& existing(clsGradient* gradient)
{
    if (!gradient)
        throw std::runtime_error("no gradient filler");
    return *gradient;
}

} // namespace

// Repaints every layer from scratch, in a fixed order: window region, background, border,
// bevel, focus dots, icon, caption. Nothing is cached; a failing step is skipped.
void XPButton::RedrawButton()
{
    ++m_redraws;
    guarded([this] {
        platform::SetWindowRgn(
            hWnd(), platform::CreateRoundRectRgn(0, 0, W(), H(), m_RoundedValue, m_RoundedValue), true);
    });
    std::unique_ptr<clsGradient> gradient;
    guarded([&gradient] { gradient = std::make_unique<clsGradient>(); });

    const xpbutton::ColourStyle* style = xpbutton::colourStyle(m_ColorStyle);
    if (!style)
        drawBare();
    else if (!m_Enabled)
        drawDisabled(gradient.get());
    else
        drawEnabled(*style, gradient.get());
}

void XPButton::UserControl_Paint()
{
    surface().Cls();
    RedrawButton();
}

void XPButton::drawEnabled(const xpbutton::ColourStyle& style, clsGradient* gradient)
{
    drawBase(gradient, style.backgroundStart, style.backgroundEnd, style.border);
    if (IsHot && !IsPressed) {
        drawBevel(style.hot);
    } else if (HasFocus && !IsPressed) {
        drawBevel(style.focused);
        if (m_FocusDottedRect)
            guarded([this] { PaintFocusDots(); });
    } else if (IsPressed) {
        drawBase(gradient, style.pressedStart, style.pressedEnd, style.border);
        drawBevel(style.pressed);
        if (HasFocus && m_FocusDottedRect)
            guarded([this] { PaintFocusDots(); });
    }
    guarded([this] { PaintIcon(); });
    guarded([this] { surface().setForeColor(static_cast<platform::Colour>(m_ForeColor)); });
    guarded([this] { PaintCaption(m_Caption, m_CaptionAlignment); });
}

// One look for every style: flat, grey, no bevel and no focus dots whatever the state.
void XPButton::drawDisabled(clsGradient* gradient)
{
    drawBase(gradient, xpbutton::DisabledBackground, xpbutton::DisabledBackground, xpbutton::DisabledGrey);
    guarded([this] { PaintIcon(); });
    guarded([this] { surface().setForeColor(xpbutton::DisabledGrey); });
    guarded([this] { PaintCaption(m_Caption, m_CaptionAlignment); });
}

// An unknown style paints nothing but the focus dots, and those only while hot.
void XPButton::drawBare()
{
    if (IsHot && m_FocusDottedRect)
        guarded([this] { PaintFocusDots(); });
}

// A gradient that cannot be had skips its two steps; the border is drawn all the same.
void XPButton::drawBase(clsGradient* gradient, platform::Colour start, platform::Colour end,
                        platform::Colour border)
{
    guarded([this, gradient] { existing(gradient).DefineRect(0, 0, W(), H()); });
    guarded([this, gradient, start, end] {
        existing(gradient).DrawGradient(surface().hDC(), Vertical, start, end);
    });
    guarded([this, border] { surface().setForeColor(border); });
    guarded([this] {
        platform::RoundRect(surface().hDC(), 0, 0, W() - 1, H() - 1, m_RoundedValue, m_RoundedValue);
    });
}

void XPButton::drawBevel(const xpbutton::Bevel& bevel)
{
    for (std::size_t line = 0; line < bevel.count; ++line) {
        guarded([this, &bevel, line] {
            const auto [from, to] = xpbutton::bevelLine(line, W(), H());
            surface().Line(from.x, from.y, to.x, to.y, bevel.lines[line]);
        });
    }
}
