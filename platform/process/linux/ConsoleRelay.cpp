/*
 * Always declines the relay, so the caller goes on in this process.
 */
#include "platform/process/ConsoleRelay.h"

namespace platform {

std::optional<int> relayToParentConsole()
{
    return std::nullopt;
}

} // namespace platform
