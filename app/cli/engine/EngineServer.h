#pragma once

#include "app/cli/engine/EngineMessages.h"
#include "app/cli/engine/Frames.h"
#include "platform/process/StandardInput.h"

#include <QObject>

#include <map>
#include <memory>

class QIODevice;

namespace platform {
class WebBrowser;
}

namespace app {

// The engine program's side: takes tasks from standard input, gives each a read view of its own,
// and writes each one's answer to `output` when its load has ended. A stopped task gets none.
class EngineServer : public QObject {
    Q_OBJECT

public:
    explicit EngineServer(QIODevice& output);
    ~EngineServer() override;

signals:
    // The command line has closed the pipe: it asks nothing more.
    void inputEnded();

private:
    void readInput(const QByteArray& bytes);
    void take(const EngineTask& task);
    void answer(quint32 id);

    platform::StandardInput m_input;
    FrameReader m_frames;
    QIODevice& m_output;
    std::map<quint32, std::unique_ptr<platform::WebBrowser>> m_browsers;
};

} // namespace app
