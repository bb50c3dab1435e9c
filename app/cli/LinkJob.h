#pragma once

#include "app/cli/ReplyFetch.h"
#include "app/cli/RequestTrace.h"
#include "app/lookup/Aria2Rpc.h"
#include "app/lookup/LookupResult.h"
#include "app/lookup/Settings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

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
    // within the time limit, HTTP 5xx), after 1, 2, 4... seconds, each with a time limit of its own.
    int retries = 0;
};

// One link's lookup as the window makes it: the same request, the same reading of its reply, the
// same outcome and time limit. The reply comes through Qt Network; one that is not plain JSON text
// is handed to the browser engine, which reads it as the document the window reads. Reports once.
class LinkJob : public QObject {
    Q_OBJECT

public:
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
    void fetch();
    bool waitedOut(const FetchedReply& reply);
    void fetched(const FetchedReply& reply);
    void answered(quint32 task, const platform::Completion& completion);
    void timeLimitReached();
    void finish(const LookupResult& result);
    bool triesAgain(const LookupResult& result);
    void end();

    const Settings& m_settings;
    QNetworkAccessManager& m_network;
    EngineClient& m_engine;
    const QString m_link;
    const QString m_pickCode;
    const QString m_address;
    std::unique_ptr<ReplyFetch> m_fetch;
    std::optional<quint32> m_engineTask;
    QTimer m_timeLimit;
    QTimer m_retry;
    bool m_retried = false;
    std::optional<LookupResult> m_result;
    std::unique_ptr<Aria2Sender> m_sender;
    std::optional<Aria2Outcome> m_sent;
    bool m_done = false;
    QElapsedTimer m_clock;
    RequestTrace m_trace;
    QList<RequestTrace> m_traces;
    // How the latest try's load ended, when it got that far.
    std::optional<platform::LoadOutcome> m_loadOutcome;
    int m_retriesLeft = 0;
    QTimer m_nextTry;
};

} // namespace app
