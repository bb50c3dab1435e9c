#pragma once

#include "app/cli/CommandLine.h"

#include <QStringList>

namespace app {

// The arguments main was given, the program first.
QStringList ArgumentsOf(int argc, char* argv[]);

// The program run from the command line: help, version, a usage error, or lookups printed to
// standard output. Returns the exit status. Opens no window and needs no display; --help and
// --version start nothing.
int RunCommandLine(const CommandLine& commandLine, int& argc, char* argv[]);

} // namespace app
