#pragma once

#include <QMouseEvent>

#include <cstdint>

namespace platform {

// Windows virtual-key code of a Qt key (space 32, Enter 13, letters 65-90, ...); 0 for keys
// that have none. Of the modifiers only the keypad's counts: it tells the keypad's digits and
// operators from those of the main block.
std::int16_t windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// Shift state as a mask: 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t shiftMask(Qt::KeyboardModifiers modifiers);

// Mouse buttons as a mask: 1 left, 2 right, 4 middle.
std::int16_t buttonMask(Qt::MouseButtons buttons);

} // namespace platform
