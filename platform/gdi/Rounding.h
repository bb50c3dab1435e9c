#pragma once

#include <cstdint>

namespace platform {

// Every real that becomes a coordinate, size or bound goes to the nearest integer, ties to the
// even one: 8.5 -> 8, 9.5 -> 10, -0.5 -> 0. Throws std::overflow_error outside the 32-bit range
// (and for NaN), as the conversion it stands for does.
std::int32_t roundHalfEven(double value);

} // namespace platform
