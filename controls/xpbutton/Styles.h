#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Records.h"

#include <array>
#include <cstddef>
#include <utility>

namespace xpbutton {

using platform::Colour;

// A bevel: its lines B1..B8 in drawing order; `count` of them are drawn.
struct Bevel {
    std::array<Colour, 8> lines;
    std::size_t count = 8;
};

struct ColourStyle {
    Colour backgroundStart;
    Colour backgroundEnd;
    Colour border;
    Colour pressedStart;
    Colour pressedEnd;
    Bevel hot;
    Bevel focused;
    Bevel pressed;
};

// Styles 1 and 2 are hot in the same orange.
inline constexpr Bevel OrangeHotBevel{
    {0xCFF0FF, 0x58C3FA, 0x0097E5, 0x69CAFC, 0x89D8FD, 0x60C8FB, 0x30B3F8, 0x61C7FA}};

inline constexpr ColourStyle Style1{
    0xFBFCFC, // background, top edge
    0xEAF0F0, // background, bottom edge
    0x743C00, // border
    0xDDE4E5, // pressed background, top edge
    0xDAE2E2, // pressed background, bottom edge
    OrangeHotBevel,
    {{0xFFE7CE, 0xEABB9C, 0xEE8269, 0xEBBB9C, 0xF6D4BC, 0xEBBC9D, 0xE4AD89, 0xEBBB9D}}, // focused
    {{0xC1CCD1, 0xCBD4D7, 0xEEF1F2, 0xDBE3E4, 0xCFD8DC, 0xD3DBDD, 0xE3E9EA, 0xDBE2E3}}, // pressed
};

inline constexpr ColourStyle Style2{
    0xFFFFFF,
    0xD7C5C6,
    0x743C00,
    0xBDABAC,
    0xFFFFFF,
    OrangeHotBevel,
    {{0xFFE7CE, 0xECBEA0, 0xEE8269, 0xEBBB9C, 0xF6D4BC, 0xFFFFFF, 0xE4AD89, 0xFFFFFF}},
    {{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 4}, // the outer lines only
};

inline constexpr ColourStyle Style3{
    0xF2FFFE,
    0xDBEEF3,
    0x066237,
    0xD2E6EE,
    0xCEE4EC,
    {{0x95C5FC, 0x76AAE8, 0x2572CF, 0x6FA6E7, 0x96BEED, 0x6FA6E7, 0x4F91E3, 0x77ABE7}},
    {{0x8FD1C2, 0x67C7A0, 0x66A7A8, 0x68C6A1, 0x80CBB1, 0x5FC49B, 0x54C190, 0x5DC398}},
    {{0xB4CDDF, 0xBFD4E3, 0xE4F4F8, 0xCFE5EE, 0xC3D9E7, 0xC6DCE8, 0xD8ECF2, 0xCFE4ED}},
};

// The disabled look is one for every style.
inline constexpr Colour DisabledBackground = 0xEAF4F5;
inline constexpr Colour DisabledGrey = 0xBAC7C9;

// Style 1, 2 or 3; nullptr for any other value.
constexpr const ColourStyle* colourStyle(std::int32_t ColorStyle)
{
    switch (ColorStyle) {
    case 1:
        return &Style1;
    case 2:
        return &Style2;
    case 3:
        return &Style3;
    default:
        return nullptr;
    }
}

// The end points of bevel line B(index + 1) on a W x H control, the same in every style.
constexpr std::pair<platform::POINT, platform::POINT> bevelLine(std::size_t index, std::int32_t W,
                                                                std::int32_t H)
{
    constexpr std::size_t Lines = 8;
    const std::array<std::pair<platform::POINT, platform::POINT>, Lines> ends{{
        {{2, 1}, {W - 3, 1}},         // B1 top, outer
        {{1, 2}, {1, H - 3}},         // B2 left, outer
        {{2, H - 3}, {W - 3, H - 3}}, // B3 bottom, outer
        {{W - 3, 2}, {W - 3, H - 3}}, // B4 right, outer
        {{2, 2}, {W - 3, 2}},         // B5 top, inner
        {{2, 2}, {2, H - 3}},         // B6 left, inner
        {{2, H - 4}, {W - 3, H - 4}}, // B7 bottom, inner
        {{W - 4, 2}, {W - 4, H - 3}}, // B8 right, inner
    }};
    return ends[index];
}

} // namespace xpbutton
