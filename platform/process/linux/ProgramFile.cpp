/*
 * Resolves the kernel's /proc/self/exe link, so /proc must be mounted.
 */
#include "platform/process/ProgramFile.h"

#include <QFileInfo>

namespace platform {

QString programFile()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace platform
