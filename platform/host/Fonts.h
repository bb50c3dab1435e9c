#pragma once

#include <QStringList>

namespace platform {

// Texts may ask for faces of another desktop (Chinese ones such as "微软雅黑"). Where one of
// `families` is not installed, an installed CJK family stands in, so no text renders as boxes.
void substituteMissingFontFamilies(const QStringList& families);

} // namespace platform
