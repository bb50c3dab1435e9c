/*
 * Fills the caller's rectangle; a null pointer gives false and nothing is written.
 */
#include "platform/gdi/SetRect.h"

namespace platform {

bool SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return false;
    *rect = {left, top, right, bottom};
    return true;
}

} // namespace platform
