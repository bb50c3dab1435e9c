#include "platform/web/PrepareBrowser.h"

namespace platform {

// Nothing: Qt Network needs no set-up before the application exists. There is no engine to start,
// no scheme to register, no sandbox; and it takes its proxies from the system already (Qt 6 does
// unless told otherwise): the environment's http_proxy, https_proxy and no_proxy on Linux, the
// Internet settings on Windows, as the engine takes them there.
void prepareBrowser() {}

} // namespace platform
