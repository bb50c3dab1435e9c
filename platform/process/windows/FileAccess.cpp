/*
 * Answers false without looking at the file, so false means unknown here.
 */
#include "platform/process/FileAccess.h"

namespace platform {

bool othersMayRead(const QFileDevice&)
{
    return false;
}

} // namespace platform
