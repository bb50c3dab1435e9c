#pragma once

#include "app/cli/engine/EngineMessages.h"
#include "app/cli/engine/Frames.h"

#include <QObject>
#include <QSocketNotifier>

#include <map>
#include <memory>

class QIODevice;

namespace platform {
class WebBrowser;
}

namespace app {

// The engine program's side: takes tasks from a pipe, gives each a read view of its own, and
// writes each one's answer when its load has ended. A stopped task gets none.
class EngineServer : public QObject {
    Q_OBJECT

public:
    EngineServer(int input, QIODevice& output);
    ~EngineServer() override;

signals:
    // The command line has closed the pipe: it asks nothing more.
    void inputEnded();

private:
    void readInput();
    void take(const EngineTask& task);
    void answer(quint32 id);

    const int m_input;
    QSocketNotifier m_notifier;
    FrameReader m_frames;
    QIODevice& m_output;
    std::map<quint32, std::unique_ptr<platform::WebBrowser>> m_browsers;
};

} // namespace app
