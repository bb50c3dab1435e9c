#pragma once

#include <QString>

namespace platform {

// Show states of a started program's first window.
constexpr int SW_SHOWMINIMIZED = 2;

// Starts a program from `commandLine` and returns its process id, or 0 when no new process came of
// it. No command interpreter reads the line: it is split as the platform's C runtime splits it,
// into the program and the rest, its parameters. The platform's web browser, given one http or
// https address, is the desktop's default browser.
//
// On Windows the shell opens the program (ShellExecuteEx) with `showState` for its first window.
// An open the shell hands to a program already running (a browser that takes the address into a
// window it has) starts no process: that gives 0 too, as does one it cannot make, which it shows
// no box for.
//
// On Linux the show state is accepted and has no effect: a program started on this desktop opens
// its windows as its window manager places them.
qint64 Shell(const QString& commandLine, int showState) noexcept;

} // namespace platform
