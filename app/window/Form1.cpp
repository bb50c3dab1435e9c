#include "app/window/Form1.h"

#include "app/lookup/Lookup.h"
#include "app/window/BrowserRequest.h"
#include "app/window/Identity.h"
#include "app/window/LinkDrops.h"
#include "app/window/ResultMenu.h"
#include "app/window/Withheld.h"
#include "controls/xpbutton/XPButton.h"
#include "platform/gdi/Rounding.h"
#include "platform/host/QtTranslation.h"
#include "platform/shell/Shell.h"
#include "platform/surface/Surface.h"
#include "platform/user/User.h"
#include "platform/web/WebBrowser.h"

#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

const QString Caption = QStringLiteral("Norvo下载助手 迷你版3.1 by Talvenor");
const QString WindowFace = QStringLiteral("微软雅黑");
const QString Text3Face = QStringLiteral("宋体");
const QString InputHint = QStringLiteral("请粘贴 完整的Norvo地址（包括http://） 然后按\"给我下载地址\"即可");
const QString Disclaimer =
    QStringLiteral("此工具仅限临时使用 任何个人和组织不得长期使用 以免影响Norvo网盘的正常运行 "
                   "请遵循Norvo网盘使用协议 此工具引起的任何问题作者概不负责");
// The platform's web browser, its path written with doubled separators as the window has it.
const QString BrowserProgram = QStringLiteral("C:\\\\Program Files\\\\Internet Explorer\\\\IEXPLORE.exe");
// How long a note at the pointer stays.
constexpr int NoteMs = 5000;

// The window is laid out in twips.
int pixels(int twips)
{
    return platform::roundHalfEven(twips / platform::Surface::TwipsPerPixel);
}

QRect fromTwips(int left, int top, int width, int height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

// A button as the window's stored description restores it: its caption and its extent.
XPButton* restoredButton(QWidget* form, const QString& name, const QString& caption, QRect twips)
{
    auto* button = new XPButton(form, {true, name});
    button->setObjectName(name);
    const QByteArray bag =
        QJsonDocument(
            QJsonObject{{"caption", caption}, {"_ExtentX", twips.width()}, {"_ExtentY", twips.height()}})
            .toJson(QJsonDocument::Compact);
    button->Load(platform::PropertyBag::fromJson(bag));
    button->move(pixels(twips.left()), pixels(twips.top()));
    return button;
}

template <typename Control>
Control* placed(Control* control, const QString& name, QRect geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// The form is white on every desktop, so what is written on it keeps the dark text it was made
// with; the text boxes keep the desktop's colours.
QPalette formPalette(QPalette palette)
{
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    return palette;
}

// When no browser can be started nothing happens: the window stays as it is.
void openInBrowser(const QString& address)
{
    platform::Shell(BrowserProgram + ' ' + address, platform::SW_SHOWMINIMIZED);
}

bool isLeftClickRelease(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* widget = static_cast<QWidget*>(watched);
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

} // namespace

QStringList Form1::fontFamilies()
{
    return {WindowFace, Text3Face};
}

Form1::Form1(app::Settings settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_session(m_settings.requestTimeoutMs, [this](const QString& address, QDeadlineTimer) {
        return std::make_unique<BrowserRequest>(*WebBrowser1, address);
    })
{
    // Qt's own texts (the result box's standard menu) in the window's language, whatever the desktop's.
    platform::installQtTranslation(QString::fromLatin1(app::identity::UiLanguage));
    setWindowTitle(Caption);
    resize(pixels(6630), pixels(9090));
    setFont(QFont(WindowFace, 9));
    setPalette(formPalette(palette()));
    setAutoFillBackground(true);

    createControls();
    wireHandlers();
    Text1->setFocus();
}

// Front to back, as the stored description lists them: each control lies under the one before.
void Form1::createControls()
{
    XPButton2 = restoredButton(this, "XPButton2", QStringLiteral("作者博客"), QRect(4920, 8640, 1575, 375));
    XPButton1 =
        restoredButton(this, "XPButton1", QStringLiteral("给我下载地址~"), QRect(120, 600, 1935, 855));

    Text2 = placed(new QPlainTextEdit(this), "Text2", fromTwips(120, 1560, 6375, 5775));
    Text2->setAccessibleName(QStringLiteral("下载地址"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setFrameShape(QFrame::NoFrame);
    Text2->setTabChangesFocus(true); // Tab moves on, as in every text box of the window
    QPalette menu = Text2->palette();
    menu.setColor(QPalette::Base,
                  QColor::fromRgb(platform::toQRgb(platform::GetSysColor(platform::COLOR_MENU))));
    Text2->setPalette(menu);

    Text3 = placed(new QLineEdit(QStringLiteral("Text3"), this), "Text3", fromTwips(4560, 720, 375, 270));
    Text3->setFont(QFont(Text3Face, 9));
    Text3->setVisible(false);
    app::withholdFromAssistiveTechnology(Text3); // never shown, it only carries the pick code

    Text1 = placed(new QLineEdit(InputHint, this), "Text1", fromTwips(120, 120, 6375, 375));
    Text1->setAccessibleName(QStringLiteral("分享地址"));
    // As a placeholder: what is typed or pasted first replaces the hint. Untouched, it stays the text.
    Text1->selectAll();

    WebBrowser2 = placed(new platform::WebBrowser(platform::WebBrowser::Use::Shown, this), "WebBrowser2",
                         fromTwips(2280, 720, 4095, 615));
    WebBrowser2->setAccessibleName(QStringLiteral("最新版本")); // the frame's caption, which it lies in
    WebBrowser2->setReplyCap(m_settings.maxReplyBytes);

    Frame1 =
        placed(new QGroupBox(QStringLiteral("最新版本"), this), "Frame1", fromTwips(2160, 480, 4335, 975));
    Frame2 =
        placed(new QGroupBox(QStringLiteral("免责声明"), this), "Frame2", fromTwips(120, 7440, 6375, 1095));
    for (QGroupBox* frame : {Frame1, Frame2}) {
        frame->setPalette(palette());
        frame->setAutoFillBackground(true);
    }
    Label2 = placed(new QLabel(Disclaimer, Frame2), "Label2", fromTwips(120, 360, 6135, 615));
    Label2->setWordWrap(true);

    WebBrowser1 = placed(new platform::WebBrowser(platform::WebBrowser::Use::Read, this), "WebBrowser1",
                         fromTwips(360, 720, 1335, 615));
    app::withholdFromAssistiveTechnology(WebBrowser1); // it only fetches replies, behind XPButton1
    WebBrowser1->setReplyCap(m_settings.maxReplyBytes);

    Label1 = placed(
        new QLabel(QStringLiteral("Hushwell %1 最后更新于10/09/26").arg(m_settings.HomePageUrl()), this),
        "Label1", fromTwips(120, 8760, 4695, 255));

    const QList<QWidget*> frontToBack{XPButton2,   XPButton1, Text2,  Text3,       Text1,
                                      WebBrowser2, Frame1,    Frame2, WebBrowser1, Label1};
    for (qsizetype i = 1; i < frontToBack.size(); ++i)
        frontToBack[i]->stackUnder(frontToBack[i - 1]);

    // By tab index; labels, frames, the hidden Text3 and the request view, which no one sees, take
    // no focus.
    for (QWidget* passive :
         std::initializer_list<QWidget*>{Frame1, Frame2, Label1, Label2, Text3, WebBrowser1})
        passive->setFocusPolicy(Qt::NoFocus);
    m_tabOrder = {Text1, WebBrowser2, Text2, XPButton1, XPButton2};
}

// The browsers hand the focus to inner widgets of their own, made only once a page shows, which
// no fixed focus chain can name: Tab follows the tab order here instead. A page that is done with
// Tab asks its parent, this window, for the next control too.
bool Form1::focusNextPrevChild(bool next)
{
    const QWidget* current = focusWidget();
    const auto holds = [current](const QWidget* control) {
        return control == current || control->isAncestorOf(current);
    };
    const auto at = std::find_if(m_tabOrder.cbegin(), m_tabOrder.cend(), holds);
    if (at == m_tabOrder.cend())
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = m_tabOrder.size();
    const qsizetype index = (at - m_tabOrder.cbegin() + (next ? 1 : count - 1)) % count;
    m_tabOrder[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Form1::wireHandlers()
{
    Label1->installEventFilter(this);
    Text1->installEventFilter(this);
    connect(XPButton2, &XPButton::Click, this, &Form1::OpenHomePage);
    connect(XPButton1, &XPButton::Click, this, &Form1::RequestDownloadAddresses);
    connect(Text1, &QLineEdit::returnPressed, this, &Form1::RequestDownloadAddresses);
    new app::LinkDrops(this, [this](const QString& link) { Text1->setText(link); });
    connect(&m_session, &app::LookupSession::ended, this, &Form1::showLookupEnd);
    app::ResultActions actions{openInBrowser};
    if (!m_settings.aria2Rpc.isEmpty())
        actions.send = [this](const QStringList& addresses, QPoint at) {
            sendToAria2(addresses, at);
        };
    app::addAddressEntries(Text2, std::move(actions));
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (isLeftClickRelease(watched, event)) {
        if (watched == Label1)
            OpenHomePage();
        else if (watched == Text1)
            Text1->clear();
    }
    return QWidget::eventFilter(watched, event);
}

// The load starts the engine, which takes longer than the whole window: the window comes first.
void Form1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!std::exchange(m_loaded, true))
        QTimer::singleShot(0, this, &Form1::Form_Load);
}

void Form1::Form_Load()
{
    WebBrowser2->Navigate(m_settings.VersionPageUrl());
}

void Form1::OpenHomePage()
{
    openInBrowser(m_settings.HomePageUrl());
}

void Form1::RequestDownloadAddresses()
{
    Text2->clear();
    Text3->setText(app::pickCodeFromLink(Text1->text(), m_settings.ShareLinkPrefix()));
    m_session.start(app::requestAddress(m_settings, Text3->text()));
    m_busy.emplace();
}

void Form1::showLookupEnd(const app::LookupEnd& end)
{
    m_busy.reset();
    Text2->setPlainText(end.result.text);
    m_addresses = end.result.addresses;
    m_fileName = end.result.fileName;
}

// The window has no message boxes: how the send went shows at the pointer for a few seconds. The
// file's name goes along only while the box holds the addresses its reply gave.
void Form1::sendToAria2(const QStringList& addresses, QPoint at)
{
    auto* sender = new app::Aria2Sender(m_network, m_settings, this);
    connect(sender, &app::Aria2Sender::sent, this, [this, sender, at](const app::Aria2Outcome& outcome) {
        QToolTip::showText(at, app::aria2Message(outcome), Text2, {}, NoteMs);
        sender->deleteLater();
    });
    sender->send({addresses, addresses == m_addresses ? m_fileName : std::nullopt});
}
