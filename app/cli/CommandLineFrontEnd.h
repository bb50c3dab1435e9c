#pragma once

#include "app/cli/RunOptions.h"

#include <QStringList>

namespace app {

// The arguments main was given, the program first.
QStringList argumentsOf(int argc, char* argv[]);

// The program run from the command line: help, version, a usage error, or lookups printed to
// standard output, with `engineProgram` for the replies only a browser engine can read. Returns the
// exit status. Opens no window and needs no display; --help and --version start nothing.
int runCommandLine(const RunOptions& options, const QString& engineProgram, int& argc, char* argv[]);

} // namespace app
