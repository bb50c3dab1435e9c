/*
 * Turns a stored rectangle and two colours into a two-vertex mesh and paints it with one
 * GradientFill call. DefineRect comes before DrawGradient, which reads its corners from m_bounds;
 * the rectangle stays for later draws.
 */
#include "drawing/clsGradient.h"

#include "platform/gdi/GradientFill.h"
#include "platform/gdi/SetRect.h"

#include <stdexcept>

void clsGradient::DefineRect(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    platform::SetRect(&m_bounds, X1, Y1, X2, Y2);
}

void clsGradient::DrawGradient(platform::HDC hDC, const std::int32_t& Direction, platform::Colour StartColor,
                               platform::Colour EndColor) const
{
    const platform::TRIVERTEX vertices[2] = {
        vertex(m_bounds.left, m_bounds.top, StartColor),
        vertex(m_bounds.right, m_bounds.bottom, EndColor),
    };
    // The indices refer to vertices, so the start corner must stay first and the end corner
    // second.
    const platform::GRADIENT_RECT mesh{0, 1};
    // A negative direction becomes a mode no fill knows, so nothing is painted.
    platform::GradientFill(hDC, vertices, 2, &mesh, 1, static_cast<std::uint32_t>(Direction));
}

platform::TRIVERTEX clsGradient::vertex(std::int32_t x, std::int32_t y, platform::Colour colour)
{
    // Each 8-bit channel goes into the high byte of its 16-bit vertex channel.
    const auto channel = [colour](int shift) {
        return static_cast<platform::COLOR16>(
            ToSignedWord(static_cast<std::int32_t>(colour >> shift & 0xFF) * 256));
    };
    return {x, y, channel(0), channel(8), channel(16), 0};
}

std::int16_t clsGradient::ToSignedWord(std::int32_t v)
{
    // A channel of 0x80 arrives as 32768 and becomes -32768; 0xFF arrives as 65280 and becomes
    // -256, bits 0xFF00.
    const std::int32_t result = v < 32768 ? v : v - 65536;
    if (result < -32768 || result > 32767)
        throw std::overflow_error("ToSignedWord: value out of the 16-bit range");
    return static_cast<std::int16_t>(result);
}
