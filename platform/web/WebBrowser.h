#pragma once

// The embedded browser control of this build: over Qt WebEngine, or over Qt Network and a
// QTextBrowser where there is no Qt WebEngine (Windows). Both have one interface, told in their
// headers.
#ifdef NORVO_WEB_QNETWORK
#include "platform/web/qnetwork/WebBrowser.h"
#else
#include "platform/web/webengine/WebBrowser.h"
#endif
