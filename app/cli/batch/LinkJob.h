#pragma once

#include "app/cli/request/RequestTrace.h"
#include "app/cli/request/ServiceRequest.h"
#include "app/lookup/Aria2Rpc.h"
#include "app/lookup/LookupSession.h"
#include "app/lookup/Settings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace app {

class EngineClient;

// What a job does beyond its lookup.
struct LinkJobOptions {
    // A lookup that gave addresses hands them to the settings' aria2; the job ends once aria2 has
    // answered.
    bool send = false;
    // Tries after the first for a link the service may answer another time (unreachable, no answer
    // within the time limit, HTTP 5xx, asked to come back later), after 1, 2, 4... seconds or the
    // wait the service asks for, whichever is longer, each with a time limit of its own.
    int retries = 0;
};

// One link's lookup as the window makes it: the same request, the same reading of its reply, the
// same outcome and time limit; each try is a lookup of its own. Reports once.
class LinkJob : public QObject {
    Q_OBJECT

public:
    // `network` sends to aria2, and its cookie jar is the run's: a cookie the service sets goes with
    // the requests after it, as in the engine.
    LinkJob(const Settings& settings, QNetworkAccessManager& network, EngineClient& engine, QString link,
            LinkJobOptions options = {});
    ~LinkJob() override;

    void start();

    const QString& link() const { return m_link; }
    const QString& pickCode() const { return m_pickCode; }
    bool done() const { return m_done; }
    // Once done.
    const std::optional<LookupResult>& result() const { return m_result; }
    // What aria2 said of the addresses, once done, when they were sent.
    const std::optional<Aria2Outcome>& sent() const { return m_sent; }
    // How each try's request went, in order.
    const QList<RequestTrace>& traces() const { return m_traces; }

signals:
    void finished();

private:
    ServiceRequest::WaitAsked waitAsked();
    void finish(const LookupEnd& ended);
    bool triesAgain(const LookupEnd& ended);
    void end();

    const QString m_link;
    const QString m_pickCode;
    const QString m_address;
    LookupSession m_session;
    std::optional<LookupResult> m_result;
    std::unique_ptr<Aria2Sender> m_sender;
    std::optional<Aria2Outcome> m_sent;
    bool m_done = false;
    QElapsedTimer m_clock;
    // The address asked, its checksum as ***.
    const QString m_tracedAddress;
    QList<RequestTrace> m_traces;
    const std::chrono::milliseconds m_tryTimeLimit;
    const bool m_triesMore;
    int m_retriesLeft = 0;
    // How long the service asked this try to wait before the next.
    std::optional<std::chrono::milliseconds> m_waitAsked;
    QTimer m_nextTry;
};

} // namespace app
