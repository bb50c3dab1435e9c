/*
 * Works directly on the process's standard descriptors and its SIGPIPE handling.
 */
#include "platform/process/StandardStreams.h"

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool openBinaryStandardOutput(QFile& output)
{
    // By default QFile leaves a descriptor it was handed open when it closes.
    return output.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool standardInputCarriesData()
{
    struct stat input {};
    // A closed standard input makes fstat fail and counts as no data.
    return fstat(STDIN_FILENO, &input) == 0 &&
           (S_ISFIFO(input.st_mode) || S_ISREG(input.st_mode) || S_ISSOCK(input.st_mode));
}

void ignoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace platform
