// Run on a console of its own (a terminal's): what programs started from it write there.
#include "tests/support/HandlelessStart.h"
#include "tests/support/Patience.h"

#include <QRegularExpression>
#include <QtTest>

#include <windows.h>

namespace {

// Started as a console's shell starts a window program it does not redirect.
int runWithoutHandles(const QStringList& arguments)
{
    return support::runWithoutHandles(QStringLiteral(CONSOLE_STAND_IN), arguments, support::Patience)
        .value_or(-1);
}

// Every line of this console's screen, blanks at their ends left out.
QStringList screen()
{
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO size{};
    QStringList lines;
    if (GetConsoleScreenBufferInfo(console, &size)) {
        std::wstring row(size.dwSize.X, L' ');
        for (SHORT y = 0; y < size.dwSize.Y; ++y) {
            DWORD read = 0;
            ReadConsoleOutputCharacterW(console, row.data(), DWORD(row.size()), COORD{0, y}, &read);
            lines << QString::fromStdWString(row.substr(0, read)).trimmed();
        }
    }
    CloseHandle(console);
    return lines;
}

} // namespace

class TestConsoleRelay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void programWithoutHandlesWritesOnItsParentsConsole();
    void programStartedFromTheDesktopGoesOnAlone();
};

void TestConsoleRelay::initTestCase()
{
    QVERIFY2(!screen().isEmpty(), "no console: run in a terminal");
}

void TestConsoleRelay::programWithoutHandlesWritesOnItsParentsConsole()
{
    const UINT codePage = GetConsoleOutputCP();
    QCOMPARE(runWithoutHandles({QStringLiteral("print"), QStringLiteral("6"), QStringLiteral("on"),
                                QStringLiteral("console"), QStringLiteral("链接")}),
             6);
    const QStringList lines = screen();
    QVERIFY2(!lines.filter(QRegularExpression(QStringLiteral("^out:on\\|console\\|"))).isEmpty(),
             qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(QStringLiteral("err:")));
    // The program's UTF-8 as the console's characters while it ran; the console's own code page after.
    QVERIFY(lines.contains(QStringLiteral("raw:on|console|链接")));
    QCOMPARE(GetConsoleOutputCP(), codePage);
}

void TestConsoleRelay::programStartedFromTheDesktopGoesOnAlone()
{
    QCOMPARE(runWithoutHandles({QStringLiteral("from-desktop"), QStringLiteral("5")}), 5);
    QVERIFY(!screen().contains(QStringLiteral("out:desktop")));
}

QTEST_GUILESS_MAIN(TestConsoleRelay)
#include "tst_console_relay.moc"
