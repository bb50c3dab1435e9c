#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;

namespace app {

// Gives the result box's context menu two entries after its usual ones: "复制全部下载地址" puts
// the download addresses alone on the clipboard, one a line (off when there are none), and
// "打开此地址" hands the address on the line under the pointer to `open` (off when that line is
// not an address).
void AddAddressEntries(QPlainTextEdit* resultBox, std::function<void(const QString& address)> open);

} // namespace app
