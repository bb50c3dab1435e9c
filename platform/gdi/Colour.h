#pragma once

#include <QRgb>

#include <cstdint>

namespace platform {

// A colour reference: 0x00BBGGRR, red in the low byte. Two colours are equal only when all
// 32 bits are, so a set high byte makes a different (and never a valid) colour.
using Colour = std::uint32_t;

// What a pixel read outside the picture gives; no 0x00BBGGRR colour equals it.
inline constexpr Colour CLR_INVALID = 0xFFFFFFFF;

constexpr Colour RGB(int red, int green, int blue)
{
    return static_cast<Colour>(red & 0xFF) | static_cast<Colour>(green & 0xFF) << 8 |
           static_cast<Colour>(blue & 0xFF) << 16;
}

constexpr int GetRValue(Colour colour)
{
    return static_cast<int>(colour & 0xFF);
}
constexpr int GetGValue(Colour colour)
{
    return static_cast<int>(colour >> 8 & 0xFF);
}
constexpr int GetBValue(Colour colour)
{
    return static_cast<int>(colour >> 16 & 0xFF);
}

// Pixels of a Format_RGB32 image hold 0xffRRGGBB; the high byte of a colour is dropped.
constexpr QRgb toQRgb(Colour colour)
{
    return 0xFF000000u | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}

constexpr Colour fromQRgb(QRgb pixel)
{
    return (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
}

} // namespace platform
