#pragma once

namespace platform {

// What a page is for. Shown: a page a person sees and uses, with its scripts and everything it
// refers to. Read: a page that is only read, never seen: it fetches the reply alone, runs no page
// script, and goes nowhere on its own.
enum class PageUse { Shown, Read };

} // namespace platform
