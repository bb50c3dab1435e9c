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

// One link's lookup as the window makes it: the same request, the same reading of its reply, the
// same outcome and time limit. The reply comes through Qt Network; one that is not plain JSON text
// is handed to the browser engine, which reads it as the document the window reads. Reports once.
class LinkJob : public QObject {
    Q_OBJECT

public:
    // With `send`, a lookup that gave addresses hands them to the aria2 of the settings, and the job
    // ends once aria2 has answered.
    LinkJob(const Settings& settings, QNetworkAccessManager& network, EngineClient& engine, QString link,
            bool send = false);
    ~LinkJob() override;

    void start();

    const QString& link() const { return m_link; }
    const QString& pickCode() const { return m_pickCode; }
    bool done() const { return m_done; }
    // Once done.
    const std::optional<LookupResult>& result() const { return m_result; }
    // What aria2 said of the addresses, once done, when they were sent.
    const std::optional<Aria2Outcome>& sent() const { return m_sent; }
    const RequestTrace& trace() const { return m_trace; }

signals:
    void finished();

private:
    void fetch();
    bool waitedOut(const FetchedReply& reply);
    void fetched(const FetchedReply& reply);
    void answered(quint32 task, const platform::Completion& completion);
    void timeLimitReached();
    void finish(const LookupResult& result);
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
};

} // namespace app
