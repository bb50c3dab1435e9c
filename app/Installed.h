#pragma once

#include <QString>

namespace app {

// A file of the program's own beside the program, in its private folder: the window, and the
// command line's engine, which are loaded only when a run needs them. The same relative place in
// the build tree as installed; on Windows the program's own folder, where Windows looks for the
// DLLs of a DLL the program loads.
QString installedFile(const QString& name);

} // namespace app
