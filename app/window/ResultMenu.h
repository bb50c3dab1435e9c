#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QPlainTextEdit;

namespace app {

// What the result box's own entries do with its addresses.
struct ResultActions {
    std::function<void(const QString& address)> open;
    // Sends all the box's addresses on, with the screen position the menu was opened at; none when
    // there is nowhere to send them.
    std::function<void(const QStringList& addresses, QPoint at)> send = {};
};

// Gives the result box's context menu three entries after its usual ones: "复制全部下载地址" puts
// the download addresses alone on the clipboard, one a line (off when there are none); "打开此地址"
// hands the address on the line under the pointer to `open` (off when that line is not an address
// that can be opened); "发送到aria2下载" hands all the addresses to `send` (off without one, or
// without addresses; without one its tooltip and status tip name the setting, its variable and the
// settings file).
void addAddressEntries(QPlainTextEdit* resultBox, ResultActions actions);

} // namespace app
