#pragma once

#include "platform/gdi/Colour.h"
#include "platform/surface/PictureBox.h"

// Sets every pixel of PicBox's image that is exactly OldColor to NewColor, column by column,
// through the box's own pixel calls. Leaves the box's scale in pixels; its picture is untouched.
void ReplaceColor(platform::PictureBox& PicBox, const platform::Colour& OldColor,
                  const platform::Colour& NewColor);
