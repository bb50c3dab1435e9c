#pragma once

#include "platform/surface/Picture.h"
#include "platform/surface/Surface.h"

namespace platform {

// A hidden picture box that sizes itself to its picture and keeps a persistent image: it copies
// the picture in when it gets one, and pixel writes change that image, never the picture.
class PictureBox : public Surface {
public:
    const platform::Picture& Picture() const { return m_picture; }
    void setPicture(const platform::Picture& picture);

private:
    platform::Picture m_picture;
};

} // namespace platform
