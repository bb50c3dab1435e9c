#include "platform/user/Display.h"

namespace platform {

std::optional<QString> missingDisplay()
{
    return std::nullopt;
}

} // namespace platform
