/*
 * Drives the main window as a user would and reads what comes back. Lookups go in by mouse,
 * results are awaited on the text box's change signal, and menus are opened by a sent event and
 * then searched.
 */
#include "tests/support/ResultBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace resultbox {

std::optional<QString> resultOf(QPlainTextEdit* text2, int timeoutMs)
{
    // A spy's own event loop: the web engine's work starves in qWaitFor's sleeps.
    QSignalSpy changed(text2, &QPlainTextEdit::textChanged);
    QElapsedTimer waited;
    waited.start();
    // Emptying the box signals a change too, so each wake-up checks the text again and waits only
    // for the time left.
    while (text2->toPlainText().isEmpty() && waited.elapsed() < timeoutMs)
        changed.wait(static_cast<int>(timeoutMs - waited.elapsed()));
    if (text2->toPlainText().isEmpty())
        return std::nullopt;
    return text2->toPlainText();
}

void lookUpIn(QWidget& window, const QString& link)
{
    // Both children are found by object name and must exist in the window.
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(link);
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("XPButton1")), Qt::LeftButton);
}

QMenu* openMenu(QPlainTextEdit* box, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
    // The event is handled before this returns, so a menu it popped up is already the active
    // popup.
    QApplication::sendEvent(box->viewport(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* entry(const QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(),
                                    [&](const QAction* action) { return action->text() == text; });
    return found == actions.cend() ? nullptr : *found;
}

} // namespace resultbox
