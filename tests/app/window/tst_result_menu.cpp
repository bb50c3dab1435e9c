// The result box's context menu: its usual entries, then copying all addresses and opening one.
#include "app/window/Form1.h"
#include "app/window/ResultMenu.h"
#include "platform/web/PrepareBrowser.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/ResultBox.h"
#include "tools/demo-service/DemoService.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextBlock>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

using expected::CopyAll;
using expected::Label;
using expected::OpenThis;
using expected::SendToAria2;
using loopback::Checksum;
using resultbox::entry;
using resultbox::openMenu;
const QString Addresses =
    QStringLiteral("\n%1\nhttp://dl1.norvo.example/d/a.zip\n%1\nhttp://dl2.norvo.example/d/a.zip").arg(Label);

// Where the pointer is for the menu.
enum class Pointer { OnLine, BelowTheText };

// Gives the point in viewport coordinates, the system cursorRect() uses. For BelowTheText the line
// number plays no part, so those rows can pass any value.
QPoint pointerAt(const QPlainTextEdit* box, Pointer pointer, int line)
{
    // Two pixels above the viewport's bottom edge, halfway across. This is below the last line
    // only while the text is short enough to leave room there.
    if (pointer == Pointer::BelowTheText)
        return {box->viewport()->width() / 2, box->viewport()->height() - 2};
    // Blocks count from 0 and match visible lines as long as no line wraps.
    QTextCursor cursor(box->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    // The cursor's rectangle at the end of a line lies just past the last character, so stepping
    // two pixels left puts the point on that character. On an empty line it only shifts towards
    // the left edge and stays at the same height.
    return box->cursorRect(cursor).center() - QPoint(2, 0);
}

// A separator has an empty text and so shows up as an empty string, which lets the comparisons
// check where separators stand as well as the order of the entries.
QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

// Lets a test table carry Pointer values in its columns. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace and before the first use of the type in addColumn
// or QFETCH.
Q_DECLARE_METATYPE(Pointer)

class TestResultMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    // Qt Test pairs slots by name: the one ending in _data fills a table, and the slot without the
    // ending runs once for each row of it.
    void entries_data();
    void entries();
    void openHandsOnTheAddressUnderThePointer_data();
    void openHandsOnTheAddressUnderThePointer();
    void sendHandsOnEveryAddress_data();
    void sendHandsOnEveryAddress();
    void greyedSendSaysHowToTurnItOn_data();
    void greyedSendSaysHowToTurnItOn();

private:
    // Declared before the window, so it is destroyed after it: members go in reverse order, and
    // the service outlives the window set up with its port.
    std::unique_ptr<DemoService> m_service;
    std::unique_ptr<Form1> m_window;
};

// Runs once before the tests. The service has to listen first, because the window's settings are
// built from the port it was given; a port of 0 counts as failure and ends the setup.
void TestResultMenu::initTestCase()
{
    m_service = std::make_unique<DemoService>(Checksum);
    const quint16 port = m_service->listen();
    QVERIFY(port != 0);
    m_window = std::make_unique<Form1>(loopback::settingsFor(port, Checksum));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs after every row, also after one that failed halfway. The tests trigger actions directly,
// which does not close a menu, so an open popup would otherwise stay active into the next row.
void TestResultMenu::cleanup()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

void TestResultMenu::entries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Pointer>("pointer");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<QString>("copied"); // null when copying is off
    const QString both = QStringLiteral("http://dl1.norvo.example/d/a.zip\nhttp://dl2.norvo.example/d/a.zip");
    QTest::newRow("on the first address") << Addresses << Pointer::OnLine << 2 << true << both;
    QTest::newRow("on the last address") << Addresses << Pointer::OnLine << 4 << true << both;
    QTest::newRow("on a label") << Addresses << Pointer::OnLine << 3 << false << both;
    QTest::newRow("on the empty first line") << Addresses << Pointer::OnLine << 0 << false << both;
    QTest::newRow("below the last line") << Addresses << Pointer::BelowTheText << 0 << false << both;
    QTest::newRow("the invalid-code message")
        << expected::InvalidCode << Pointer::OnLine << 0 << false << QString();
    QTest::newRow("empty") << QString() << Pointer::OnLine << 0 << false << QString();
    QTest::newRow("an address typed in, without a label")
        << QStringLiteral("notes\nhttp://x.example/f") << Pointer::OnLine << 1 << false << QString();
    QTest::newRow("https after a label") << QStringLiteral("\n%1\nhttps://x.example/a,b").arg(Label)
                                         << Pointer::OnLine << 2 << true << "https://x.example/a,b";
    // Copied as the reply gave it, but no address by Qt's strict parsing: not opened.
    QTest::newRow("a bad escape") << QStringLiteral("\n%1\nhttp://x.example/a%zz").arg(Label)
                                  << Pointer::OnLine << 2 << false << "http://x.example/a%zz";
}

void TestResultMenu::entries()
{
    QFETCH(QString, text);
    QFETCH(Pointer, pointer);
    QFETCH(int, line);
    QFETCH(bool, canOpen);
    QFETCH(QString, copied);
    // This test uses the window's own box, found by its object name; the tests further down build
    // a bare box and add the entries to it themselves.
    auto* box = m_window->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    box->setPlainText(text);
    // A marker: triggering a disabled action does nothing, so this text must still be on the
    // clipboard in the rows where copying is off.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QMenu* menu = openMenu(box, pointerAt(box, pointer, line));
    QVERIFY(menu);
    // The usual entries first, as the box would have them, then a separator and the two.
    const std::unique_ptr<QMenu> usual(box->createStandardContextMenu());
    // Qt's own entries speak the window's language too (each text before its shortcut).
    QStringList usualTexts;
    // Cuts each text at the tab, so an entry such as "复制(&C)" followed by a tab and its shortcut
    // is compared by its label alone.
    for (const QString& text : entryTexts(usual.get()))
        usualTexts << text.section(u'\t', 0, 0);
    // The parentheses around the list keep the preprocessor from taking its commas as separators
    // between macro arguments.
    QCOMPARE(usualTexts, (QStringList{"撤消(&U)", "重做(&R)", "", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除",
                                      "", "全选"}));
    QCOMPARE(entryTexts(menu),
             entryTexts(usual.get()) + (QStringList{QString(), CopyAll, OpenThis, SendToAria2}));
    // The window's settings name no aria2.
    QVERIFY(!entry(menu, SendToAria2)->isEnabled());
    QAction* copyAll = entry(menu, CopyAll);
    QCOMPARE(entry(menu, OpenThis)->isEnabled(), canOpen);
    // A null string, not merely an empty one, marks the rows where copying is off.
    QCOMPARE(copyAll->isEnabled(), !copied.isNull());

    copyAll->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied.isNull() ? QStringLiteral("before") : copied);
}

void TestResultMenu::openHandsOnTheAddressUnderThePointer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("opened");
    QTest::newRow("first") << Addresses << 2 << "http://dl1.norvo.example/d/a.zip";
    QTest::newRow("second") << Addresses << 4 << "http://dl2.norvo.example/d/a.zip";
    // Encoded: a host in Cyrillic letters that look Latin goes as punycode, a Chinese path as %-escapes.
    QTest::newRow("a look-alike host") << QStringLiteral("\n%1\nhttp://ехаmple.com/报告.pdf").arg(Label) << 2
                                       << "http://xn--mple-43d3a6i.com/%E6%8A%A5%E5%91%8A.pdf";
    // A shell would run it; the opener starts the browser with it as one argument, unchanged.
    QTest::newRow("shell characters")
        << QStringLiteral("\n%1\nhttp://x.example/$(id)").arg(Label) << 2 << "http://x.example/$(id)";
}

void TestResultMenu::openHandsOnTheAddressUnderThePointer()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, opened);
    QPlainTextEdit box;
    box.resize(400, 300);
    QStringList calls;
    // The callback only records what it is given, so triggering the entry starts no browser.
    app::addAddressEntries(&box, {[&calls](const QString& address) {
        calls << address;
    }});
    // The text arrives after the entries were added, so they have to work from what the box holds
    // when the menu opens.
    box.setPlainText(text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QMenu* menu = openMenu(&box, pointerAt(&box, Pointer::OnLine, line));
    QVERIFY(menu);
    QAction* openThis = entry(menu, OpenThis);
    QVERIFY(openThis);
    openThis->trigger();
    // Comparing the whole list also proves that the callback ran exactly once.
    QCOMPARE(calls, QStringList{opened});
}

void TestResultMenu::sendHandsOnEveryAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sent"); // empty: the entry is off
    QTest::newRow("addresses") << Addresses
                               << QStringList{"http://dl1.norvo.example/d/a.zip",
                                              "http://dl2.norvo.example/d/a.zip"};
    QTest::newRow("no address") << expected::InvalidCode << QStringList();
}

void TestResultMenu::sendHandsOnEveryAddress()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sent);
    QPlainTextEdit box;
    box.resize(400, 300);
    QList<QStringList> calls;
    // The second callback receives the addresses and a point; the point is ignored here. The first
    // one is only a filler for opening.
    app::addAddressEntries(&box, {[](const QString&) {},
                                  [&calls](const QStringList& addresses, QPoint) {
                                      calls << addresses;
                                  }});
    box.setPlainText(text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QMenu* menu = openMenu(&box, pointerAt(&box, Pointer::OnLine, 0));
    QVERIFY(menu);
    QAction* sendAll = entry(menu, SendToAria2);
    QVERIFY(sendAll);
    QCOMPARE(sendAll->isEnabled(), !sent.isEmpty());
    if (sendAll->isEnabled())
        sendAll->trigger();
    // The expected value is a list holding one list: both addresses must come in a single call,
    // not in one call each. With the entry off, no call is expected.
    QCOMPARE(calls, sent.isEmpty() ? QList<QStringList>() : QList<QStringList>{sent});
}

void TestResultMenu::greyedSendSaysHowToTurnItOn_data()
{
    QTest::addColumn<bool>("aria2Set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint"); // empty: none
    // The path in this text is the XDG_CONFIG_HOME value set by the test plus the settings file's
    // place below it, so the two must be changed together.
    const QString hint =
        QStringLiteral("未设置aria2：在设置文件 /nowhere/config-of-the-test/norvohelper-mini/config 中写入 "
                       "aria2-rpc = http://127.0.0.1:6800/jsonrpc，或设置环境变量 NORVO_ARIA2_RPC");
    QTest::newRow("no aria2, addresses") << false << Addresses << hint;
    QTest::newRow("no aria2, no address") << false << expected::InvalidCode << hint;
    // Greyed for want of addresses: the setting is not what is missing.
    QTest::newRow("aria2 set, no address") << true << expected::InvalidCode << QString();
    QTest::newRow("aria2 set, addresses") << true << Addresses << QString();
}

// The tooltip the menu shows over 发送到aria2下载 when no aria2 is set names the setting, its
// variable and the settings file where the environment puts it.
void TestResultMenu::greyedSendSaysHowToTurnItOn()
{
    QFETCH(bool, aria2Set);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/nowhere/config-of-the-test");
    // Runs on every way out of the function, including the early return a failed QVERIFY makes, so
    // later rows do not inherit the test's directory.
    const auto restore = qScopeGuard([before] { qputenv("XDG_CONFIG_HOME", before); });
    QPlainTextEdit box;
    box.resize(400, 300);
    // Only the opening callback is given. Leaving send empty is how the menu learns that no aria2
    // is set.
    app::ResultActions actions{[](const QString&) {
    }};
    if (aria2Set)
        actions.send = [](const QStringList&, QPoint) {
        };
    app::addAddressEntries(&box, std::move(actions));
    box.setPlainText(text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QMenu* menu = openMenu(&box, pointerAt(&box, Pointer::OnLine, 0));
    QVERIFY(menu);
    // The menu has to be on screen and laid out before actionGeometry() can give the entry's
    // place.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction* sendAll = entry(menu, SendToAria2);
    QVERIFY(sendAll);
    QCOMPARE(sendAll->statusTip(), hint);
    // A tip still fading out could pass for this one's.
    QToolTip::hideText();
    QTRY_COMPARE(QToolTip::text(), QString());
    const QPoint over = menu->actionGeometry(sendAll).center();
    // Sends the tooltip request directly instead of waiting for the pointer to rest. The event
    // needs the position twice, in the menu's coordinates and in the screen's.
    QHelpEvent help(QEvent::ToolTip, over, menu->mapToGlobal(over));
    QApplication::sendEvent(menu, &help);
    // In rows without a hint this checks that no tooltip came up, since text() is empty when none
    // is visible.
    QCOMPARE(QToolTip::text(), hint);
}

// Written out in place of Qt Test's usual main macro, because prepareBrowser() is called before
// the QApplication is built; keep that order. The test object comes after the application, so its
// window is destroyed while the application still exists.
int main(int argc, char** argv)
{
    platform::prepareBrowser();
    QApplication application(argc, argv);
    TestResultMenu test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_result_menu.moc"
