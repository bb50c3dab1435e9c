#pragma once

#include <QFile>

namespace platform {

// Opens `output` on this process's standard output, unbuffered and binary: every byte written goes
// out at once and as it is (Windows would otherwise write each \n as \r\n). False when there is
// none to open.
bool openBinaryStandardOutput(QFile& output);

// Whether standard input is a pipe or a file, which carry data, rather than a terminal, the null
// device or nothing at all.
bool standardInputCarriesData();

// A reader of standard output or error that went away shows as a failed write, not as the end of
// the process (which a signal would bring on Linux; Windows has none).
void ignoreBrokenPipes();

} // namespace platform
