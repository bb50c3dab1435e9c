#pragma once

#include <exception>

namespace xpbutton {

// Runs one drawing step; a step that fails is abandoned so that the next one still runs.
template <typename Step>
void guarded(Step&& step) noexcept
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace xpbutton
