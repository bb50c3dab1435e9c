#pragma once

#include <QString>

#include <optional>

namespace app {

// The most a file name may hold in UTF-8 on the file systems a downloader saves to.
constexpr qsizetype MaxFileNameBytes = 255;

// A file name a reply gave, made safe to hand to a downloader as the name to save under: its last
// path component (after the last / or \), without hidden characters (see PrintableText.h), cut to
// MaxFileNameBytes of UTF-8 at a character, its extension kept where it fits; nothing when that
// leaves an empty name, "." or "..".
std::optional<QString> safeFileName(const QString& name);

} // namespace app
