#pragma once

#include "app/cli/ReplyFetch.h"
#include "app/lookup/LookupResult.h"
#include "app/lookup/Settings.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QNetworkAccessManager;
namespace platform {
class WebBrowser;
}

namespace app {

// One link's lookup as the window makes it: the same request, the same reading of its reply, the
// same outcome and time limit. The reply comes through Qt Network; one that is not plain JSON text
// is handed to the browser engine, which then starts and reads it as the document the window
// reads. Reports once.
class LinkJob : public QObject {
    Q_OBJECT

public:
    LinkJob(const Settings& settings, QNetworkAccessManager& network, QString link);
    ~LinkJob() override;

    void start();

    const QString& link() const { return m_link; }
    const QString& pickCode() const { return m_pickCode; }
    // Once finished.
    const std::optional<LookupResult>& result() const { return m_result; }

signals:
    void finished();

private:
    void fetch();
    bool waitedOut(const FetchedReply& reply);
    void fetched(const FetchedReply& reply);
    void completed();
    void timeLimitReached();
    void finish(const LookupResult& result);
    platform::WebBrowser& browser();

    const Settings& m_settings;
    QNetworkAccessManager& m_network;
    const QString m_link;
    const QString m_pickCode;
    const QString m_address;
    std::unique_ptr<ReplyFetch> m_fetch;
    // Made for the first reply that needs it: until then the engine does not start.
    std::unique_ptr<platform::WebBrowser> m_browser;
    QTimer m_timeLimit;
    QTimer m_retry;
    bool m_retried = false;
    std::optional<LookupResult> m_result;
};

} // namespace app
