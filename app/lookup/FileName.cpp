#include "app/lookup/FileName.h"

#include "app/lookup/PrintableText.h"

#include <algorithm>

namespace app {

namespace {

// Longer, the part after the last dot is no extension worth keeping over the name itself.
constexpr qsizetype MaxExtensionBytes = 16;

qsizetype utf8Size(const QString& text)
{
    return text.toUtf8().size();
}

// The longest start of `text` of at most `bytes` bytes of UTF-8, never half a surrogate pair.
QString startWithin(const QString& text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype units = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        used += utf8Size(text.mid(end, units));
        if (used > bytes)
            break;
        end += units;
    }
    return text.left(end);
}

// The part from the last dot, when there is one after the name's first character and it is short.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    const QString extension = name.mid(dot);
    return utf8Size(extension) <= MaxExtensionBytes ? extension : QString();
}

QString cutToFit(const QString& name)
{
    if (utf8Size(name) <= MaxFileNameBytes)
        return name;
    const QString extension = extensionOf(name);
    const QString stem = name.chopped(extension.size());
    return startWithin(stem, MaxFileNameBytes - utf8Size(extension)) + extension;
}

} // namespace

std::optional<QString> safeFileName(const QString& name)
{
    const qsizetype lastSeparator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString last = withoutHiddenCharacters(name.mid(lastSeparator + 1));
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return std::nullopt;
    return cutToFit(last);
}

} // namespace app
