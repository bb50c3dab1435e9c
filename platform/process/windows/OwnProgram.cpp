#include "platform/process/windows/OwnProgram.h"

#include <windows.h>

namespace platform {

std::wstring ownProgram()
{
    // A long path goes past MAX_PATH: the buffer grows until the name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);
    }
}

} // namespace platform
