#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// When `commandLine` starts the platform's web browser (iexplore, with or without ".exe", any
// letter case, any folder), the arguments given to it; nothing otherwise. As the platform finds
// the program, an unquoted path may hold blanks: each blank in turn ends a candidate path.
std::optional<QStringList> browserArguments(const QString& commandLine);

} // namespace platform
