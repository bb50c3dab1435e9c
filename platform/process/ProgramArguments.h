#pragma once

#include <QStringList>

namespace platform {

// The arguments the program was started with, its own file first, as main's `argc` and `argv`
// hold them on Linux (in the locale's encoding). On Windows they come from the process's own
// command line instead: main's are in the ANSI code page, which loses what it cannot spell (a
// Chinese file name on a Western system), and are split as the C runtime splits them.
QStringList programArguments(int argc, char* argv[]);

} // namespace platform
