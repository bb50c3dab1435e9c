#pragma once

namespace platform {

// Call before the QApplication exists: sets up in the process what this build's browser control
// needs set up before then (each back end says what that is).
void prepareBrowser();

} // namespace platform
