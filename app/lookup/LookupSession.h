#pragma once

#include "app/lookup/LookupResult.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace app {

// A lookup's request on its way to the service, by whatever way a front end has. It ends once, from
// the event loop; deleting it first gives it up, and it tells nothing after that.
class LookupRequest : public QObject {
    Q_OBJECT

public:
    // How the lookup ends when its time limit passes first; asked once, just before it is given up.
    // The service's silence, unless the request knows better where it waits.
    virtual LookupEnd expired();

signals:
    void ended(const app::LookupEnd& end);

protected:
    void end(const platform::Completion& completion);
    void end(const LookupEnd& end);

private:
    bool m_ended = false;
};

// The lookups of one front end, one at a time, each within the time limit. A new one gives up the
// one still running, whose result is never told; every other lookup tells `ended` once.
class LookupSession : public QObject {
    Q_OBJECT

public:
    // Makes the request for `address`, which must end before `timeLimit` to count.
    using Requester =
        std::function<std::unique_ptr<LookupRequest>(const QString& address, QDeadlineTimer timeLimit)>;

    LookupSession(int timeLimitMs, Requester requester);
    ~LookupSession() override;

    void start(const QString& address);
    bool running() const { return m_request != nullptr; }

signals:
    void ended(const app::LookupEnd& end);

private:
    void finish(const LookupEnd& end);
    void timeLimitReached();

    const int m_timeLimitMs;
    const Requester m_requester;
    std::unique_ptr<LookupRequest> m_request;
    QTimer m_timeLimit;
};

} // namespace app
