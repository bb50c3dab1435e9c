#pragma once

#include <QtGlobal>

namespace platform {

// The longest address, encoded, that the engine loads. A longer one it drops without a word, and
// its load never ends.
constexpr qsizetype MaxAddressLength = 2 * 1024 * 1024;

} // namespace platform
