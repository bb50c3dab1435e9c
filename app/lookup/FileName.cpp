/*
 * Reduces a name to one path component to save under, or to nothing.
 */
#include "app/lookup/FileName.h"

#include <algorithm>

namespace app {

std::optional<QString> safeFileName(const QString& name)
{
    // With neither separator both are -1, so mid(0) keeps the whole name.
    const qsizetype lastSeparator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString last = name.mid(lastSeparator + 1);
    last.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return std::nullopt;
    return last;
}

} // namespace app
