#include "platform/process/ParentWatch.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

bool endWithParent(qint64 parent)
{
    // Set first, then asked: a parent that ends in between has already handed the process on.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    return parent == ::getppid();
}

} // namespace platform
