// The Windows build's norvohelper-mini.exe under Wine, in a prefix of the test's own, on an Xvfb of
// its own beside the Linux program, against the Linux demo service on 127.0.0.1: driven with real
// X input, read through the X clipboard (which Wine shares) and screenshots. The prefix's web
// browser is a stand-in that records how the author link started it.
#include "platform/shell/CommandLine.h"
#include "platform/shell/Shell.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/DemoLines.h"
#include "tests/support/Environment.h"
#include "tests/support/FormWindow.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tests/support/ToolRun.h"
#include "tests/support/WinePrefix.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using support::logTail;
using support::Output;
using support::Patience;

namespace {

const QString Caption = QStringLiteral("Norvo下载助手 迷你版3.1 by Talvenor");
const QString WindowsProgram = QStringLiteral(NORVO_WINDOWS_PROGRAM_DIR "/norvohelper-mini.exe");
// Where a prefix keeps the platform's web browser, which the author link starts.
const QString BrowserInPrefix = QStringLiteral("drive_c/Program Files/Internet Explorer/iexplore.exe");
// How the prefix opens an http address: with that browser.
const QString BrowserCommand =
    QStringLiteral("\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" \"%1\"");
// Room for the two programs' windows side by side.
const QSize Screen(1600, 900);
// Where the pointer is over neither window.
const QPoint Nowhere(Screen.width() - 1, Screen.height() - 1);
constexpr int LookTimeout = 10000;
// The time limit of the lookups that go to a closed port: short, so that a refusal the program does
// not hear of ends soon, as no answer (refusedService).
const QString ClosedPortTimeLimitMs = QStringLiteral("3000");

// A window is drawn once it shows the form's white between XPButton1 and Frame1, where no control
// lies, and XPButton1's border.
const QRgb FormWhite = qRgb(255, 255, 255);
const QPoint FormPoint(140, 70);
const QRgb Border = qRgb(0, 60, 116);
const QPoint BorderPoint = form::Button1.topLeft() + QPoint(64, 0);

bool drawn(const QImage& window)
{
    return window.valid(FormPoint) && window.valid(BorderPoint) && window.pixel(FormPoint) == FormWhite &&
           window.pixel(BorderPoint) == Border;
}

// The caption's pixels in a picture of XPButton1: those of its inside that are not the gradient,
// whose rows each have the colour of the column beside the left border.
QRect inkBounds(const QImage& button)
{
    QRect ink;
    for (int y = 1; y < button.height() - 2; ++y)
        for (int x = 2; x < button.width() - 2; ++x)
            if (button.pixel(x, y) != button.pixel(1, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

struct Differences {
    int pixels = 0;
    QRect bounds;
    int outsideCaption = 0;
};

Differences differences(const QImage& one, const QImage& other)
{
    Differences found;
    const QRect caption = inkBounds(one) | inkBounds(other);
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y)) {
                ++found.pixels;
                found.bounds |= QRect(x, y, 1, 1);
                found.outsideCaption += caption.contains(x, y) ? 0 : 1;
            }
    return found;
}

QString described(const QRect& rect)
{
    return rect.isNull() ? QStringLiteral("none")
                         : QStringLiteral("%1x%2 at (%3,%4)")
                               .arg(rect.width())
                               .arg(rect.height())
                               .arg(rect.x())
                               .arg(rect.y());
}

// A program of the test's own and its window, drawn `firstPaintMs` after the program was started.
struct OpenWindow {
    std::unique_ptr<ChildProcess> program;
    QString id;
    QPoint origin;
    qint64 firstPaintMs = 0;
};

} // namespace

class tst_e2e_windows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void title();
    void lookup_data();
    void lookup();
    void authorLink_data();
    void authorLink();
    void warmStart();
    void buttonAsOnLinux();
    void refusedService();
    void cleanupTestCase();

private:
    QProcessEnvironment settings(quint16 servicePort) const;
    bool open(OpenWindow& window, const QString& program, const QStringList& arguments,
              const QProcessEnvironment& settings, const QString& name, QString& error);
    QImage button1(const QImage& screen, const OpenWindow& window) const;
    bool press(const OpenWindow& window, const QString& link);
    bool lookUp(const OpenWindow& window, const QString& link, const QString& expected);

    QTemporaryDir m_scratch;
    // What the test starts runs in it: no proxies, a home of the test's own, the display, the
    // prefix.
    QProcessEnvironment m_environment;
    // Where the stand-in for the platform's web browser writes how it was started.
    QString m_record;
    quint16 m_port = 0;
    quint16 m_closedPort = 0;
    qint64 m_coldStartMs = 0;
    // Declared in starting order: the guards end them in reverse.
    std::unique_ptr<ChildProcess> m_service;
    std::unique_ptr<support::XDisplay> m_x;
    std::unique_ptr<WinePrefix> m_wine;
    OpenWindow m_windowsProgram;
    OpenWindow m_linuxProgram;
};

// The programs' settings: the author's site at the demo service, the service at `servicePort`.
QProcessEnvironment tst_e2e_windows::settings(quint16 servicePort) const
{
    QProcessEnvironment settings = m_environment;
    settings.insert(QStringLiteral("NORVO_AUTHOR_HOST"), loopback::host(m_port));
    settings.insert(QStringLiteral("NORVO_SERVICE_HOST"), loopback::host(servicePort));
    return settings;
}

// Starts `program` with `arguments` (the Windows program through wine) and `settings`, and waits
// for its window: looked for by its process and title, and shot until it shows itself drawn.
// `name` names its log.
bool tst_e2e_windows::open(OpenWindow& window, const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& settings, const QString& name, QString& error)
{
    const QString log = QDir(m_scratch.path()).filePath(name + QStringLiteral(".log"));

    QElapsedTimer clock;
    clock.start();
    window.program = std::make_unique<ChildProcess>(program, arguments, settings, [&](QProcess& process) {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(log);
    });
    if (!window.program->process().waitForStarted(Patience)) {
        error = program + QStringLiteral(" did not start: ") + window.program->process().errorString();
        return false;
    }
    const QString pid = QString::number(window.program->process().processId());
    while (clock.elapsed() < Patience && window.program->running()) {
        const Output found =
            m_x->run(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), pid, QStringLiteral("--name"), Caption});
        window.id = QString::fromUtf8(found.out).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (found.ok && drawn(m_x->screenshot(window.id))) {
            window.firstPaintMs = clock.elapsed();
            window.origin = m_x->geometry(window.id).topLeft();
            return true;
        }
        QTest::qWait(5);
    }
    error = QStringLiteral("%1 showed no drawn window: %2").arg(name, logTail(log));
    return false;
}

QImage tst_e2e_windows::button1(const QImage& screen, const OpenWindow& window) const
{
    return screen.copy(form::Button1.translated(window.origin));
}

// Text1 emptied by a click, the link pasted, and XPButton1 clicked.
bool tst_e2e_windows::press(const OpenWindow& window, const QString& link)
{
    return m_x->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id}) &&
           m_x->clickAt(window.id, form::Text1Point) && form::pasteIntoText1(*m_x, window.id, link) &&
           m_x->clickAt(window.id, form::ButtonPoint);
}

// The press, then Text2 read.
bool tst_e2e_windows::lookUp(const OpenWindow& window, const QString& link, const QString& expected)
{
    if (!press(window, link))
        return false;
    QString text2;
    if (form::text2Shows(*m_x, window.id, expected, text2))
        return true;
    qWarning().noquote() << QStringLiteral("Text2 holds \"%1\", not \"%2\"").arg(text2, expected);
    return false;
}

void tst_e2e_windows::initTestCase()
{
    for (const char* tool : {"Xvfb", "xdotool", "xclip", "xprop", "import", "wine", "wineserver"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(
                     QStringLiteral("%1 is not installed (tools/bootstrap installs it, Wine with --windows)")
                         .arg(tool)));
    QVERIFY2(QFile::exists(WindowsProgram),
             qPrintable(WindowsProgram + QStringLiteral(" is not there: build the windows preset, or set "
                                                        "NORVO_WINDOWS_PROGRAM_DIR to its folder")));
    QVERIFY2(QFile::exists(QStringLiteral(STARTUP_RECORDER)),
             qPrintable(QStringLiteral(STARTUP_RECORDER " is not there: build the windows preset, or set "
                                                        "NORVO_WINDOWS_STARTUP_RECORDER to it")));
    QVERIFY2(QFile::exists(QStringLiteral(WINDOWS_QT_BIN "/Qt6Core.dll")),
             "there is no Qt for Windows (tools/bootstrap --windows builds it)");
    QVERIFY(m_scratch.isValid());

    m_environment = QProcessEnvironment::systemEnvironment();
    // Requests go straight to 127.0.0.1; profiles, caches and runtime files stay in this run's own
    // directory.
    const QDir scratch(m_scratch.path());
    QVERIFY(support::windowEnvironment(m_environment, scratch));
    m_service = std::make_unique<ChildProcess>(
        QStringLiteral(DEMO_SERVICE_PROGRAM), QStringList(), m_environment, [&](QProcess& process) {
            process.setStandardErrorFile(scratch.filePath(QStringLiteral("demo-service.log")));
        });
    const QString port = firstLine(m_service->process(), Patience);
    m_port = static_cast<quint16>(port.toUInt());
    QVERIFY2(m_port != 0, qPrintable(QStringLiteral("demo-service printed no port: ") + port));
    m_closedPort = closedPort();
    QVERIFY(m_closedPort != 0);

    const QString xvfbLog = scratch.filePath(QStringLiteral("xvfb.log"));
    m_x = std::make_unique<support::XDisplay>(m_environment, xvfbLog, Screen);
    QVERIFY2(!m_x->number().isEmpty(),
             qPrintable(QStringLiteral("Xvfb gave no display: ") + logTail(xvfbLog)));
    m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + m_x->number());

    // The prefix is made with the display its programs' windows open on.
    m_wine = std::make_unique<WinePrefix>(QStringLiteral(WINDOWS_QT_BIN), m_environment);
    QString error;
    QVERIFY2(m_wine->start(error), qPrintable(error));
    // Wine runs the stand-in put where its own web browser was, which tells where it was started.
    m_environment = m_wine->environment(m_environment);
    m_environment.insert(QStringLiteral("WINEDLLOVERRIDES"),
                         m_environment.value(QStringLiteral("WINEDLLOVERRIDES")) +
                             QStringLiteral(";iexplore.exe=n"));
    m_record = scratch.filePath(QStringLiteral("browser-started.txt"));
    m_environment.insert(QStringLiteral("STARTUP_RECORD"), windowsPath(m_record));

    // The stand-in is the platform's web browser, by its path and as the opener of http addresses,
    // as on the system the program was made for: whether the program starts the browser's file or
    // opens the address, the stand-in is started, and no browser of Wine's hands the address on to
    // this machine's desktop.
    const QString browser = QDir(m_wine->path()).filePath(BrowserInPrefix);
    QVERIFY2(QFile::remove(browser), qPrintable(browser));
    QVERIFY(QFile::copy(QStringLiteral(STARTUP_RECORDER), browser));
    const Output associated = support::runIn(
        m_environment, QStringLiteral("wine"),
        {QStringLiteral("reg"), QStringLiteral("add"), QStringLiteral("HKCR\\http\\shell\\open\\command"),
         QStringLiteral("/ve"), QStringLiteral("/d"), BrowserCommand, QStringLiteral("/f")},
        {}, Patience);
    QVERIFY2(associated.ok, qPrintable(associated.error));

    QVERIFY2(open(m_windowsProgram, QStringLiteral("wine"), {WindowsProgram}, settings(m_port),
                  QStringLiteral("windows"), error),
             qPrintable(error));
    m_coldStartMs = m_windowsProgram.firstPaintMs;
    QCOMPARE(m_x->geometry(m_windowsProgram.id).size(), form::Size);
    QVERIFY(m_x->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_windowsProgram.id}));
}

// What a window manager puts in the title bar.
void tst_e2e_windows::title()
{
    const Output property = m_x->run(QStringLiteral("xprop"), {QStringLiteral("-id"), m_windowsProgram.id,
                                                               QStringLiteral("_NET_WM_NAME")});
    QVERIFY2(property.ok, qPrintable(property.error));
    QCOMPARE(QString::fromUtf8(property.out).trimmed(),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(Caption));
}

void tst_e2e_windows::lookup_data()
{
    QTest::addColumn<QString>("pickCode");
    // Each row's result differs from the one before, so a stale Text2 never passes.
    QTest::newRow("two addresses") << QStringLiteral("nvdemo1");
    QTest::newRow("an indented reply, https") << QStringLiteral("nvdemo3");
    QTest::newRow("unknown code") << QStringLiteral("nosuchcode");
}

// A link pasted and looked up gives the Linux program's lines.
void tst_e2e_windows::lookup()
{
    QFETCH(QString, pickCode);
    QVERIFY(
        lookUp(m_windowsProgram, loopback::shareLink(m_port, pickCode), demo::expectedLinesFor(pickCode)));
}

void tst_e2e_windows::authorLink_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::newRow("Label1") << form::SignaturePoint;
    QTest::newRow("XPButton2") << form::Button2Point;
}

// Each click starts the platform's web browser once more with the author's home page, its window
// minimized: the stand-in in its place records its command line and show state.
void tst_e2e_windows::authorLink()
{
    QFETCH(QPoint, point);
    QFile::remove(m_record);
    QVERIFY(m_x->clickAt(m_windowsProgram.id, point));
    QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(m_record); }, Patience), "no browser was started");
    QFile record(m_record);
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3); // two lines, each ended
    const QStringList commandLine = platform::splitCommandLine(lines.at(0));
    QVERIFY2(!commandLine.isEmpty() &&
                 commandLine.first().endsWith(QStringLiteral("\\iexplore.exe"), Qt::CaseInsensitive),
             qPrintable(lines.at(0)));
    QCOMPARE(commandLine.mid(1), QStringList{QStringLiteral("http://") + loopback::host(m_port)});
    QCOMPARE(lines.at(1), QString::number(platform::SW_SHOWMINIMIZED));
}

// A second start in the same prefix, the first window closed: how long from the wine call to the
// window drawn is a figure for the notes, not a bound. This window's service is a closed port.
void tst_e2e_windows::warmStart()
{
    QVERIFY2(m_windowsProgram.program->running(), "norvohelper-mini.exe ended on its own");
    m_windowsProgram.program.reset();
    QProcessEnvironment closed = settings(m_closedPort);
    closed.insert(QStringLiteral("NORVO_REQUEST_TIMEOUT_MS"), ClosedPortTimeLimitMs);
    QString error;
    QVERIFY2(open(m_windowsProgram, QStringLiteral("wine"), {WindowsProgram}, closed,
                  QStringLiteral("windows-warm"), error),
             qPrintable(error));
    qInfo().noquote() << QStringLiteral(
                             "start to first paint under Wine: warm %1 ms, the prefix's first %2 ms")
                             .arg(m_windowsProgram.firstPaintMs)
                             .arg(m_coldStartMs);
}

// At rest (the focus in Text1, the pointer over neither window), the Windows program's XPButton1
// has the Linux program's pixels, every one: region, border, gradient and caption.
void tst_e2e_windows::buttonAsOnLinux()
{
    QProcessEnvironment closed = settings(m_closedPort);
    closed.insert(QStringLiteral("NORVO_REQUEST_TIMEOUT_MS"), ClosedPortTimeLimitMs);
    QString error;
    QVERIFY2(open(m_linuxProgram, QStringLiteral(NORVO_PROGRAM), {}, closed, QStringLiteral("linux"), error),
             qPrintable(error));
    qInfo().noquote()
        << QStringLiteral("the Linux program by the same measure: %1 ms").arg(m_linuxProgram.firstPaintMs);
    // Side by side, so that neither covers the other.
    const QRect windows(m_windowsProgram.origin, form::Size);
    if (windows.intersects(QRect(m_linuxProgram.origin, form::Size))) {
        const QPoint beside = windows.topRight() + QPoint(10, 0);
        QVERIFY(m_x->xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), m_linuxProgram.id,
                              QString::number(beside.x()), QString::number(beside.y())}));
        m_linuxProgram.origin = m_x->geometry(m_linuxProgram.id).topLeft();
    }
    QVERIFY(!windows.intersects(QRect(m_linuxProgram.origin, form::Size)));
    QVERIFY(m_x->xdotool(
        {QStringLiteral("mousemove"), QString::number(Nowhere.x()), QString::number(Nowhere.y())}));

    // The hover timer puts a hot look out within a tick: the looks are waited for, never timed.
    QImage onWine;
    QImage onLinux;
    Differences seen;
    const bool same = QTest::qWaitFor(
        [&] {
            const QImage screen = m_x->screenshot();
            onWine = button1(screen, m_windowsProgram);
            onLinux = button1(screen, m_linuxProgram);
            seen = differences(onWine, onLinux);
            return !screen.isNull() && seen.pixels == 0;
        },
        LookTimeout);
    QVERIFY2(same,
             qPrintable(QStringLiteral("%1 pixels of XPButton1 differ (%2 outside its caption), within %3; "
                                       "the caption's pixels under Wine %4, on Linux %5")
                            .arg(seen.pixels)
                            .arg(seen.outsideCaption)
                            .arg(described(seen.bounds), described(inkBounds(onWine)),
                                 described(inkBounds(onLinux)))));
    // What was compared is the button: its border, and a caption.
    QCOMPARE(onLinux.pixel(BorderPoint - form::Button1.topLeft()), Border);
    QVERIFY(!inkBounds(onLinux).isNull());
    qInfo().noquote() << QStringLiteral("XPButton1: all %1 pixels the same, the caption's %2")
                             .arg(onLinux.width() * onLinux.height())
                             .arg(described(inkBounds(onLinux)));
}

// A service that refuses the connection: the cannot-connect line, as the Linux program gives it.
// Wine refuses a closed port inside connectToHost, before the lookup could hear of it, had the
// fetch told it then.
void tst_e2e_windows::refusedService()
{
    const QString link = loopback::shareLink(m_closedPort, QStringLiteral("nvdemo1"));
    QVERIFY(lookUp(m_linuxProgram, link, expected::Unreachable));

    QVERIFY(press(m_windowsProgram, link));
    QString text2;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     text2 = m_x->copiedText(m_windowsProgram.id, form::Text2Point);
                     return text2 == expected::Unreachable;
                 },
                 Patience),
             qPrintable(QStringLiteral("Text2 holds \"%1\"").arg(text2)));
}

void tst_e2e_windows::cleanupTestCase()
{
    const bool programsRan = (!m_windowsProgram.program || m_windowsProgram.program->running()) &&
                             (!m_linuxProgram.program || m_linuxProgram.program->running());
    m_linuxProgram.program.reset();
    m_windowsProgram.program.reset();
    m_wine.reset();
    const QStringList left = m_x ? m_x->stop() : QStringList();
    m_service.reset();
    QVERIFY2(programsRan, "a program ended on its own");
    QVERIFY2(left.isEmpty(),
             qPrintable(QStringLiteral("Xvfb left behind ") + left.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(tst_e2e_windows)
#include "tst_e2e_windows.moc"
