#pragma once

#include "app/lookup/LookupSession.h"
#include "app/lookup/Settings.h"
#include "platform/http/HttpFetch.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkCookieJar;

namespace app {

class EngineClient;

// A lookup's request as the window's would go: the reply comes through the command line's own
// fetch; one that is not plain JSON text is handed to the browser engine, which reads it as the
// document the window reads. A service that is busy and asks to be left alone for a while is asked
// once more, when its answer can still come before `timeLimit`; unless `waitAsked` is given, which
// hears of the wait instead, and the request ends with the busy answer.
class ServiceRequest : public LookupRequest {
    Q_OBJECT

public:
    using WaitAsked = std::function<void(std::chrono::milliseconds wait)>;

    // The fetch takes the cookies the run holds, and keeps there those the service sets.
    ServiceRequest(const Settings& settings, EngineClient& engine, QNetworkCookieJar& cookies,
                   QString address, QDeadlineTimer timeLimit, WaitAsked waitAsked = {});
    ~ServiceRequest() override;

    // While the engine reads its reply, the reading failed, not the service, and the engine is stuck.
    LookupEnd expired() override;

private:
    void fetch();
    bool waitedOut(std::chrono::milliseconds wait);
    void fetched(const platform::http::FetchedReply& reply);
    void answered(quint32 task, const platform::Completion& completion);

    const qint64 m_maxReplyBytes;
    EngineClient& m_engine;
    QNetworkCookieJar& m_cookies;
    const QString m_address;
    const QDeadlineTimer m_timeLimit;
    const WaitAsked m_waitAsked;
    std::unique_ptr<platform::http::HttpFetch> m_fetch;
    // How the load of a reply the engine reads ended: its status is the one that came.
    std::optional<platform::LoadOutcome> m_fetchedLoad;
    std::optional<quint32> m_engineTask;
    QTimer m_retry;
    bool m_retried = false;
};

} // namespace app
