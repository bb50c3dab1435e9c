#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

namespace platform {

// A picture object: an image shared by everyone who holds it and never changed after creation.
// A default-constructed picture is "no picture", with handle 0.
class Picture {
public:
    Picture() = default;
    explicit Picture(const QImage& image);

    // Non-zero for a picture, unique while it lives; 0 for none.
    std::uintptr_t Handle() const { return reinterpret_cast<std::uintptr_t>(m_image.get()); }
    int Width() const { return m_image ? m_image->width() : 0; }
    int Height() const { return m_image ? m_image->height() : 0; }
    // A null image for no picture.
    const QImage& image() const;

    // The same object, or both none.
    bool operator==(const Picture& other) const { return m_image == other.m_image; }
    bool operator!=(const Picture& other) const { return !(*this == other); }

private:
    std::shared_ptr<const QImage> m_image;
};

} // namespace platform
