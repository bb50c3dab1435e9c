#pragma once

#include <QString>

namespace platform {

// Show states of a started program's first window.
constexpr int SW_SHOWMINIMIZED = 2;

// Starts a program from `commandLine` and returns its process id, or 0 when nothing could be
// started. No shell reads the line: it is split as the platform's C runtime splits it. The
// platform's web browser, given one http or https address, is the desktop's default browser here.
// The show state is accepted and has no effect: a program started on this desktop opens its
// windows as its window manager places them.
qint64 Shell(const QString& commandLine, int showState) noexcept;

} // namespace platform
