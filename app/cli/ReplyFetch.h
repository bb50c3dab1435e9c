#pragma once

#include "platform/web/LoadOutcome.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace app {

// A reply as Qt Network fetched it: how the load ended and, for one that succeeded, its body and
// Content-Type. Nothing for an end that only the engine can tell (see NetworkOutcome).
struct FetchedReply {
    std::optional<platform::LoadOutcome> outcome;
    QByteArray body = {};
    QByteArray contentType = {};
    // How long a service that is busy (429, 503) asks to be left alone, when it says so in seconds.
    std::optional<int> retryAfterSeconds = std::nullopt;
};

// One request made as the browser engine makes its navigation: its User-Agent and Accept, its
// redirects. The body is kept as it streams in; a reply past `maxBytes` ends at once as too large.
// Reports once, unless aborted first.
class ReplyFetch : public QObject {
    Q_OBJECT

public:
    ReplyFetch(QNetworkAccessManager& network, const QUrl& address, qint64 maxBytes);
    ~ReplyFetch() override;

    // Ends the request without a report.
    void abort();

signals:
    void finished(const app::FetchedReply& reply);

private:
    void headArrived();
    void received();
    void ended();
    void endTooLarge();

    QNetworkReply* m_reply;
    const qint64 m_maxBytes;
    QByteArray m_body;
};

} // namespace app
