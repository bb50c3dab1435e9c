#pragma once

#include <cstdint>
#include <stdexcept>

namespace platform {

// Every real that becomes a coordinate, size or bound goes to the nearest integer, ties to the
// even one: 8.5 -> 8, 9.5 -> 10, -0.5 -> 0. Throws std::overflow_error outside the 32-bit range
// (and for NaN), as the conversion it stands for does. Inline: it runs once per pixel read.
inline std::int32_t roundHalfEven(double value)
{
    // Most values are whole already: pixel coordinates and sizes.
    if (value >= -2147483648.0 && value <= 2147483647.0) {
        const auto whole = static_cast<std::int32_t>(value);
        if (whole == value)
            return whole;
    }
    // The negated comparison also catches NaN.
    if (!(value > -4.0e9 && value < 4.0e9))
        throw std::overflow_error("value does not fit in a 32-bit integer");
    auto whole = static_cast<std::int64_t>(value); // towards zero; the difference below is exact
    const double fraction = value - static_cast<double>(whole);
    const bool odd = (whole & 1) != 0;
    if (fraction > 0.5 || (fraction == 0.5 && odd))
        ++whole;
    else if (fraction < -0.5 || (fraction == -0.5 && odd))
        --whole;
    if (whole < INT32_MIN || whole > INT32_MAX)
        throw std::overflow_error("value does not fit in a 32-bit integer");
    return static_cast<std::int32_t>(whole);
}

} // namespace platform
