#include "app/Installed.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QString installedFile(const QString& name)
{
    // The program's own file, through any link it was started by.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return QDir::cleanPath(program.absolutePath() + QStringLiteral("/" NORVO_PRIVATE_DIR_FROM_PROGRAM "/") +
                           name);
}

} // namespace app
