/*
 * Works the form by keystrokes and the clipboard, asking again until a text box holds the awaited
 * text or support::Patience runs out.
 */
#include "tests/support/FormWindow.h"

#include "tests/support/Patience.h"

#include <QDebug>
#include <QTest>

namespace form {

bool pasteIntoText1(support::XDisplay& display, const QString& window, const QString& link)
{
    if (!display.offerClipboard(link) || !display.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")}))
        return false;
    // Once the program took the clipboard over from xclip, what it copied is Text1's text.
    QString text1;
    const bool pasted = QTest::qWaitFor(
        [&] {
            text1 = display.copiedText(window, std::nullopt);
            // Both are needed: while xclip still offers the link, the clipboard holds that text
            // whether or not it was pasted.
            return !display.offering() && text1 == link;
        },
        support::Patience);
    if (!pasted)
        qWarning().noquote() << QStringLiteral("Text1 holds \"%1\"").arg(text1);
    return pasted;
}

bool text2Shows(const support::XDisplay& display, const QString& window, const QString& expected,
                QString& text2)
{
    return QTest::qWaitFor(
        [&] {
            // Written at each try, so that after a failure the caller can report the last text
            // seen.
            text2 = display.copiedText(window, Text2Point);
            return text2 == expected;
        },
        support::Patience);
}

} // namespace form
