#pragma once

#include <QtGlobal>

namespace platform {

// Ends this process, at once and whatever it is doing, when its parent `parent` ends, killed
// included. False, and nothing watched, when `parent` is not this process's parent (any more): a
// parent that ended before the watch began has left the process to another.
bool endWithParent(qint64 parent);

} // namespace platform
