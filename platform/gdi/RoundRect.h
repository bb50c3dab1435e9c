#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QRegion>

namespace platform {

// A window region: the area a window may paint and be hit in.
class Region {
public:
    Region() = default;
    explicit Region(QRegion area)
        : m_area(std::move(area))
    {
    }

    operator const QRegion&() const { return m_area; }
    bool operator==(const Region& other) const { return m_area == other.m_area; }
    bool operator!=(const Region& other) const { return !(*this == other); }

private:
    QRegion m_area;
};

// The filled rounded rectangle over [left, right) x [top, bottom).
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

// A 1-pixel outline of the same shape in the pen colour; nothing inside is filled.
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

} // namespace platform
