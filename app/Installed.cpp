#include "app/Installed.h"

#include "platform/process/ProgramFile.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QString installedFile(const QString& name)
{
    const QFileInfo program(platform::programFile());
    return QDir::cleanPath(program.absolutePath() + QStringLiteral("/" NORVO_PRIVATE_DIR_FROM_PROGRAM "/") +
                           name);
}

} // namespace app
