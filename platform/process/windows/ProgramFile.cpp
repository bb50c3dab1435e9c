/*
 * Takes the path from ownProgram and turns its backslashes into slashes.
 */
#include "platform/process/ProgramFile.h"

#include "platform/process/windows/OwnProgram.h"

#include <QDir>

namespace platform {

QString programFile()
{
    return QDir::fromNativeSeparators(QString::fromStdWString(ownProgram()));
}

} // namespace platform
