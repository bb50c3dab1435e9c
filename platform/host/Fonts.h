#pragma once

namespace platform {

// The program's texts ask for the desktop's Chinese faces ("微软雅黑", "宋体"). Where such a
// family is not installed, an installed CJK family stands in, so no text renders as boxes.
void substituteMissingFontFamilies();

} // namespace platform
