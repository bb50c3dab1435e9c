#include "platform/surface/Picture.h"

namespace platform {

Picture::Picture(const QImage& image)
    : m_image(image.isNull() ? nullptr
                             : std::make_shared<const QImage>(image.convertToFormat(QImage::Format_RGB32)))
{
}

const QImage& Picture::image() const
{
    static const QImage none;
    return m_image ? *m_image : none;
}

} // namespace platform
