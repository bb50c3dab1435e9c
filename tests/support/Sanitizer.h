#pragma once

namespace support {

// Whether this build runs under AddressSanitizer and its leak check.
inline constexpr bool Sanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// Under AddressSanitizer a process's memory holds the sanitizer's shadow and its quarantine of freed
// blocks besides the program's own: a bound on memory holds only in a build without it.
inline constexpr bool MemoryBoundsHold = !Sanitized;

} // namespace support
