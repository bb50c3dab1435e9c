#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The fuzzer's bytes as text. Invalid UTF-8 becomes replacement characters, as it would anywhere
// text enters the program; properties therefore compare what this gives, never the raw bytes.
inline QString textOf(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz
