#pragma once

#include <QtGlobal>

// The command line's cases that come out the same on every system the program is built for: what
// the real program is given, and the status and the output it ends with. The process tests of the
// Linux program and of the Windows one run these same rows.
namespace commandline {

// Columns: arguments (QStringList), checksum (QString: the program's and the service's), servicePort
// (quint16: where the program's settings point), status (int), out and err (QString).
void addLookupColumns();
// Against the demo service at `demoPort`: the demo links alone, with --json and with --aria2, the
// version and the help, a wrong setting and wrong options, --timeout's bounds, an invalid code and a
// service that is not there.
void addLookupRows(quint16 demoPort);

// The time limit of a send (NORVO_REQUEST_TIMEOUT_MS) that the send rows are written for: a stand-in
// that drips or stays silent outlasts it.
inline constexpr int SendTimeLimitMs = 2000;

// Columns: fault (Aria2Fault), status (int), out and err (QString).
void addSendColumns();
// `--send` of the demo service's nvdemo1 at `demoPort` to an Aria2StandIn with the row's fault.
void addSendRows(quint16 demoPort);

} // namespace commandline
