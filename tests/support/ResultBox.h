#pragma once

#include <QString>

#include <optional>

class QPlainTextEdit;

namespace resultbox {

// Waits for the result box to be written, up to `timeoutMs`: a lookup empties it when it starts.
// Nothing when it stays empty.
std::optional<QString> resultOf(QPlainTextEdit* text2, int timeoutMs);

} // namespace resultbox
