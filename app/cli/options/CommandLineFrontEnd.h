#pragma once

#include "app/cli/options/RunOptions.h"

namespace app {

// The program run from the command line: help, version, a usage error, or lookups printed to
// standard output, with `engineProgram` for the replies only a browser engine can read. Returns the
// exit status. Opens no window and needs no display; --help and --version start nothing.
int runCommandLine(const RunOptions& options, const QString& engineProgram, int& argc, char* argv[]);

// No argument, links on standard input (a pipe, a socket or a file, not a terminal or the null
// device a desktop start gives) and no display the window could open on: the command line was meant.
bool linksPipedWithoutDisplay();
// Says how to read them, with the usage hint; returns the exit status of a usage error.
int reportLinksPipedWithoutArgument();

} // namespace app
