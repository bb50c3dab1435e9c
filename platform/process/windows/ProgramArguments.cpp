/*
 * Splits the process's own command line and ignores main's arguments.
 */
#include "platform/process/ProgramArguments.h"

#include <memory>

#include <windows.h>

#include <shellapi.h>

namespace platform {

QStringList programArguments(int, char*[])
{
    int count = 0;
    // The array and its strings are one block, freed by one LocalFree.
    const std::unique_ptr<LPWSTR[], decltype(&LocalFree)> split(CommandLineToArgvW(GetCommandLineW(), &count),
                                                                &LocalFree);
    QStringList arguments;
    // A failed split is null and leaves the list empty.
    for (int i = 0; split && i < count; ++i)
        arguments << QString::fromWCharArray(split[i]);
    return arguments;
}

} // namespace platform
