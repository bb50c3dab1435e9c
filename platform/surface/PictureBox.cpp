#include "platform/surface/PictureBox.h"

#include <QPainter>

namespace platform {

void PictureBox::setPicture(const platform::Picture& picture)
{
    m_picture = picture;
    if (!picture.Handle()) {
        Cls();
        return;
    }
    resize(picture.Width(), picture.Height());
    QPainter(&deviceContext().image).drawImage(0, 0, picture.image());
}

} // namespace platform
