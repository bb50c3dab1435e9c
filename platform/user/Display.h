#pragma once

#include <QString>

#include <optional>

namespace platform {

// Why no window could be opened on the display this process would use, or nothing when it can
// (or when another window system was asked for, which then speaks for itself). Call before the
// QApplication exists: Qt gives up on a missing display by aborting. On Windows nothing is ever
// missing: every session has its desktop.
std::optional<QString> missingDisplay();

} // namespace platform
