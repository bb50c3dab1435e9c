#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// When `commandLine` starts the platform's web browser (iexplore, with or without ".exe", any
// letter case, any folder), the arguments given to it; nothing otherwise. As the platform finds
// the program, an unquoted path may hold blanks: each blank in turn ends a candidate path.
std::optional<QStringList> browserArguments(const QString& commandLine);

// The address the desktop's default browser is opened with, given the arguments of the platform's
// web browser: set only for exactly one argument, an http or https address with a host. The opener
// takes nothing else, so anything else has no meaning for it.
std::optional<QString> openerAddress(const QStringList& browserArguments);

} // namespace platform
