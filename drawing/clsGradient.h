#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Records.h"

#include <cstdint>

// Fills a rectangle of a device context with a linear two-colour gradient.
class clsGradient {
public:
    // Stores the rectangle as given: neither ordered nor clipped.
    void DefineRect(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);

    // Direction 0 runs from StartColor at the left edge to EndColor at the right, 1 from the top
    // edge to the bottom; any other value paints nothing. The high byte of a colour is ignored.
    void DrawGradient(platform::HDC hDC, const std::int32_t& Direction, platform::Colour StartColor,
                      platform::Colour EndColor) const;

    const platform::RECT& Bounds() const { return m_bounds; }

private:
    friend class TestDrawing;

    static platform::TRIVERTEX vertex(std::int32_t x, std::int32_t y, platform::Colour colour);
    // The signed 16-bit value with the bit pattern of v, for v in -32768..98303; overflow outside.
    static std::int16_t ToSignedWord(std::int32_t v);

    platform::RECT m_bounds;
};
