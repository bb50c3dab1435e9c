#pragma once

#include "platform/gdi/Records.h"

namespace platform {

// Stores the four coordinates as given: neither ordered nor clipped.
bool SetRect(RECT* rect, int left, int top, int right, int bottom);

} // namespace platform
