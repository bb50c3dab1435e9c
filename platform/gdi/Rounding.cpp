/*
 * Splits a value into its floor and the fraction above it, then picks the nearer integer.
 */
#include "platform/gdi/Rounding.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

std::int32_t roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    // A tie goes up first; an even floor takes it back: 8.5 gives 8, but -0.5 has floor -1 and
    // gives 0.
    double rounded = fraction < 0.5 ? below : below + 1;
    if (fraction == 0.5 && std::fmod(below, 2.0) == 0)
        rounded = below;
    // The negated comparisons also catch NaN.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        throw std::overflow_error("value does not fit in a 32-bit integer");
    return static_cast<std::int32_t>(rounded);
}

} // namespace platform
