#pragma once

#include <QString>

#include <optional>

namespace app {

// A number given as text, as settings and options take them: digits only, as QString::number writes
// them (no sign, blank or leading zero), from `lowest` to `highest`. Nothing otherwise.
inline std::optional<int> wholeNumberIn(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest || text != QString::number(value))
        return std::nullopt;
    return value;
}

} // namespace app
