#pragma once

#include <QtGlobal>

// A port on 127.0.0.1 that nothing listens on: one bound, then let go. For a service that is not
// there, or one a test starts on it later.
quint16 closedPort();
