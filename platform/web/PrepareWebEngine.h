#pragma once

namespace platform {

// Call before the QApplication exists. Chooses the software scene graph, and with it no OpenGL,
// unless the user chose otherwise; turns off Chromium's sandbox only when running as root (where it
// cannot start); and keeps Chromium from network traffic of its own and from chatter on standard
// error, keeping whatever flags the user gave it. Registers the scheme of documents handed to read
// pages (ServedDocuments).
void prepareWebEngine();

} // namespace platform
