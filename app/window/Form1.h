#pragma once

#include "app/lookup/Aria2Rpc.h"
#include "app/lookup/LookupSession.h"
#include "app/lookup/Settings.h"
#include "app/window/BusyPointer.h"

#include <QNetworkAccessManager>

#include <QWidget>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class XPButton;
namespace platform {
class WebBrowser;
}

// The program's one window: the share link goes into Text1, XPButton1 asks the service through
// the hidden WebBrowser1, and the download addresses come out in Text2. Each control's object
// name is its name. While a lookup waits, Text2 is empty and the pointer busy; a new press gives
// up the lookup before it. Enter in Text1 asks as XPButton1 does, and a link dropped anywhere on the
// window goes into Text1.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(app::Settings settings, QWidget* parent = nullptr);

    // The families the window's texts and its buttons' captions ask for.
    static QStringList fontFamilies();

private:
    void createControls();
    void wireHandlers();

    void Form_Load();
    void OpenHomePage();
    void RequestDownloadAddresses();
    void showLookupEnd(const app::LookupEnd& end);

    void sendToAria2(const QStringList& addresses, QPoint at);

    // Text1 and Label1 have no click signal of their own.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

    const app::Settings m_settings;
    XPButton* XPButton2 = nullptr;
    XPButton* XPButton1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text1 = nullptr;
    platform::WebBrowser* WebBrowser2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label2 = nullptr;
    platform::WebBrowser* WebBrowser1 = nullptr;
    QLabel* Label1 = nullptr;
    QList<QWidget*> m_tabOrder;
    // Form_Load runs once the window is first on screen.
    bool m_loaded = false;

    app::LookupSession m_session;
    // While the window waits for a lookup's end.
    std::optional<BusyPointer> m_busy;
    // The last lookup's addresses and the file its reply named, which goes to aria2 with them.
    QStringList m_addresses;
    std::optional<QString> m_fileName;
    QNetworkAccessManager m_network;
};
