#pragma once

#include <QRegion>

#include <utility>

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

} // namespace platform
