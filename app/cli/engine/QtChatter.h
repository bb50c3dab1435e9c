#pragma once

namespace app {

// From here on, Qt's debug, info and warning messages are dropped: they speak of Qt's own workings,
// not of the user's links, and standard error carries the program's lines alone. What Qt calls
// critical still shows, and a fatal message still ends the program.
void keepQtChatterOff();

} // namespace app
