#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A broken property stops the run with its name, so that libFuzzer keeps the input as a crash.
inline void require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

} // namespace fuzz
