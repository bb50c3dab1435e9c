/*
 * Tests the permission bits Qt reports; either read bit is enough.
 */
#include "platform/process/FileAccess.h"

#include <QFileDevice>

namespace platform {

bool othersMayRead(const QFileDevice& file)
{
    return file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace platform
