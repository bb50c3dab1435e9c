#pragma once

namespace support {

// How long a test waits, in milliseconds, for what should come at once: a reply, a load, a child
// that ends. On a loaded CI machine the first start of the web engine alone can take many seconds,
// and the largest replies take seconds under the sanitizers; a test that passes waits only as long
// as the thing takes, so the length costs nothing but the time a failure takes to show.
inline constexpr int Patience = 60000;

} // namespace support
