#pragma once

#include <string>

namespace platform {

// The file of this process's program, as Windows names it.
std::wstring ownProgram();

} // namespace platform
