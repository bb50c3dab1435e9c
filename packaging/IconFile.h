#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

class QImage;

namespace packaging {

// A Windows icon file holding IMAGES in their order, each square and 1 to 256 pixels a side. Below
// 256 an image is kept as a 32-bit bitmap with its mask, which every reader knows; at 256 as PNG,
// the way Windows itself keeps that size. None when an image has another shape, or there is none.
std::optional<QByteArray> iconFile(const QList<QImage>& images);

} // namespace packaging
