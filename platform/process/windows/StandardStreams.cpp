#include "platform/process/StandardStreams.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

bool openBinaryStandardOutput(QFile& output)
{
    const int descriptor = _fileno(stdout);
    // The C runtime's descriptor, which QFile writes through, translates line ends until told not to.
    return descriptor >= 0 && _setmode(descriptor, _O_BINARY) != -1 &&
           output.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool standardInputCarriesData()
{
    const DWORD type = GetFileType(GetStdHandle(STD_INPUT_HANDLE));
    return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

void ignoreBrokenPipes() {}

} // namespace platform
