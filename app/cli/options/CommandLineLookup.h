#pragma once

#include "app/cli/options/RunOptions.h"
#include "app/lookup/Settings.h"

#include <QIODevice>
#include <QTextStream>

namespace app {

// Exit statuses of a run of the command line.
namespace exitstatus {
constexpr int Ok = 0;
constexpr int InvalidCode = 1;
constexpr int UsageError = 2;
constexpr int ServiceFailed = 3;
constexpr int OutputFailed = 4;
constexpr int Aria2Failed = 5;
} // namespace exitstatus

// Looks up the links of a command line in Lookup mode: those after --get, then those of each
// batch file ("-" is `input`). Prints each as it ends to `out` in the line's format; a link that
// gave no addresses has its message on `err` after it. Returns the exit status: 3 when any link
// could not reach or read the service or got a reply without addresses, else 1 when any had an
// invalid code or was too long to send, else 0; 2, with the message and the usage hint on `err`,
// when a batch file cannot be read; 4, with one line on `err`, when `out` cannot be written, which
// ends the run at once; 5 when aria2 could not take a link's addresses (--send), which outweighs 3
// and 1. Replies that are not JSON text go to `engineProgram`. Needs
// the application object.
int runLookups(const RunOptions& options, const Settings& settings, const QString& engineProgram,
               QTextStream& out, QTextStream& err, QIODevice& input);

// The message and the usage hint of a usage error, on two lines; returns its exit status.
int reportUsageError(QTextStream& err, const QString& why);

} // namespace app
