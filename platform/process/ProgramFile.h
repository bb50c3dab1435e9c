#pragma once

#include <QString>

namespace platform {

// The file this process runs, through any link it was started by, with '/' between folders. Needs
// no application object, so that a program can find its own files before it makes one.
QString programFile();

} // namespace platform
