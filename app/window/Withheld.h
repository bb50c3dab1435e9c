#pragma once

class QWidget;

namespace app {

// Leaves a control the user never sees out of what its window offers to assistive technology:
// the window's accessible children skip it.
void withholdFromAssistiveTechnology(QWidget* control);

} // namespace app
