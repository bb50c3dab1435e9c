#pragma once

class QFileDevice;

namespace platform {

// Whether users other than the file's owner may read `file`, as far as this platform tells: its
// group's and others' read bits on Linux. On Windows nothing is said: who may read a file is its
// access list, which Qt reads only on request and Wine does not keep, and a file in the user's own
// profile is the user's alone by the list it inherits.
bool othersMayRead(const QFileDevice& file);

} // namespace platform
