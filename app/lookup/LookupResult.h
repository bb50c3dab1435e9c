#pragma once

#include "platform/web/LoadOutcome.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// How a lookup ended, as far as its user is concerned.
enum class LookupOutcome {
    Ok,
    Invalid,
    NoAddresses,
    LinkTooLong,
    Unreachable,
    HttpError,
    Timeout,
    TooLarge,
    ProxyRefused,
    Unreadable
};

struct LookupResult {
    LookupOutcome outcome;
    // The whole text of the result box.
    QString text;
    // In their order; there is at least one exactly when the outcome is Ok.
    QStringList addresses = {};
    // The file a JSON reply names.
    std::optional<QString> fileName = std::nullopt;
};

// How a lookup ended: its result and, when its request got as far as a load, how that ended.
struct LookupEnd {
    LookupResult result;
    std::optional<platform::LoadOutcome> load = std::nullopt;
};

// Only a load that succeeded is a reply to read; every other end has a line of its own. A reply
// that is a JSON object whose "DownloadUrl" is a list of entries, or one entry alone, gives their
// addresses exactly; any other one is rewritten, and its addresses are those of the result text.
LookupResult resultOf(const platform::Completion& completion);

// The lookup that ends before its request is sent, because the engine would not send it.
std::optional<LookupResult> refusedRequest(const QString& requestAddress);

// No answer within the time limit.
LookupResult timedOut();

} // namespace app
