#include "app/window/ResultMenu.h"

#include "app/lookup/Addresses.h"
#include "app/lookup/Settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <optional>

namespace app {

namespace {

// What a browser is handed for the line under `at`, in the viewport's coordinates, when that line
// is an address that can be opened.
std::optional<QString> addressAt(const QPlainTextEdit* resultBox, QPoint at)
{
    // The nearest place in the text: below the last line it is still on that line.
    const QTextCursor cursor = resultBox->cursorForPosition(at);
    const QRect line = resultBox->cursorRect(cursor);
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    if (at.y() < line.top() || at.y() > line.bottom() || !isLabelledAddress(block.previous().text(), text))
        return std::nullopt;
    return openableAddress(text);
}

// A greyed entry says how it is turned on: the setting, in the settings file or its variable.
QString noAria2Hint()
{
    return QStringLiteral("未设置aria2：在设置文件 %1 中写入 aria2-rpc = http://127.0.0.1:6800/jsonrpc，"
                          "或设置环境变量 NORVO_ARIA2_RPC")
        .arg(defaultSettingsFile());
}

void showMenu(QPlainTextEdit* resultBox, QPoint at, const ResultActions& actions)
{
    QMenu* menu = resultBox->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();

    const QStringList addresses = downloadAddresses(resultBox->toPlainText());
    QAction* copyAll = menu->addAction(QStringLiteral("复制全部下载地址"), [addresses] {
        QGuiApplication::clipboard()->setText(addresses.join(u'\n'));
    });
    copyAll->setEnabled(!addresses.isEmpty());

    const std::optional<QString> address = addressAt(resultBox, at);
    QAction* openThis =
        menu->addAction(QStringLiteral("打开此地址"), [open = actions.open, address] { open(*address); });
    openThis->setEnabled(address.has_value());

    const QPoint screenAt = resultBox->viewport()->mapToGlobal(at);
    QAction* sendAll =
        menu->addAction(QStringLiteral("发送到aria2下载"),
                        [send = actions.send, addresses, screenAt] { send(addresses, screenAt); });
    sendAll->setEnabled(actions.send && !addresses.isEmpty());
    if (!actions.send) {
        sendAll->setToolTip(noAria2Hint());
        sendAll->setStatusTip(noAria2Hint());
        menu->setToolTipsVisible(true);
    }

    menu->popup(screenAt);
}

} // namespace

void addAddressEntries(QPlainTextEdit* resultBox, ResultActions actions)
{
    // A scroll area reports the pointer in its viewport's coordinates.
    resultBox->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        resultBox, &QPlainTextEdit::customContextMenuRequested, resultBox,
        [resultBox, actions = std::move(actions)](QPoint at) { showMenu(resultBox, at, actions); });
}

} // namespace app
