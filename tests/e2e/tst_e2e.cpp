// The real norvohelper-mini on an Xvfb display of its own, against the demo service on 127.0.0.1,
// driven with real X input (xdotool), read through the X clipboard (xclip) and screenshots
// (ImageMagick's import); and its command line, run while the window is open.
#include "tests/support/ChildProcess.h"
#include "tests/support/DemoLines.h"
#include "tests/support/Environment.h"
#include "tests/support/FormWindow.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/ToolRun.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <unistd.h>

using expected::Unreachable;
using form::AwayPoint;
using form::ButtonPoint;
using form::Text1Point;
using form::Text2Point;
using support::logTail;
using support::Output;
using support::Patience;
using support::runIn;
using support::ToolTimeout;

namespace {

constexpr int LookTimeout = 10000;

const QPoint ButtonOrigin = form::Button1.topLeft();
const int W = form::Button1.width();
const int H = form::Button1.height();

struct Rgb {
    int r, g, b;
};

QString name(Rgb colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.r).arg(colour.g).arg(colour.b);
}

const Rgb GradientTop{252, 252, 251};
const Rgb GradientBottom{240, 240, 234};
const Rgb Border{0, 60, 116};
// The form's own, where the button's region leaves it.
const Rgb FormWhite{255, 255, 255};

// Lines B1..B4: the probe in the middle of each, and its colour in the hot and the focused look.
struct BevelLine {
    const char* line;
    QPoint probe;
    Rgb hot;
    Rgb focused;
};
const BevelLine Bevel[] = {
    {"B1 top", {64, 1}, {255, 240, 207}, {206, 231, 255}},
    {"B2 left", {1, 29}, {250, 195, 88}, {156, 187, 234}},
    {"B3 bottom", {64, H - 3}, {229, 151, 0}, {105, 130, 238}},
    {"B4 right", {W - 3, 29}, {252, 202, 105}, {156, 187, 235}},
};

// AtSpi: the Press action of the button as a screen reader finds it, by its role and name.
enum class Press { Click, EnterOnFocus, EnterInText1, AtSpi };

} // namespace

Q_DECLARE_METATYPE(Press)

class tst_e2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void title();
    void normalLook();
    void hotLook();
    void commandLine();
    void pasteRightAfterStart();
    void linkDroppedOnTheResultBox();
    void lookup_data();
    void lookup();
    void settingsErrorShowsABox_data();
    void settingsErrorShowsABox();
    void saysNothingOnTheWay();
    void cleanupTestCase();

private:
    Output run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
               int timeout = ToolTimeout) const;
    bool xdotool(const QStringList& arguments) const { return run(QStringLiteral("xdotool"), arguments).ok; }
    bool moveTo(QPoint point) const { return m_x->moveTo(m_window, point); }
    bool pasteIntoText1(const QString& link) { return form::pasteIntoText1(*m_x, m_window, link); }
    bool text2Shows(const QString& expected, QString& text2) const
    {
        return form::text2Shows(*m_x, m_window, expected, text2);
    }
    bool clickAt(QPoint point) const { return m_x->clickAt(m_window, point); }
    QString clipboard() const { return m_x->clipboard(); }
    QImage screenshot() const { return m_x->screenshot(); }
    Rgb buttonPixel(const QImage& shot, QPoint at) const;
    bool waitForLook(const std::function<bool(const QImage&)>& look, QImage& shot) const;

    QTemporaryDir m_scratch;
    QString m_programLog;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    // The tools' environment, with the program's settings pointing at the demo service.
    QProcessEnvironment m_programEnvironment;
    quint16 m_port = 0;
    QString m_window;
    QPoint m_windowOrigin;
    // Declared in starting order: the guards end them in reverse.
    std::unique_ptr<ChildProcess> m_service;
    std::unique_ptr<support::XDisplay> m_x;
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<ChildProcess> m_program;
};

Output tst_e2e::run(const QString& program, const QStringList& arguments, const QByteArray& input,
                    int timeout) const
{
    return runIn(m_environment, program, arguments, input, timeout);
}

Rgb tst_e2e::buttonPixel(const QImage& shot, QPoint at) const
{
    const QPoint screen = m_windowOrigin + ButtonOrigin + at;
    if (!shot.valid(screen))
        return {-1, -1, -1};
    const QRgb pixel = shot.pixel(screen);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

// The hover timer ticks every 50 ms; a look is waited for, never timed.
bool tst_e2e::waitForLook(const std::function<bool(const QImage&)>& look, QImage& shot) const
{
    return QTest::qWaitFor(
        [&] {
            shot = screenshot();
            return !shot.isNull() && look(shot);
        },
        LookTimeout);
}

void tst_e2e::initTestCase()
{
    for (const char* tool : {"Xvfb", "xdotool", "xclip", "xprop", "import", "dbus-daemon"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is not installed (tools/bootstrap installs it)").arg(tool)));
    QVERIFY(m_scratch.isValid());

    // Requests go straight to 127.0.0.1; profiles, caches and runtime files stay in this run's own
    // directory.
    const QDir scratch(m_scratch.path());
    QVERIFY(support::windowEnvironment(m_environment, scratch));

    // Long-running children write their logs to files, so no unread pipe ever fills and stalls them.
    const QString xvfbLog = scratch.filePath(QStringLiteral("xvfb.log"));
    m_programLog = scratch.filePath(QStringLiteral("program.log"));
    const QString& programLog = m_programLog;
    m_service = std::make_unique<ChildProcess>(
        QStringLiteral(DEMO_SERVICE_PROGRAM), QStringList(), m_environment, [&](QProcess& process) {
            process.setStandardErrorFile(scratch.filePath(QStringLiteral("demo-service.log")));
        });
    const QString port = firstLine(m_service->process(), Patience);
    m_port = static_cast<quint16>(port.toUInt());
    QVERIFY2(m_port != 0, qPrintable(QStringLiteral("demo-service printed no port: ") + port));

    m_x = std::make_unique<support::XDisplay>(m_environment, xvfbLog);
    QVERIFY2(!m_x->number().isEmpty(),
             qPrintable(QStringLiteral("Xvfb gave no display: ") + logTail(xvfbLog)));
    m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + m_x->number());

    // A session bus of the run's own: through it the program offers its controls over AT-SPI.
    m_bus = std::make_unique<ChildProcess>(
        QStringLiteral("dbus-daemon"),
        QStringList{QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1"),
                    QStringLiteral("--address=unix:dir=") + scratch.filePath(QStringLiteral("runtime"))},
        m_environment, [&](QProcess& process) {
            process.setStandardErrorFile(scratch.filePath(QStringLiteral("bus.log")));
        });
    const QString bus = firstLine(m_bus->process(), Patience);
    QVERIFY2(bus.startsWith(QStringLiteral("unix:")), qPrintable(QStringLiteral("no session bus: ") + bus));
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);

    const QString host = loopback::host(m_port);
    m_programEnvironment = m_environment;
    m_programEnvironment.insert(QStringLiteral("NORVO_AUTHOR_HOST"), host);
    m_programEnvironment.insert(QStringLiteral("NORVO_SERVICE_HOST"), host);
    m_programEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_program = std::make_unique<ChildProcess>(QStringLiteral(NORVO_PROGRAM), QStringList(),
                                               m_programEnvironment, [&](QProcess& process) {
                                                   process.setProcessChannelMode(QProcess::MergedChannels);
                                                   process.setStandardOutputFile(programLog);
                                               });
    QVERIFY2(m_program->process().waitForStarted(Patience), qPrintable(m_program->process().errorString()));

    QString error;
    m_window = m_x->findWindow(
        {QStringLiteral("--name"), QStringLiteral("Norvo下载助手")}, [&] { return m_program->running(); },
        error);
    QVERIFY2(!m_window.isEmpty(), qPrintable(error + QStringLiteral("\n") + logTail(programLog)));
    QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window}));

    const QRect geometry = m_x->geometry(m_window);
    m_windowOrigin = geometry.topLeft();
    QCOMPARE(geometry.size(), form::Size);
}

// What a window manager puts in the title bar.
void tst_e2e::title()
{
    const Output property =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), m_window, QStringLiteral("_NET_WM_NAME")});
    QVERIFY2(property.ok, qPrintable(property.error));
    QCOMPARE(QString::fromUtf8(property.out).trimmed(),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Norvo下载助手 迷你版3.1 by Talvenor\""));
}

// Focus in Text1, pointer elsewhere: the gradient and the border, no bevel.
void tst_e2e::normalLook()
{
    QVERIFY(moveTo(AwayPoint));
    QImage shot;
    QVERIFY2(waitForLook(
                 [&](const QImage& image) {
                     return name(buttonPixel(image, {64, 0})) == name(Border) &&
                            name(buttonPixel(image, Bevel[0].probe)) != name(Bevel[0].hot);
                 },
                 shot),
             qPrintable(QStringLiteral("XPButton1 is not drawn cold with the pointer away: its top border "
                                       "shows %1, B1 %2")
                            .arg(name(buttonPixel(shot, {64, 0})), name(buttonPixel(shot, Bevel[0].probe)))));

    // The region ends at the border: its right column and bottom row, and the corner the border
    // rounds, show the form.
    for (const QPoint outside : {QPoint(W - 1, 29), QPoint(64, H - 1), QPoint(W - 2, 0)})
        QCOMPARE(name(buttonPixel(shot, outside)), name(FormWhite));
    for (const QPoint border : {QPoint(64, 0), QPoint(0, 29), QPoint(W - 2, 29), QPoint(64, H - 2)})
        QCOMPARE(name(buttonPixel(shot, border)), name(Border));
    // Without a bevel each probe shows the gradient of its row, between the top and bottom colours.
    for (const BevelLine& line : Bevel) {
        const Rgb seen = buttonPixel(shot, line.probe);
        const bool inGradient = seen.r <= GradientTop.r && seen.r >= GradientBottom.r &&
                                seen.g <= GradientTop.g && seen.g >= GradientBottom.g &&
                                seen.b <= GradientTop.b && seen.b >= GradientBottom.b;
        QVERIFY2(inGradient,
                 qPrintable(QStringLiteral("%1 shows %2").arg(QLatin1String(line.line), name(seen))));
    }
    // B2 and B4 share a row, B1 is above it and B3 below: the gradient runs top to bottom.
    const Rgb top = buttonPixel(shot, Bevel[0].probe);
    const Rgb middle = buttonPixel(shot, Bevel[1].probe);
    const Rgb bottom = buttonPixel(shot, Bevel[2].probe);
    QCOMPARE(name(buttonPixel(shot, Bevel[3].probe)), name(middle));
    QVERIFY2(top.b > middle.b && middle.b > bottom.b,
             qPrintable(QStringLiteral("rows 1, 29, %1: %2 %3 %4")
                            .arg(H - 3)
                            .arg(name(top), name(middle), name(bottom))));
}

// The pointer resting on the button lights the hot bevel; moving away puts it out.
void tst_e2e::hotLook()
{
    QVERIFY(moveTo(ButtonPoint));
    QImage shot;
    const bool hot = waitForLook(
        [&](const QImage& image) { return name(buttonPixel(image, Bevel[0].probe)) == name(Bevel[0].hot); },
        shot);
    QVERIFY2(hot, qPrintable(QStringLiteral("B1 shows %1 with the pointer on the button")
                                 .arg(name(buttonPixel(shot, Bevel[0].probe)))));
    for (const BevelLine& line : Bevel)
        QVERIFY2(name(buttonPixel(shot, line.probe)) == name(line.hot),
                 qPrintable(QStringLiteral("hot %1 shows %2, not %3")
                                .arg(QLatin1String(line.line), name(buttonPixel(shot, line.probe)),
                                     name(line.hot))));
    QCOMPARE(name(buttonPixel(shot, {64, 0})), name(Border));
    QCOMPARE(name(buttonPixel(shot, {W - 1, 29})), name(FormWhite));

    QVERIFY(moveTo(AwayPoint));
    const bool cold = waitForLook(
        [&](const QImage& image) {
            return std::none_of(std::begin(Bevel), std::end(Bevel), [&](const BevelLine& line) {
                return name(buttonPixel(image, line.probe)) == name(line.hot);
            });
        },
        shot);
    QVERIFY2(cold, "XPButton1 stays hot after the pointer left");
    QCOMPARE(name(buttonPixel(shot, {64, 0})), name(Border));
}

// Run from a terminal while the window is open, against the same service: the addresses alone, one
// a line, then the same lookup as one JSON line.
void tst_e2e::commandLine()
{
    const DemoFile* file = demo::fileFor(QStringLiteral("nvdemo3"));
    QVERIFY(file);
    const QString link = loopback::shareLink(m_port, file->pickCode);
    const auto lookUp = [&](const QStringList& options) {
        return runIn(m_programEnvironment, QStringLiteral(NORVO_PROGRAM), options + QStringList{link}, {},
                     Patience);
    };

    const Output addresses = lookUp({QStringLiteral("--get")});
    QVERIFY2(addresses.ok, qPrintable(addresses.error));
    QCOMPARE(QString::fromUtf8(addresses.out), file->downloadUrls.join(u'\n') + u'\n');

    const Output json = lookUp({QStringLiteral("--json"), QStringLiteral("--get")});
    QVERIFY2(json.ok, qPrintable(json.error));
    QVERIFY2(json.out.count('\n') == 1 && json.out.endsWith('\n'), json.out.constData());
    QJsonParseError error{};
    const QJsonObject line = QJsonDocument::fromJson(json.out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(line.value(QLatin1String("outcome")).toString(), QStringLiteral("ok"));
    QCOMPARE(line.value(QLatin1String("addresses")).toVariant().toStringList(), file->downloadUrls);
    QCOMPARE(line.value(QLatin1String("fileName")).toString(), file->fileName);
}

// The window has just opened with the focus in Text1, which shows the hint: what is pasted first
// takes its place, and the press gives the addresses.
void tst_e2e::pasteRightAfterStart()
{
    const QString link = loopback::shareLink(m_port, QStringLiteral("nvdemo2"));
    QVERIFY(pasteIntoText1(link));
    QVERIFY(clickAt(ButtonPoint));
    QString text2;
    const QString expected = demo::expectedLinesFor(QStringLiteral("nvdemo2"));
    QVERIFY2(text2Shows(expected, text2),
             qPrintable(QStringLiteral("Text2 holds \"%1\", not \"%2\"").arg(text2, expected)));
}

// A link dragged from another program (an XDND source of its own, moved with real X input) and
// dropped onto the result box goes into Text1, not into the box; the press then looks it up.
void tst_e2e::linkDroppedOnTheResultBox()
{
    const QString before = demo::expectedLinesFor(QStringLiteral("nvdemo2")); // pasteRightAfterStart's
    const QString link = loopback::shareLink(m_port, QStringLiteral("nvdemo3"));
    const QPoint source = m_windowOrigin + QPoint(442 + 50, 0);
    ChildProcess dragSource(QStringLiteral(DRAG_SOURCE_PROGRAM),
                            {link, QString::number(source.x()), QString::number(source.y())}, m_environment);
    QCOMPARE(firstLine(dragSource.process(), Patience), QStringLiteral("shown"));

    const QPoint text2 = m_windowOrigin + Text2Point;
    const auto at = [](QPoint point) {
        return QStringList{QStringLiteral("mousemove"), QString::number(point.x()),
                           QString::number(point.y())};
    };
    QVERIFY(xdotool(at(source + QPoint(50, 50)) << QStringLiteral("mousedown") << QStringLiteral("1")));
    // A few steps on the way, as a hand moves: each is a position the target is told of.
    for (const QPoint step : {source + QPoint(30, 60), text2 + QPoint(20, 0), text2 + QPoint(10, 0), text2}) {
        QTest::qWait(100);
        QVERIFY(xdotool(at(step)));
    }
    QTest::qWait(100);
    QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QCOMPARE(firstLine(dragSource.process(), Patience), QStringLiteral("copied"));

    QString shown;
    QVERIFY2(text2Shows(before, shown), qPrintable(QStringLiteral("Text2 holds \"%1\"").arg(shown)));
    QVERIFY(clickAt(ButtonPoint));
    const QString expected = demo::expectedLinesFor(QStringLiteral("nvdemo3"));
    QVERIFY2(text2Shows(expected, shown),
             qPrintable(QStringLiteral("Text2 holds \"%1\", not \"%2\"").arg(shown, expected)));
}

void tst_e2e::lookup_data()
{
    QTest::addColumn<Press>("press");
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<bool>("serviceRuns");

    // Each row's result differs from the one before, so a stale Text2 never passes. The service,
    // once stopped, stays stopped: that row comes last.
    QTest::newRow("click, two addresses") << Press::Click << QStringLiteral("nvdemo1") << true;
    QTest::newRow("Enter on the focused button") << Press::EnterOnFocus << QStringLiteral("nvdemo2") << true;
    QTest::newRow("AT-SPI press, two addresses") << Press::AtSpi << QStringLiteral("nvdemo1") << true;
    QTest::newRow("click, an indented reply") << Press::Click << QStringLiteral("nvdemo3") << true;
    QTest::newRow("Enter in Text1") << Press::EnterInText1 << QStringLiteral("nvdemo2") << true;
    QTest::newRow("click, unknown code") << Press::Click << QStringLiteral("nosuchcode") << true;
    QTest::newRow("click, service stopped") << Press::Click << QStringLiteral("nvdemo1") << false;
}

// Paste the share link into Text1, press XPButton1, read Text2.
void tst_e2e::lookup()
{
    QFETCH(Press, press);
    QFETCH(QString, pickCode);
    QFETCH(bool, serviceRuns);
    const QString link = loopback::shareLink(m_port, pickCode);
    const QString expected = serviceRuns ? demo::expectedLinesFor(pickCode) : Unreachable;
    if (!serviceRuns)
        m_service.reset();

    QVERIFY(clickAt(Text1Point)); // a click empties it
    QVERIFY(pasteIntoText1(link));

    if (press == Press::Click) {
        QVERIFY(clickAt(ButtonPoint));
    } else if (press == Press::EnterInText1) {
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    } else if (press == Press::AtSpi) {
        // A screen reader reads the window top to bottom, then left to right, without the hidden
        // controls, and hears the result box tell of the addresses once they are there.
        const Output pressed =
            run(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(ATSPI_PRESS_SCRIPT), QString::number(m_program->process().processId()),
                 QStringLiteral("给我下载地址~"), QStringLiteral("作者博客"), QStringLiteral("--await-text"),
                 QStringLiteral("下载地址")},
                {}, Patience);
        QVERIFY2(pressed.ok, qPrintable(pressed.error + QString::fromUtf8(pressed.out)));
        QCOMPARE(QString::fromUtf8(pressed.out).section(u'\n', 0, 0),
                 QStringLiteral("order: 分享地址|最新版本|给我下载地址~|最新版本|下载地址|免责声明|作者博客|"
                                "Hushwell http://%1 最后更新于10/09/26")
                     .arg(loopback::host(m_port)));
    } else {
        // Pressed inside and let go outside: the button takes the focus and is not clicked.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                         QString::number(ButtonPoint.x()), QString::number(ButtonPoint.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                         QStringLiteral("--window"), m_window, QString::number(AwayPoint.x()),
                         QString::number(AwayPoint.y()), QStringLiteral("mouseup"), QStringLiteral("1")}));
        QImage shot;
        const bool focused = waitForLook(
            [&](const QImage& image) {
                return std::all_of(std::begin(Bevel), std::end(Bevel), [&](const BevelLine& line) {
                    return name(buttonPixel(image, line.probe)) == name(line.focused);
                });
            },
            shot);
        QVERIFY2(focused, qPrintable(QStringLiteral("no focused bevel: B1 shows %1, B3 %2")
                                         .arg(name(buttonPixel(shot, Bevel[0].probe)),
                                              name(buttonPixel(shot, Bevel[2].probe)))));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    }

    QString text2;
    QVERIFY2(text2Shows(expected, text2),
             qPrintable(QStringLiteral("Text2 holds \"%1\", not \"%2\"").arg(text2, expected)));
}

void tst_e2e::settingsErrorShowsABox_data()
{
    QTest::addColumn<QString>("variable"); // empty: none
    QTest::addColumn<QByteArray>("file");  // of the settings; empty: none
    QTest::addColumn<QString>("named");    // in the message
    QTest::newRow("a bad line in the settings file")
        << QString() << QByteArray("# the request's limit\nrequest-timeout-ms = soon\n")
        << QStringLiteral("/norvohelper-mini/config:2: request-timeout-ms");
    QTest::newRow("a bad variable") << QStringLiteral("127.0.0.1:16821") << QByteArray()
                                    << QStringLiteral("NORVO_ARIA2_RPC");
}

// Started from a desktop menu, where no one reads standard error: a wrong setting shows in a box,
// its text selected and copied as a user would, the same line goes to standard error, and the program ends
// with status 2 once the box is closed, never opening its window.
void tst_e2e::settingsErrorShowsABox()
{
    QFETCH(QString, variable);
    QFETCH(QByteArray, file);
    QFETCH(QString, named);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QProcessEnvironment environment = m_programEnvironment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!variable.isEmpty())
        environment.insert(QStringLiteral("NORVO_ARIA2_RPC"), variable);
    if (!file.isEmpty()) {
        QVERIFY(QDir(config.path()).mkpath(QStringLiteral("norvohelper-mini")));
        QFile settings(config.filePath(QStringLiteral("norvohelper-mini/config")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        QVERIFY(settings.write(file) == file.size());
    }
    ChildProcess program(QStringLiteral(NORVO_PROGRAM), QStringList(), environment);
    QVERIFY2(program.process().waitForStarted(Patience), qPrintable(program.process().errorString()));
    const QString pid = QString::number(program.process().processId());

    QString error;
    const QString box = m_x->findWindow(
        {QStringLiteral("--all"), QStringLiteral("--pid"), pid, QStringLiteral("--name"),
         QStringLiteral("^Norvo下载助手 迷你版3.1$")},
        [&] { return program.running(); }, error);
    QVERIFY2(!box.isEmpty(), qPrintable(error + QString::fromUtf8(program.process().readAllStandardError())));
    // Without a window manager the box takes the keyboard once clicked: three clicks on its text
    // select all of it, for Ctrl+C.
    QString copied;
    const bool said = QTest::qWaitFor(
        [&] {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), box, QStringLiteral("70"),
                     QStringLiteral("20"), QStringLiteral("click"), QStringLiteral("--repeat"),
                     QStringLiteral("3"), QStringLiteral("--delay"), QStringLiteral("80"),
                     QStringLiteral("1")});
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")});
            copied = clipboard();
            return copied.contains(named);
        },
        Patience);
    QVERIFY2(said, qPrintable(QStringLiteral("the box says \"%1\"").arg(copied)));
    QVERIFY(program.running()); // until the box is closed

    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY(program.process().waitForFinished(Patience));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    // Under the leak check, blocks that Qt's D-Bus library and ICU keep at exit are reported once
    // those libraries are unmapped, where no suppression can name them, and the report ends with 1.
    if (support::Sanitized)
        QVERIFY(program.process().exitCode() == 2 || program.process().exitCode() == 1);
    else
        QCOMPARE(program.process().exitCode(), 2);
    const QString line = QString::fromUtf8(program.process().readAllStandardError()).section(u'\n', 0, 0);
    QVERIFY2(line.startsWith(QStringLiteral("norvohelper-mini: ")), qPrintable(line));
    // The box says what the line says.
    QCOMPARE(copied, line.section(QStringLiteral(": "), 1));
    // The window the other tests drive has the keyboard again.
    QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window}));
}

// All of the above writes nothing on the program's output a user would have to read; as root the
// engine says once that it runs without its sandbox.
void tst_e2e::saysNothingOnTheWay()
{
    QFile log(m_programLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (geteuid() == 0)
        QCOMPARE(lines.removeAll(QStringLiteral("Sandboxing disabled by user.")), 1);
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
}

void tst_e2e::cleanupTestCase()
{
    const bool programRan = !m_program || m_program->running();
    m_program.reset();
    m_bus.reset();
    const QStringList left = m_x ? m_x->stop() : QStringList();
    m_service.reset();
    QVERIFY2(programRan, "norvohelper-mini ended on its own");
    QVERIFY2(left.isEmpty(),
             qPrintable(QStringLiteral("Xvfb left behind ") + left.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(tst_e2e)
#include "tst_e2e.moc"
