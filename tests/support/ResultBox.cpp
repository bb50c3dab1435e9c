#include "tests/support/ResultBox.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace resultbox {

std::optional<QString> resultOf(QPlainTextEdit* text2, int timeoutMs)
{
    // A spy's own event loop: the web engine's work starves in qWaitFor's sleeps.
    QSignalSpy changed(text2, &QPlainTextEdit::textChanged);
    QElapsedTimer waited;
    waited.start();
    while (text2->toPlainText().isEmpty() && waited.elapsed() < timeoutMs)
        changed.wait(static_cast<int>(timeoutMs - waited.elapsed()));
    if (text2->toPlainText().isEmpty())
        return std::nullopt;
    return text2->toPlainText();
}

} // namespace resultbox
