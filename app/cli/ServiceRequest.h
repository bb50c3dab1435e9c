#pragma once

#include "app/cli/ReplyFetch.h"
#include "app/lookup/LookupSession.h"
#include "app/lookup/Settings.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace app {

class EngineClient;

// A lookup's request as the window's would go: the reply comes through Qt Network; one that is not
// plain JSON text is handed to the browser engine, which reads it as the document the window reads.
// A service that is busy and asks to be left alone for a while is asked once more, when its answer
// can still come before `timeLimit`.
class ServiceRequest : public LookupRequest {
    Q_OBJECT

public:
    ServiceRequest(const Settings& settings, QNetworkAccessManager& network, EngineClient& engine,
                   QString address, QDeadlineTimer timeLimit);
    ~ServiceRequest() override;

private:
    void fetch();
    bool waitedOut(const FetchedReply& reply);
    void fetched(const FetchedReply& reply);
    void answered(quint32 task, const platform::Completion& completion);

    const qint64 m_maxReplyBytes;
    QNetworkAccessManager& m_network;
    EngineClient& m_engine;
    const QString m_address;
    const QDeadlineTimer m_timeLimit;
    std::unique_ptr<ReplyFetch> m_fetch;
    std::optional<quint32> m_engineTask;
    QTimer m_retry;
    bool m_retried = false;
};

} // namespace app
