#pragma once

#include <QString>

#include <optional>

namespace app {

// A file name a reply gave, made safe to hand to a downloader as the name to save under: its last
// path component (after the last / or \), without control characters; nothing when that leaves
// an empty name, "." or "..".
std::optional<QString> safeFileName(const QString& name);

} // namespace app
