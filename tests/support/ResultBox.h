#pragma once

#include <QString>

#include <optional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QWidget;

namespace resultbox {

// Waits for the result box to be written, up to `timeoutMs`: a lookup empties it when it starts.
// Nothing when it stays empty.
std::optional<QString> resultOf(QPlainTextEdit* text2, int timeoutMs);

// Puts `link` into the window's Text1 and presses XPButton1 with the mouse.
void lookUpIn(QWidget& window, const QString& link);

// The menu the box opens for a right click at `at`, in its viewport, left open; null when none
// opened.
QMenu* openMenu(QPlainTextEdit* box, QPoint at);

// The menu's entry of this text; null when it has none.
QAction* entry(const QMenu* menu, const QString& text);

} // namespace resultbox
