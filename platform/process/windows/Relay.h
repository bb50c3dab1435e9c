#pragma once

#include <optional>
#include <string>

#include <windows.h>

namespace platform {

struct StandardHandles {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE error = nullptr;
};

// Runs `program` with `commandLine` (its first item the name it is started by) and these standard
// handles, waits for it, and returns its exit status; nothing when it could not be started. It
// runs in a job that ends it when this process ends, killed included; what it starts is not.
std::optional<DWORD> relay(const std::wstring& program, std::wstring commandLine,
                           const StandardHandles& handles);

// This process's own standard handles.
StandardHandles ownStandardHandles();

// Whether `handle` leads somewhere: a file, a pipe, a console or a device such as NUL.
bool leadsSomewhere(HANDLE handle);

} // namespace platform
