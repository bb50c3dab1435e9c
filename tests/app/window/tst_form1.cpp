#include "app/lookup/Lookup.h"
#include "app/lookup/Settings.h"
#include "app/window/Form1.h"
#include "app/window/Identity.h"
#include "controls/xpbutton/XPButton.h"
#include "platform/user/User.h"
#include "platform/web/PrepareBrowser.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/AccessibilityEvents.h"
#include "tests/support/Aria2Daemon.h"
#include "tests/support/Aria2StandIn.h"
#include "tests/support/AuthProxy.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/DemoLines.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/PathGuard.h"
#include "tests/support/Patience.h"
#include "tests/support/ResultBox.h"
#include "tests/support/TreeMemory.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/ServiceReply.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWebEnginePage>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace {

using support::Patience;
constexpr int TwipsPerPixel = 15;

using loopback::Checksum;
// Short, so that a reply that never comes is given up soon.
constexpr int ShortTimeLimit = 1500;
const QString InputHint =
    QStringLiteral("请粘贴 完整的Norvo地址\uFF08包括http://\uFF09 然后按\"给我下载地址\"即可");

struct Control {
    const char* name;
    QRect twips; // from the top-left corner of the client area, Label2's from its frame's
    bool visible;
};

// The window's controls, front to back.
const std::array<Control, 11> Controls{{
    {"XPButton2", {4920, 8640, 1575, 375}, true},
    {"XPButton1", {120, 600, 1935, 855}, true},
    {"Text2", {120, 1560, 6375, 5775}, true},
    {"Text3", {4560, 720, 375, 270}, false},
    {"Text1", {120, 120, 6375, 375}, true},
    {"WebBrowser2", {2280, 720, 4095, 615}, true},
    {"Frame1", {2160, 480, 4335, 975}, true},
    {"Frame2", {120, 7440, 6375, 1095}, true},
    {"Label2", {120, 360, 6135, 615}, true},
    {"WebBrowser1", {360, 720, 1335, 615}, true},
    {"Label1", {120, 8760, 4695, 255}, true},
}};

QRect pixels(QRect twips)
{
    return {twips.x() / TwipsPerPixel, twips.y() / TwipsPerPixel, twips.width() / TwipsPerPixel,
            twips.height() / TwipsPerPixel};
}

using demo::expectedLines;
using expected::InvalidCode;
using expected::NoAddresses;
using expected::NoAnswer;
using expected::Unreachable;
using expected::Unreadable;
using loopback::host;
using loopback::settingsFor;
using loopback::shareLink;

QString textOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const XPButton*>(widget))
        return button->Caption();
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    return widget->windowTitle();
}

// The table's name of a widget or of the control it belongs to; "Form1" for the window itself.
QString nameInTable(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const Form1*>(widget))
            return QStringLiteral("Form1");
        const QString name = widget->objectName();
        if (std::any_of(Controls.cbegin(), Controls.cend(),
                        [&name](const Control& c) { return name == QLatin1String(c.name); }))
            return name;
    }
    return QStringLiteral("nothing");
}

QColor pixelAt(QWidget* widget, QPoint point)
{
    return widget->grab(QRect(point, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// The relative luminance of the web's contrast rules, 0 (black) to 1 (white).
double luminance(const QColor& colour)
{
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// How far the ink of an area stands out from its background: the contrast ratio, 1 to 21, of
// the pixel farthest from the colour at `background`.
double inkContrast(const QImage& area, QPoint background)
{
    const double paper = luminance(area.pixelColor(background));
    double ink = paper;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const double seen = luminance(area.pixelColor(x, y));
            if (std::abs(seen - paper) > std::abs(ink - paper))
                ink = seen;
        }
    return (std::max(ink, paper) + 0.05) / (std::min(ink, paper) + 0.05);
}

QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    return dark;
}

// The application's palette until the guard goes.
class PaletteGuard {
public:
    explicit PaletteGuard(const QPalette& palette) { QApplication::setPalette(palette); }
    ~PaletteGuard() { QApplication::setPalette(m_saved); }
    PaletteGuard(const PaletteGuard&) = delete;
    PaletteGuard& operator=(const PaletteGuard&) = delete;

private:
    const QPalette m_saved = QApplication::palette();
};

// An xdg-open that writes one line per call: its argument count, then each argument in brackets.
class StubOpener {
public:
    StubOpener()
    {
        const QString script = m_dir.filePath(QStringLiteral("xdg-open"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // One write per call, so calls that overlap never mix their lines.
        file.write(
            "#!/bin/sh\nline=\"$#\"\nfor a; do line=\"$line [$a]\"; done\nprintf '%s\\n' \"$line\" >> '" +
            QFile::encodeName(logPath()) + "'\n");
        file.close();
        m_ready = file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool ready() const { return m_ready && m_dir.isValid(); }
    QByteArray directory() const { return QFile::encodeName(m_dir.path()); }

    QStringList calls() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("calls.log")); }

    QTemporaryDir m_dir;
    bool m_ready = false;
};

// Enter on the focused XPButton1, or in Text1.
enum class Trigger { Click, Enter, EnterInText1 };

// The first thing done in a window that has just opened.
enum class FirstTouch { Typed, Pasted, Clicked, Pressed };

// What the service does with one request in the fault table.
enum class Fault { None, Refused, Cut, Plain500, ReplyLike500, NotFound, Slow, RendererKilled };

QString busyShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? QString::number(cursor->shape()) : QStringLiteral("none");
}

std::optional<QString> resultOf(QPlainTextEdit* text2, int timeout = Patience)
{
    return resultbox::resultOf(text2, timeout);
}

} // namespace

Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(FirstTouch)
Q_DECLARE_METATYPE(Fault)

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void startsWithTheVersionPageAndFocusOnText1();
    void controlGeometry_data();
    void controlGeometry();
    void nothingMovesOnResize();
    void earlierControlsCoverLaterOnes();
    void webBrowser1IsWhollyCoveredByXPButton1();
    void tabOrderFollowsTabIndex();
    void accessibleNames_data();
    void accessibleNames();
    void hiddenControlsAreNotOfferedAndTheRestInReadingOrder();
    void resultIsAnnounced();
    void texts_data();
    void texts();
    void fonts_data();
    void fonts();
    void resultBox();
    void backgrounds();
    void textsReadUnderADarkPalette();
    void clickOnText1EmptiesIt_data();
    void clickOnText1EmptiesIt();
    void hintGivesWayToWhatComesFirst_data();
    void hintGivesWayToWhatComesFirst();
    void linkDroppedAnywhereGoesIntoText1_data();
    void linkDroppedAnywhereGoesIntoText1();
    void homePageOpensOnceForEachClick_data();
    void homePageOpensOnceForEachClick();
    void noOpenerChangesNothing();
    void lookup_data();
    void lookup();
    void stoppedServiceSaysSo();
    void faults_data();
    void faults();
    void waitingShowsBusyAndEmptiesTheResult();
    void newPressSupersedesASlowLookup();
    void versionPageDialogHoldsNothingUp();
    void endlessVersionPageLeavesTheWindowUsable();
    void redirectedLookups_data();
    void redirectedLookups();
    void jsonRepliesOfOtherShapes_data();
    void jsonRepliesOfOtherShapes();
    void sendToAria2FromTheMenu();
    void sendToABrokenAria2FromTheMenu_data();
    void sendToABrokenAria2FromTheMenu();
    void proxyLogin_data();
    void proxyLogin();
    void identityNamesTheDesktopEntry();

private:
    std::unique_ptr<Form1> openWindow() const;
    template <typename Widget = QWidget>
    Widget* control(const char* name) const
    {
        return m_window->findChild<Widget*>(QLatin1String(name));
    }
    // The result box after one lookup of `link`, or nothing when no reply came.
    std::optional<QString> lookUp(const QString& link, Trigger trigger) const;
    // Presses XPButton1 of the faulty window with `pickCode` in Text1; false unless Text2 empties at once.
    bool pressWith(const QString& pickCode) const;
    QString faultyLink(const QString& pickCode) const;
    // Which control a point of the window hits.
    QString controlAt(QPoint point) const;
    // The shared window, active again after another one was.
    bool activate() const;
    QString expectedAt(QPoint point) const;

    std::unique_ptr<DemoService> m_service;
    quint16 m_port = 0;
    std::unique_ptr<Form1> m_window;
    // Never touched, for the texts at start.
    std::unique_ptr<Form1> m_pristine;
    // A service that goes wrong in every way, and a window with a short time limit asking it.
    LocalServer m_faultyService;
    std::unique_ptr<Form1> m_faulty;
};

void TestForm1::initTestCase()
{
    m_service = std::make_unique<DemoService>(Checksum);
    m_port = m_service->listen();
    QVERIFY(m_port != 0);
    m_pristine = openWindow();
    QVERIFY(m_pristine);
    m_window = openWindow();
    QVERIFY(m_window);

    app::Settings faulty = settingsFor(m_faultyService.port());
    faulty.requestTimeoutMs = ShortTimeLimit;
    const auto target = [&faulty](const QString& pickCode) {
        return loopback::requestTarget(faulty, pickCode);
    };
    const QByteArray reply = pickCodeReply(DemoService::files().front());
    const QByteArray json = "text/plain; charset=utf-8";
    m_faultyService.setReply(target("good"), {200, json, reply});
    m_faultyService.setReply(target("other"), {200, json, pickCodeReply(DemoService::files().back())});
    m_faultyService.setReply(target("cut"), {200, json, reply, {}, LocalServer::Ending::Cut});
    m_faultyService.setReply(target("plain500"), {500, "text/plain", "internal error"});
    m_faultyService.setReply(target("binary"),
                             {200, "application/octet-stream", QByteArrayLiteral("FileName\0\x01\xff")});
    m_faultyService.setReply(target("nothttp"), {LocalServer::NotHttp, {}, "SSH-2.0-FileName\r\n"});
    m_faultyService.setReply(target("noaddresses"), {200, json, R"({"DownloadUrl": [], "FileName": "f"})"});
    m_faultyService.setReply(target("replylike500"), {500, json, reply});
    m_faultyService.setReply(target("slow"),
                             {200, json, reply, {}, LocalServer::Ending::Complete, 3 * ShortTimeLimit});
    m_faultyService.setReply(target("late"),
                             {200, json, reply, {}, LocalServer::Ending::Complete, ShortTimeLimit / 2});
    m_faultyService.setReply(target("held"), {200,
                                              "text/html",
                                              "<html><head><title>held</title></head><body>" + reply,
                                              {},
                                              LocalServer::Ending::Held});
    m_faulty = std::make_unique<Form1>(faulty);
    m_faulty->show();
    QVERIFY(QTest::qWaitForWindowActive(m_faulty.get()));
}

void TestForm1::cleanupTestCase()
{
    m_faulty.reset();
    m_window.reset();
    m_pristine.reset();
    m_service.reset();
}

std::unique_ptr<Form1> TestForm1::openWindow() const
{
    auto window = std::make_unique<Form1>(settingsFor(m_port));
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

std::optional<QString> TestForm1::lookUp(const QString& link, Trigger trigger) const
{
    auto* text1 = control<QLineEdit>("Text1");
    auto* text2 = control<QPlainTextEdit>("Text2");
    auto* button = control<XPButton>("XPButton1");
    if (!activate())
        return std::nullopt;
    text2->setPlainText(QStringLiteral("the last lookup's addresses"));
    if (trigger == Trigger::Click) {
        QTest::mouseClick(text1, Qt::LeftButton);
        QTest::keyClicks(text1, link);
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (trigger == Trigger::EnterInText1) {
        text1->setText(link);
        text1->setFocus();
        QTest::keyClick(text1, Qt::Key_Return);
    } else {
        text1->setText(link);
        button->setFocus();
        if (QApplication::focusWidget() != button)
            return std::nullopt;
        QTest::keyClick(button, Qt::Key_Return);
    }
    // Nothing stale stays to be copied while the reply is awaited.
    if (!text2->toPlainText().isEmpty())
        return QStringLiteral("<not emptied at the press>");
    return resultOf(text2);
}

QString TestForm1::faultyLink(const QString& pickCode) const
{
    return shareLink(m_faultyService.port(), pickCode);
}

bool TestForm1::pressWith(const QString& pickCode) const
{
    auto* text2 = m_faulty->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    text2->setPlainText(QStringLiteral("the last lookup's addresses"));
    resultbox::lookUpIn(*m_faulty, faultyLink(pickCode));
    return text2->toPlainText().isEmpty();
}

QString TestForm1::controlAt(QPoint point) const
{
    return nameInTable(QApplication::widgetAt(m_window->mapToGlobal(point)));
}

bool TestForm1::activate() const
{
    m_window->activateWindow();
    return QTest::qWaitForWindowActive(m_window.get());
}

// The visible control in front at a point, by the table: a button's cut corners show what lies
// behind, and Label2 lies in front of its frame.
QString TestForm1::expectedAt(QPoint point) const
{
    for (const Control& c : Controls) {
        if (!c.visible || QLatin1String(c.name) == QLatin1String("Label2"))
            continue;
        const QRect area = pixels(c.twips);
        const QRegion mask = control(c.name)->mask();
        const QRegion shape = mask.isEmpty() ? QRegion(area) : mask.translated(area.topLeft());
        if (!shape.contains(point))
            continue;
        if (QLatin1String(c.name) == QLatin1String("Frame2") &&
            control("Label2")->geometry().contains(point - area.topLeft()))
            return QStringLiteral("Label2");
        return QLatin1String(c.name);
    }
    return QStringLiteral("Form1");
}

void TestForm1::startsWithTheVersionPageAndFocusOnText1()
{
    const auto window = std::make_unique<Form1>(settingsFor(m_port));
    auto* browser = window->findChild<platform::WebBrowser*>(QStringLiteral("WebBrowser2"));
    QVERIFY(browser);
    QSignalSpy completed(browser, &platform::WebBrowser::DocumentComplete);
    QVERIFY(!window->findChild<QWebEnginePage*>()); // the engine starts after the window shows

    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), window->findChild<QLineEdit*>(QStringLiteral("Text1")));
    QVERIFY(window->findChild<QPlainTextEdit*>(QStringLiteral("Text2"))->toPlainText().isEmpty());
    QVERIFY(window->findChild<platform::WebBrowser*>(QStringLiteral("WebBrowser1"))->Document().isNull());

    QVERIFY(!completed.isEmpty() || completed.wait(Patience));
    QCOMPARE(completed.size(), 1);
    QCOMPARE(browser->url(), QUrl(QStringLiteral("http://%1/Norvover2.html").arg(host(m_port))));
    QCOMPARE(browser->Document().Body().InnerText(), QStringLiteral("最新版本\uFF1A3.1"));
    // The request view takes a renderer only with the first lookup.
    QVERIFY(!window->findChild<platform::WebBrowser*>(QStringLiteral("WebBrowser1"))
                 ->findChild<QWebEnginePage*>());
}

void TestForm1::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    for (const Control& c : Controls)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << pixels(c.twips);
}

void TestForm1::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QCOMPARE(m_window->size(), QSize(6630 / TwipsPerPixel, 9090 / TwipsPerPixel));
    const QWidget* widget = m_window->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // Only Label2 lies in a frame; WebBrowser2 is the window's, not Frame1's.
    const QWidget* parent = name == u"Label2" ? control("Frame2") : m_window.get();
    QCOMPARE(widget->parentWidget(), parent);
}

void TestForm1::nothingMovesOnResize()
{
    const QSize start = m_window->size();
    for (const QSize size : {QSize(900, 1000), QSize(200, 120), start}) {
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        for (const Control& c : Controls)
            QCOMPARE(control(c.name)->geometry(), pixels(c.twips));
    }
}

void TestForm1::earlierControlsCoverLaterOnes()
{
    QStringList wrong;
    for (int y = 0; y < m_window->height(); ++y)
        for (int x = 0; x < m_window->width(); ++x) {
            const QString seen = controlAt({x, y});
            const QString expected = expectedAt({x, y});
            if (seen != expected && wrong.size() < 10)
                wrong << QStringLiteral("(%1, %2): %3, not %4").arg(x).arg(y).arg(seen, expected);
        }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    // Overlaps of the table that the sweep met.
    QCOMPARE(controlAt({200, 32}), QStringLiteral("Text1"));       // over Frame1's top
    QCOMPARE(controlAt({200, 60}), QStringLiteral("WebBrowser2")); // in Frame1
    QCOMPARE(controlAt({310, 55}), QStringLiteral("WebBrowser2")); // where the hidden Text3 lies
    QVERIFY(control("Text3")->isHidden());
}

void TestForm1::webBrowser1IsWhollyCoveredByXPButton1()
{
    const QWidget* button = control("XPButton1");
    const QRect browser = control("WebBrowser1")->geometry();
    const QRegion buttonShape =
        (button->mask().isEmpty() ? QRegion(button->rect()) : button->mask()).translated(button->pos());
    int covered = 0;
    for (int y = browser.top(); y <= browser.bottom(); ++y)
        for (int x = browser.left(); x <= browser.right(); ++x)
            if (buttonShape.contains(QPoint(x, y)) && controlAt({x, y}) == u"XPButton1")
                ++covered;
    QCOMPARE(covered, browser.width() * browser.height());
}

void TestForm1::tabOrderFollowsTabIndex()
{
    QVERIFY(activate());
    control("Text1")->setFocus();
    QStringList visited{nameInTable(QApplication::focusWidget())};
    for (int press = 0; press < 5; ++press) {
        QWidget* before = QApplication::focusWidget();
        const bool inWebView = qobject_cast<platform::WebBrowser*>(before->parentWidget()) != nullptr;
        QSignalSpy moved(qApp, &QApplication::focusChanged);
        QTest::keyClick(before, Qt::Key_Tab);
        // A web view hands the focus on only once its page has had the key; other controls at once.
        if (moved.isEmpty() && !(inWebView && moved.wait(Patience)))
            break;
        visited << nameInTable(QApplication::focusWidget());
    }
    // The request view behind XPButton1 is no stop: no one sees it.
    QCOMPARE(visited, (QStringList{"Text1", "WebBrowser2", "Text2", "XPButton1", "XPButton2", "Text1"}));
}

void TestForm1::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("share link") << "Text1" << u8"分享地址";
    QTest::newRow("addresses") << "Text2" << u8"下载地址";
    QTest::newRow("latest version") << "WebBrowser2" << u8"最新版本";
    QTest::newRow("lookup button") << "XPButton1" << u8"给我下载地址~";
    QTest::newRow("blog button") << "XPButton2" << u8"作者博客";
}

// As assistive technology reaches them: through the window's accessible children.
void TestForm1::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
    QVERIFY(window);
    QAccessibleInterface* found = nullptr;
    for (int i = 0; i < window->childCount() && !found; ++i)
        if (window->child(i)->object()->objectName() == name)
            found = window->child(i);
    QVERIFY2(found, qPrintable(name + QStringLiteral(" is not among the window's accessible children")));
    QCOMPARE(found->text(QAccessible::Name), accessibleName);
}

// Neither the request view nor Text3 is ever seen: assistive technology is not offered them. The
// others come as a screen reader should read them, top to bottom, then left to right.
void TestForm1::hiddenControlsAreNotOfferedAndTheRestInReadingOrder()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
    QVERIFY(window);
    QStringList offered;
    QList<QRect> places;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        QVERIFY(child);
        QCOMPARE(window->indexOfChild(child), i);
        offered << child->object()->objectName();
        places << child->rect();
    }
    for (qsizetype i = 1; i < places.size(); ++i) {
        const QPoint before = places.at(i - 1).topLeft();
        const QPoint after = places.at(i).topLeft();
        QVERIFY2(before.y() < after.y() || (before.y() == after.y() && before.x() <= after.x()),
                 qPrintable(offered.join(u' ')));
    }
    offered.sort();
    QCOMPARE(offered, (QStringList{"Frame1", "Frame2", "Label1", "Text1", "Text2", "WebBrowser2", "XPButton1",
                                   "XPButton2"}));
    // Where it lies, assistive technology finds the button that covers it.
    const QPoint centre = m_window->mapToGlobal(control("WebBrowser1")->geometry().center());
    QAccessibleInterface* atBrowser = window->childAt(centre.x(), centre.y());
    QVERIFY(atBrowser);
    QCOMPARE(atBrowser->object()->objectName(), QStringLiteral("XPButton1"));
    QCOMPARE(control("WebBrowser1")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(control("Text3")->focusPolicy(), Qt::NoFocus);
}

// A screen reader hears that the lookup has ended: the result box tells of the text put in it.
void TestForm1::resultIsAnnounced()
{
    QVERIFY(activate());
    auto* text2 = control<QPlainTextEdit>("Text2");
    text2->setPlainText(QStringLiteral("the last lookup's addresses"));
    // Told from the press on: only the result can be inserted.
    const AccessibilityEvents events;
    resultbox::lookUpIn(*m_window, shareLink(m_port, DemoService::files().front().pickCode));
    QVERIFY(resultOf(text2));
    QVERIFY(AccessibilityEvents::count(text2, QAccessible::TextInserted) > 0);
}

void TestForm1::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption") << "Form1" << u8"Norvo下载助手 迷你版3.1 by Talvenor";
    QTest::newRow("input hint") << "Text1" << InputHint;
    QTest::newRow("lookup button") << "XPButton1" << u8"给我下载地址~";
    QTest::newRow("blog button") << "XPButton2" << u8"作者博客";
    QTest::newRow("version frame") << "Frame1" << u8"最新版本";
    QTest::newRow("disclaimer frame") << "Frame2" << u8"免责声明";
    QTest::newRow("disclaimer")
        << "Label2"
        << u8"此工具仅限临时使用 任何个人和组织不得长期使用 以免影响Norvo网盘的正常运行 "
           u8"请遵循Norvo网盘使用协议 此工具引起的任何问题作者概不负责";
    QTest::newRow("signature") << "Label1"
                               << QStringLiteral("Hushwell http://%1 最后更新于10/09/26").arg(host(m_port));
    QTest::newRow("hidden box") << "Text3"
                                << "Text3";
}

void TestForm1::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    const QWidget* widget = name == u"Form1" ? m_pristine.get() : m_pristine->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(textOf(widget), text);
}

void TestForm1::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    for (const char* name : {"Text1", "Text2", "Frame1", "Frame2", "Label2", "Label1"})
        QTest::newRow(name) << name << u8"微软雅黑";
    QTest::newRow("Text3") << "Text3" << u8"宋体";
}

void TestForm1::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    const QFont font = m_window->findChild<QWidget*>(name)->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), 9);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
}

void TestForm1::resultBox()
{
    auto* text2 = control<QPlainTextEdit>("Text2");
    QVERIFY(text2);
    QCOMPARE(text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(text2->verticalScrollBar()->isVisible());
    QCOMPARE(text2->frameShape(), QFrame::NoFrame);
    QVERIFY(control<QLabel>("Label2")->wordWrap());

    text2->setPlainText(QStringLiteral("first"));
    text2->moveCursor(QTextCursor::End);
    QTest::keyClick(text2, Qt::Key_Return);
    QTest::keyClicks(text2, QStringLiteral("typed"));
    QCOMPARE(text2->toPlainText(), QStringLiteral("first\ntyped"));

    text2->clear();
    const QColor menu = QColor::fromRgb(platform::toQRgb(platform::GetSysColor(platform::COLOR_MENU)));
    QCOMPARE(pixelAt(text2->viewport(), {text2->viewport()->width() - 3, text2->viewport()->height() - 3}),
             menu);
}

void TestForm1::backgrounds()
{
    // Points of the window and of the frames that no control or frame line covers.
    const QColor white(Qt::white);
    QCOMPARE(pixelAt(m_window.get(), {2, 2}), white);
    QCOMPARE(pixelAt(m_window.get(), {438, 300}), white);
    QCOMPARE(pixelAt(m_window.get(), {2, 603}), white);
    for (const char* frame : {"Frame1", "Frame2"}) {
        QWidget* widget = control(frame);
        QCOMPARE(pixelAt(widget, {widget->width() - 3, 1}), white);
    }
}

// The form stays white under a dark desktop, and so its labels and frame captions keep dark
// text; the text boxes follow the desktop.
void TestForm1::textsReadUnderADarkPalette()
{
    const PaletteGuard dark(darkPalette());
    const auto window = std::make_unique<Form1>(settingsFor(m_port));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const auto captionStrip = [&](const char* name) {
        auto* frame = window->findChild<QGroupBox*>(QLatin1String(name));
        return frame->grab(QRect(0, 0, frame->width(), frame->fontMetrics().height())).toImage();
    };
    const auto whole = [&](const char* name) {
        return window->findChild<QWidget*>(QLatin1String(name))->grab().toImage();
    };
    const std::pair<const char*, QImage> texts[] = {
        {"Frame1", captionStrip("Frame1")},
        {"Frame2", captionStrip("Frame2")},
        {"Label1", whole("Label1")},
        {"Label2", whole("Label2")},
    };
    for (const auto& [name, area] : texts) {
        QCOMPARE(area.pixelColor(area.width() - 1, 0), QColor(Qt::white));
        const double contrast = inkContrast(area, {area.width() - 1, 0});
        QVERIFY2(contrast >= 7,
                 qPrintable(QStringLiteral("%1: contrast %2").arg(QLatin1String(name)).arg(contrast)));
    }
    const QPalette text1 = window->findChild<QLineEdit*>(QStringLiteral("Text1"))->palette();
    QCOMPARE(text1.color(QPalette::Base), darkPalette().color(QPalette::Base));
    QCOMPARE(text1.color(QPalette::Text), darkPalette().color(QPalette::Text));
}

void TestForm1::clickOnText1EmptiesIt_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the input hint") << InputHint << QString();
    QTest::newRow("a half-typed link") << QString() << "http://127.0.";
    QTest::newRow("a pasted link") << shareLink(m_port, "nvdemo1") << QString();
}

void TestForm1::clickOnText1EmptiesIt()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    auto* text1 = control<QLineEdit>("Text1");
    text1->setText(before);
    text1->setFocus();
    QTest::keyClicks(text1, typed);
    QCOMPARE(text1->text(), before + typed);

    QTest::mouseClick(text1, Qt::LeftButton, {}, QPoint(text1->width() / 2, text1->height() / 2));

    QCOMPARE(text1->text(), QString());
}

void TestForm1::hintGivesWayToWhatComesFirst_data()
{
    QTest::addColumn<FirstTouch>("touch");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("pickCode"); // of the lookup the touch starts; null for none
    const QString link = shareLink(m_port, "nvdemo1");
    QTest::newRow("typed") << FirstTouch::Typed << "http://x" << QString();
    QTest::newRow("pasted") << FirstTouch::Pasted << link << QString();
    QTest::newRow("a click empties it") << FirstTouch::Clicked << QString() << QString();
    QTest::newRow("the button pressed: the hint is sent") << FirstTouch::Pressed << InputHint << InputHint;
}

// The window opens with the focus in Text1 and the hint selected in it, so that what is typed or
// pasted first takes the hint's place, as a placeholder's.
void TestForm1::hintGivesWayToWhatComesFirst()
{
    QFETCH(FirstTouch, touch);
    QFETCH(QString, text1);
    QFETCH(QString, pickCode);
    Form1 window(settingsFor(m_port));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), InputHint);

    if (touch == FirstTouch::Typed) {
        QTest::keyClicks(QApplication::focusWidget(), text1);
    } else if (touch == FirstTouch::Pasted) {
        QGuiApplication::clipboard()->setText(text1);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    } else if (touch == FirstTouch::Clicked) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    } else {
        QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("XPButton1")), Qt::LeftButton);
        QCOMPARE(resultOf(window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))), InvalidCode);
    }

    QCOMPARE(box->text(), text1);
    if (!pickCode.isNull())
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("Text3"))->text(), pickCode);
}

void TestForm1::linkDroppedAnywhereGoesIntoText1_data()
{
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("atDrop"); // what the drop itself gives; null: the same
    QTest::addColumn<QString>("text1");     // null: the drop is refused
    const QByteArray uriList =
        "# from a browser\r\nhttp://127.0.0.1:8080/file/nvdemo1\r\nhttp://x.example/2\r\n";
    const QString first = QStringLiteral("http://127.0.0.1:8080/file/nvdemo1");
    const QString text = QStringLiteral("text/plain");
    const QString uris = QStringLiteral("text/uri-list");
    const QByteArray lines = "http://127.0.0.1:8080/file/nvdemo1\r\nthe second line";
    for (const char* control : {"Text1", "Text2", "XPButton1", "WebBrowser2", "Label2", "Form1"}) {
        QTest::addRow("%s, an address list", control) << control << uris << uriList << QByteArray() << first;
        QTest::addRow("%s, lines of text", control) << control << text << lines << QByteArray() << first;
    }
    // A source whose drag has ended by the drop, as one of Qt's own in another process.
    QTest::newRow("the address list given on the way only")
        << "Text2" << uris << uriList << QByteArray("") << first;
    QTest::newRow("a picture") << "Text2"
                               << "image/png" << QByteArray("\x89PNG") << QByteArray() << QString();
    QTest::newRow("text whose first line is empty")
        << "Text1" << text << QByteArray("\nhttp://x") << QByteArray() << QString();
}

// A drop onto any part of the window, through the window as the display delivers it: the first
// line replaces Text1's text, and no control takes it in its own way (Text2 inserting it, a browser
// opening it).
void TestForm1::linkDroppedAnywhereGoesIntoText1()
{
    QFETCH(QString, onto);
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, atDrop);
    QFETCH(QString, text1);
    auto* browser = control<platform::WebBrowser>("WebBrowser2");
    QTRY_VERIFY_WITH_TIMEOUT(!browser->Document().isNull(), Patience); // its page in place
    const QString before = QStringLiteral("half-typed");
    control<QLineEdit>("Text1")->setText(before);
    control<QPlainTextEdit>("Text2")->setPlainText(QStringLiteral("the last lookup's addresses"));
    const QWidget* target = onto == u"Form1" ? nullptr : m_window->findChild<QWidget*>(onto);
    const QPoint at = target ? target->mapTo(m_window.get(), target->rect().center()) : QPoint(3, 300);
    QCOMPARE(controlAt(at), onto);
    QMimeData mime;
    mime.setData(format, data);
    QMimeData dropped;
    dropped.setData(format, atDrop.isNull() ? data : atDrop);

    QWindow* window = m_window->windowHandle();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(window, &move);
    QDropEvent drop(at, offered, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(window, &drop);

    QCOMPARE(drop.isAccepted(), !text1.isNull());
    if (drop.isAccepted())
        QCOMPARE(drop.dropAction(), Qt::CopyAction); // the source keeps what it gave
    QCOMPARE(control<QLineEdit>("Text1")->text(), text1.isNull() ? before : text1);
    QCOMPARE(control<QPlainTextEdit>("Text2")->toPlainText(), QStringLiteral("the last lookup's addresses"));
    QCOMPARE(browser->url(), QUrl(QStringLiteral("http://%1/Norvover2.html").arg(host(m_port))));
}

void TestForm1::homePageOpensOnceForEachClick_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("signature") << "Label1";
    QTest::newRow("blog button") << "XPButton2";
}

void TestForm1::homePageOpensOnceForEachClick()
{
    QFETCH(QString, name);
    const StubOpener opener;
    QVERIFY(opener.ready());
    const PathGuard path(opener.directory(), PathGuard::Mode::Prepend);
    QWidget* widget = m_window->findChild<QWidget*>(name);
    const QString call = QStringLiteral("1 [http://%1]").arg(host(m_port));

    QStringList expected;
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(widget, Qt::LeftButton);
        expected << call;
        QTRY_COMPARE_WITH_TIMEOUT(opener.calls(), expected, Patience);
    }
}

void TestForm1::noOpenerChangesNothing()
{
    const QTemporaryDir empty;
    QVERIFY(empty.isValid());
    {
        const PathGuard path(empty.path(), PathGuard::Mode::Only);
        const QStringList names{"Text1", "Text2", "Text3", "Label1", "XPButton2"};
        const auto contents = [&] {
            QStringList texts{m_window->windowTitle()};
            for (const QString& name : names)
                texts << (name == u"Text2" ? control<QPlainTextEdit>("Text2")->toPlainText()
                                           : textOf(m_window->findChild<QWidget*>(name)));
            return texts;
        };
        control<QLineEdit>("Text1")->setText(QStringLiteral("kept"));
        const QStringList before = contents();
        QTest::mouseClick(control("Label1"), Qt::LeftButton);
        QTest::mouseClick(control("XPButton2"), Qt::LeftButton);
        QCOMPARE(contents(), before);
        QVERIFY(m_window->isVisible());
    }
    const auto text = lookUp(shareLink(m_port, DemoService::files().front().pickCode), Trigger::Click);
    QVERIFY(text);
    QCOMPARE(*text, expectedLines(DemoService::files().front()));
}

void TestForm1::lookup_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<QString>("text");
    for (const DemoFile& file : DemoService::files()) {
        QTest::addRow("%s, clicked", qPrintable(file.pickCode))
            << shareLink(m_port, file.pickCode) << Trigger::Click << file.pickCode << expectedLines(file);
        QTest::addRow("%s, Enter", qPrintable(file.pickCode))
            << shareLink(m_port, file.pickCode) << Trigger::Enter << file.pickCode << expectedLines(file);
        QTest::addRow("%s, Enter in Text1", qPrintable(file.pickCode))
            << shareLink(m_port, file.pickCode) << Trigger::EnterInText1 << file.pickCode
            << expectedLines(file);
    }
    QTest::newRow("unknown code") << shareLink(m_port, "nosuchcode") << Trigger::Click << "nosuchcode"
                                  << InvalidCode;
    QTest::newRow("the input hint, never cleared") << InputHint << Trigger::Enter << InputHint << InvalidCode;
}

void TestForm1::lookup()
{
    QFETCH(QString, link);
    QFETCH(Trigger, trigger);
    QFETCH(QString, pickCode);
    QFETCH(QString, text);
    const std::optional<QString> shown = lookUp(link, trigger);
    QVERIFY2(shown, "no reply");
    QCOMPARE(*shown, text);
    QCOMPARE(control<QLineEdit>("Text3")->text(), pickCode);
    QCOMPARE(control<QLineEdit>("Text1")->text(), link);
    QVERIFY(control("Text3")->isHidden());
}

void TestForm1::stoppedServiceSaysSo()
{
    const DemoFile& file = DemoService::files().front();
    m_service.reset();
    const auto whileStopped = lookUp(shareLink(m_port, file.pickCode), Trigger::Click);
    QVERIFY2(whileStopped, "no result");
    QCOMPARE(*whileStopped, Unreachable);

    m_service = std::make_unique<DemoService>(Checksum);
    QCOMPARE(m_service->listen(m_port), m_port);
    const auto restarted = lookUp(shareLink(m_port, file.pickCode), Trigger::Click);
    QVERIFY2(restarted, "no result");
    QCOMPARE(*restarted, expectedLines(file));
}

void TestForm1::faults_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("line");
    QTest::newRow("refused") << "good" << Fault::Refused << Unreachable;
    QTest::newRow("reset mid-body") << "cut" << Fault::None << Unreachable;
    QTest::newRow("500, plain") << "plain500" << Fault::None
                                << QStringLiteral("Norvo服务器返回错误（HTTP 500），请稍后重试");
    QTest::newRow("500 with a reply-like body")
        << "replylike500" << Fault::None << QStringLiteral("Norvo服务器返回错误（HTTP 500），请稍后重试");
    QTest::newRow("404") << "nosuchcode" << Fault::None
                         << QStringLiteral("Norvo服务器返回错误（HTTP 404），请稍后重试");
    QTest::newRow("binary, not a document") << "binary" << Fault::None << Unreadable;
    QTest::newRow("not HTTP at all") << "nothttp" << Fault::None << Unreadable;
    QTest::newRow("a valid reply without addresses") << "noaddresses" << Fault::None << NoAddresses;
    QTest::newRow("slow past the time limit") << "slow" << Fault::None << NoAnswer;
    QTest::newRow("renderer killed mid-lookup") << "held" << Fault::RendererKilled << Unreadable;
}

// Each fault leaves one clear line, the window usable, and the next lookup right.
void TestForm1::faults()
{
    QFETCH(QString, pickCode);
    QFETCH(Fault, fault);
    QFETCH(QString, line);
    auto* text2 = m_faulty->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    auto* browser = m_faulty->findChild<platform::WebBrowser*>(QStringLiteral("WebBrowser1"));
    m_faulty->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_faulty.get()));
    if (fault == Fault::Refused)
        m_faultyService.close();
    QSignalSpy titled(browser, &QWebEngineView::titleChanged);

    QVERIFY(pressWith(pickCode));
    if (fault == Fault::RendererKilled) {
        QTRY_VERIFY_WITH_TIMEOUT(titled.contains(QVariantList{QStringLiteral("held")}), Patience);
        const qint64 renderer = browser->page()->renderProcessPid();
        QVERIFY(renderer > 0 && ::kill(static_cast<pid_t>(renderer), SIGKILL) == 0);
    }

    QCOMPARE(resultOf(text2), std::optional<QString>(line));
    QCOMPARE(m_faulty->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), faultyLink(pickCode));
    if (fault == Fault::Refused)
        QVERIFY(m_faultyService.reopen());
    QVERIFY(pressWith("good"));
    QCOMPARE(resultOf(text2), std::optional<QString>(expectedLines(DemoService::files().front())));
}

void TestForm1::waitingShowsBusyAndEmptiesTheResult()
{
    auto* text2 = m_faulty->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    const QString notBusy = busyShape();
    QCOMPARE(notBusy, QStringLiteral("none"));

    QVERIFY(pressWith("late"));
    QCOMPARE(busyShape(), QString::number(Qt::BusyCursor));
    QVERIFY(text2->toPlainText().isEmpty());

    QCOMPARE(resultOf(text2), std::optional<QString>(expectedLines(DemoService::files().front())));
    QCOMPARE(busyShape(), notBusy);
    // The pointer is given back at the time limit too.
    QVERIFY(pressWith("slow"));
    QCOMPARE(busyShape(), QString::number(Qt::BusyCursor));
    QCOMPARE(resultOf(text2), std::optional<QString>(NoAnswer));
    QCOMPARE(busyShape(), notBusy);
}

// The first reply comes after the second: only the second's addresses are ever shown.
void TestForm1::newPressSupersedesASlowLookup()
{
    auto* text2 = m_faulty->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    QStringList shown;
    const QMetaObject::Connection watch =
        connect(text2, &QPlainTextEdit::textChanged, this, [&] { shown << text2->toPlainText(); });

    QVERIFY(pressWith("late"));
    QVERIFY(pressWith("other"));
    QCOMPARE(resultOf(text2), std::optional<QString>(expectedLines(DemoService::files().back())));
    QTest::qWait(ShortTimeLimit); // past the first's reply and its time limit
    disconnect(watch);

    shown.removeAll(QString());
    shown.removeAll(QStringLiteral("the last lookup's addresses"));
    QCOMPARE(shown, QStringList{expectedLines(DemoService::files().back())});
    QCOMPARE(busyShape(), QStringLiteral("none"));
}

// A version page that asks something as it loads holds up neither itself nor the next lookup.
void TestForm1::versionPageDialogHoldsNothingUp()
{
    const DemoFile& file = DemoService::files().front();
    LocalServer site;
    const app::Settings settings = settingsFor(site.port());
    site.setReply("/Norvover2.html", {200, "text/html",
                                      "<html><body>asking<script>alert('3.2 is out');"
                                      "document.body.innerText = '3.2';</script></body></html>"});
    site.setReply(loopback::requestTarget(settings, file.pickCode),
                  {200, "text/plain; charset=utf-8", pickCodeReply(file)});
    QStringList dialogs;
    Form1 window(settings);
    // Closed as soon as it has the focus, so that a dialog holds up only its own test.
    connect(qApp, &QGuiApplication::focusWindowChanged, &window, [&dialogs] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogs << dialog->windowTitle();
            QMetaObject::invokeMethod(dialog, &QWidget::close, Qt::QueuedConnection);
        }
    });
    auto* version = window.findChild<platform::WebBrowser*>(QStringLiteral("WebBrowser2"));
    QSignalSpy loaded(version, &platform::WebBrowser::DocumentComplete);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!loaded.isEmpty() || loaded.wait(Patience));

    resultbox::lookUpIn(window, shareLink(site.port(), file.pickCode));
    const std::optional<QString> result =
        resultOf(window.findChild<QPlainTextEdit*>(QStringLiteral("Text2")));

    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(u';')));
    QCOMPARE(version->Document().Body().InnerText(), QStringLiteral("3.2"));
    QCOMPARE(result.value_or(QStringLiteral("<no result>")), expectedLines(file));
}

// A version page that never ends is ended as too large within the window's reply cap, as the
// request's reply is, long before the window's processes have grown by 1 GiB; nothing more of it is
// fetched, and a lookup still gives its addresses.
void TestForm1::endlessVersionPageLeavesTheWindowUsable()
{
    const DemoFile& file = DemoService::files().front();
    LocalServer site;
    const app::Settings settings = settingsFor(site.port());
    QByteArray paragraph = "<p>";
    while (paragraph.size() < 64 * 1024)
        paragraph += "3.2 is out, ";
    site.setReply("/Norvover2.html",
                  {200, "text/html", paragraph + "</p>\n", {}, LocalServer::Ending::Endless});
    site.setReply(loopback::requestTarget(settings, file.pickCode),
                  {200, "text/plain; charset=utf-8", pickCodeReply(file)});
    Form1 window(settings);
    auto* version = window.findChild<platform::WebBrowser*>(QStringLiteral("WebBrowser2"));
    QSignalSpy ended(version, &platform::WebBrowser::DocumentComplete);
    const TreeMemory tree(QCoreApplication::applicationPid());
    const qint64 rest = tree.latest();
    constexpr qint64 Bound = 1024 * 1024 * 1024;

    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Given up once past the bound, so that a window that never ends the page fails here, not the
    // machine.
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty() || tree.peak() - rest >= Bound, Patience);

    QCOMPARE(version->outcome().status, platform::LoadOutcome::Status::TooLarge);
    QVERIFY2(tree.peak() - rest < Bound, qPrintable(QString::number((tree.peak() - rest) >> 20) + " MiB"));
    resultbox::lookUpIn(window, shareLink(site.port(), file.pickCode));
    const std::optional<QString> result =
        resultOf(window.findChild<QPlainTextEdit*>(QStringLiteral("Text2")));
    QCOMPARE(result.value_or(QStringLiteral("<no result>")), expectedLines(file));
    QCOMPARE(site.requested().count("/Norvover2.html"), 1);
}

// The request follows the engine's redirects: 19 of them give the reply's addresses; a loop ends
// where the engine gives up, as the service unreachable.
void TestForm1::redirectedLookups_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("line");
    QTest::newRow("19 redirects") << "redirected" << false << expectedLines(DemoService::files().front());
    QTest::newRow("a loop") << "looping" << true << Unreachable;
}

void TestForm1::redirectedLookups()
{
    QFETCH(QString, pickCode);
    QFETCH(bool, loop);
    QFETCH(QString, line);
    const app::Settings faulty = settingsFor(m_faultyService.port());
    const QByteArray start = loopback::requestTarget(faulty, pickCode);
    const QByteArray end = loop ? start : loopback::requestTarget(faulty, "good");
    const auto hop = [&pickCode](int n) {
        return "/hop/" + pickCode.toUtf8() + '/' + QByteArray::number(n);
    };
    const auto redirect = [this](const QByteArray& to) {
        return LocalServer::Reply{
            302, "text/html", {}, "Location: " + m_faultyService.url(to).toUtf8() + "\r\n"};
    };
    m_faultyService.setReply(start, redirect(hop(1)));
    for (int n = 1; n < 19; ++n)
        m_faultyService.setReply(hop(n), redirect(n == 18 ? end : hop(n + 1)));
    auto* text2 = m_faulty->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    m_faulty->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_faulty.get()));

    QVERIFY(pressWith(pickCode));

    QCOMPARE(resultOf(text2), std::optional<QString>(line));
}

// Shapes of JSON reply a service may send besides a list of entries with a Url each: the window
// gives their addresses exactly, as the command line does.
void TestForm1::jsonRepliesOfOtherShapes_data()
{
    QTest::addColumn<QByteArray>("downloadUrl");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("one entry object, with a mirror")
        << QByteArray(
               R"({"Url":"http:\/\/dl.example\/f.zip?key=5c1e","Backup1":"http:\/\/b1.example\/f.zip?key=5c1e"})")
        << QStringList{"http://dl.example/f.zip?key=5c1e", "http://b1.example/f.zip?key=5c1e"};
    QTest::newRow("mirrors in each entry's own order")
        << QByteArray(R"([{"Url":"http://x/1","Mirror":"http://m/1","BackupUrl":"http://b/1"},)"
                      R"({"BackupUrl":"http://b/2","Url":"http://x/2"}])")
        << QStringList{"http://x/1", "http://m/1", "http://b/1", "http://x/2", "http://b/2"};
    QTest::newRow("one address alone")
        << QByteArray(R"("http://x/1?key=5c1e")") << QStringList{"http://x/1?key=5c1e"};
}

void TestForm1::jsonRepliesOfOtherShapes()
{
    QFETCH(QByteArray, downloadUrl);
    QFETCH(QStringList, addresses);
    const QString pickCode = QStringLiteral("shape") + QTest::currentDataTag();
    const app::Settings faulty = settingsFor(m_faultyService.port());
    m_faultyService.setReply(loopback::requestTarget(faulty, pickCode),
                             {200, "application/json",
                              R"({"DownloadUrl":)" + downloadUrl + R"(,"UrlKey":"k","FileName":"f.zip"})"});
    auto* text2 = m_faulty->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    m_faulty->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_faulty.get()));

    QVERIFY(pressWith(pickCode));

    QCOMPARE(resultOf(text2), std::optional<QString>(expectedLines(addresses)));
}

// The result box's "发送到aria2下载" hands the lookup's addresses to a real aria2 as one download under
// the reply's file name; the note at the pointer gives aria2's GID, and the file arrives once.
void TestForm1::sendToAria2FromTheMenu()
{
    const QString secret = QStringLiteral("window-secret");
    Aria2Daemon aria2(secret);
    QVERIFY(aria2.start());
    DemoService service(Checksum);
    const quint16 port = service.listen();
    QVERIFY(port != 0);
    service.serveFiles();
    app::Settings settings = settingsFor(port);
    settings.aria2Rpc = aria2.rpcAddress();
    settings.aria2Secret = secret;
    Form1 window(settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const DemoFile& file = DemoService::files().at(2);
    resultbox::lookUpIn(window, shareLink(port, file.pickCode));
    auto* text2 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    QVERIFY(resultOf(text2));

    QMenu* menu = resultbox::openMenu(text2, QPoint(5, 5));
    QVERIFY(menu);
    QAction* send = resultbox::entry(menu, expected::SendToAria2);
    QVERIFY(send);
    QVERIFY(send->isEnabled());
    send->trigger();
    menu->close();

    const QRegularExpression sent(QStringLiteral("^已发送到aria2（任务 [0-9a-f]{16}）$"));
    QTRY_VERIFY2_WITH_TIMEOUT(sent.match(QToolTip::text()).hasMatch(), qPrintable(QToolTip::text()),
                              Patience);
    // Whole bytes under the name and nothing beside them: aria2 has ended the download.
    const QMap<QString, QByteArray> downloaded{{file.fileName, DemoService::fileBytes(file)}};
    QTRY_VERIFY2_WITH_TIMEOUT(aria2.savedFiles() == downloaded,
                              qPrintable(aria2.savedFiles().keys().join(QStringLiteral(", "))), Patience);
}

void TestForm1::sendToABrokenAria2FromTheMenu_data()
{
    QTest::addColumn<Aria2Fault>("fault");
    QTest::addColumn<QString>("note");
    QTest::newRow("an answer that never ends") << Aria2Fault::EndlessBody << expected::Aria2Unreadable;
    QTest::newRow("a byte at a time, past the time limit") << Aria2Fault::Drip << expected::Aria2NoAnswer;
    QTest::newRow("HTTP 500") << Aria2Fault::Http500 << expected::aria2HttpError(500);
    QTest::newRow("307 elsewhere: not followed") << Aria2Fault::Redirect307 << expected::aria2HttpError(307);
    QTest::newRow("a GID with ESC sequences and a line break")
        << Aria2Fault::EscGid << expected::Aria2Unreadable;
    QTest::newRow("another call's id") << Aria2Fault::OtherId << expected::Aria2Unreadable;
}

// An aria2 that answers wrong or not at all: the note at the pointer says how in one line, after one
// call that went nowhere else, and the window goes on to its next lookup.
void TestForm1::sendToABrokenAria2FromTheMenu()
{
    QFETCH(Aria2Fault, fault);
    QFETCH(QString, note);
    Aria2StandIn aria2(fault);
    app::Settings settings = settingsFor(m_port);
    settings.aria2Rpc = aria2.rpcAddress();
    settings.requestTimeoutMs = 2 * ShortTimeLimit;
    Form1 window(settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const DemoFile& file = DemoService::files().front();
    resultbox::lookUpIn(window, shareLink(m_port, file.pickCode));
    auto* text2 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    QVERIFY(resultOf(text2));
    // A note an earlier test left could pass for this one's.
    QToolTip::hideText();
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QString(), Patience);

    QMenu* menu = resultbox::openMenu(text2, QPoint(5, 5));
    QVERIFY(menu);
    QAction* send = resultbox::entry(menu, expected::SendToAria2);
    QVERIFY(send);
    send->trigger();
    menu->close();
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), note, Patience);
    QCOMPARE(aria2.requests(), 1);
    QCOMPARE(aria2.redirectedRequests(), 0);

    const DemoFile& next = DemoService::files().at(1);
    resultbox::lookUpIn(window, shareLink(m_port, next.pickCode));
    QCOMPARE(resultOf(text2).value_or(QStringLiteral("<no result>")), expectedLines(next));
}

// What the desktop matches the windows with: the entry's file name, the window class, the version.
void TestForm1::identityNamesTheDesktopEntry()
{
    app::identity::apply(settingsFor(m_port));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("example.hushwell.NorvoHelperMini"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Norvohelper-mini3.1"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("3.01"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("http://") + host(m_port));
}

namespace {

// The engine takes its proxy from the environment once, when it starts: a port of the run's own,
// where the proxy test listens. Every other test asks 127.0.0.1, which the engine never proxies.
quint16 ProxyPort = 0;

} // namespace

void TestForm1::proxyLogin_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("reached");
    // The engine keeps a login that worked for the rest of the run: the right one comes last.
    QTest::newRow("no login") << QByteArray() << QByteArray() << false;
    QTest::newRow("a wrong password") << QByteArray("norvo") << QByteArray("wrong") << false;
    QTest::newRow("the right login") << QByteArray("norvo") << QByteArray("pa:ss@1") << true;
}

// Both views answer a proxy that asks for a login with the one in http_proxy, once.
void TestForm1::proxyLogin()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(bool, reached);
    AuthProxy proxy("norvo", "pa:ss@1", m_port, ProxyPort);
    QCOMPARE(proxy.port(), ProxyPort);
    const QByteArray before = qgetenv("http_proxy");
    qputenv("http_proxy", proxy.address(user, password).toLatin1());
    const auto restore = qScopeGuard([before] { qputenv("http_proxy", before); });
    // A host under .example, reached through the proxy alone: no name is looked up anywhere.
    const QString host = QStringLiteral("norvo.example:%1").arg(m_port);
    app::Settings settings = settingsFor(m_port);
    settings.ServiceHost = host;
    Form1 window(settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    resultbox::lookUpIn(window,
                        QStringLiteral("http://%1/file/%2").arg(host, DemoService::files().front().pickCode));
    const std::optional<QString> result =
        resultOf(window.findChild<QPlainTextEdit*>(QStringLiteral("Text2")));
    QVERIFY(result);
    if (reached)
        QCOMPARE(*result, expectedLines(DemoService::files().front()));
    else
        QCOMPARE(*result, expected::ProxyRefused);
    QCOMPARE(proxy.passed(), reached ? 1 : 0);
    QVERIFY2(proxy.requests() <= 2, qPrintable(QString::number(proxy.requests())));
}

int main(int argc, char** argv)
{
    ProxyPort = closedPort();
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(ProxyPort).toLatin1());
    qunsetenv("no_proxy");
    platform::prepareBrowser();
    QApplication application(argc, argv);
    TestForm1 test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1.moc"
