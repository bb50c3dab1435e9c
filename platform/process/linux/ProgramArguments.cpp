/*
 * Copies argv in order; an argc of 0 gives an empty list.
 */
#include "platform/process/ProgramArguments.h"

namespace platform {

QStringList programArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace platform
