#pragma once

#include <optional>

namespace platform {

// On Windows the program is a window program, so that a start from the desktop opens no console
// window beside its own; a console waits only for a console program, and gives a window program
// its handles only when they are redirected. Beside the program lies a console program of the same
// name ending in ".com" (windows/ConsoleCompanion.cpp), which cmd.exe and PowerShell take before
// the ".exe" for a name typed without either: it runs the program with the console's handles,
// waits, and exits with its status.
//
// For the program itself started from a console with nowhere to write its lines (its name typed
// with ".exe"), this runs it once more on that console, waits, and returns the status of that
// run, which the console no longer waits for. Nothing, and this process goes on itself, when its
// standard output and error lead somewhere, when no console started it (the desktop did), and
// always on Linux.
std::optional<int> relayToParentConsole();

} // namespace platform
