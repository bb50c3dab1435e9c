#pragma once

#include <QImage>

class QSvgRenderer;

namespace packaging {

// The scalable icon drawn smoothly at SIZE x SIZE pixels, transparent where it draws nothing: the
// icons from 32 pixels up, for the desktop's themes and for the Windows icon file alike.
QImage drawnIcon(QSvgRenderer& icon, int size);

} // namespace packaging
