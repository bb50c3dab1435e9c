#include "app/cli/engine/EngineServer.h"

#include "platform/web/WebBrowser.h"

#include <QIODevice>
#include <QTextStream>

namespace app {

EngineServer::EngineServer(QIODevice& output)
    : m_output(output)
{
    connect(&m_input, &platform::StandardInput::received, this, &EngineServer::readInput);
    connect(&m_input, &platform::StandardInput::ended, this, &EngineServer::inputEnded);
}

EngineServer::~EngineServer() = default;

void EngineServer::readInput(const QByteArray& bytes)
{
    m_frames.append(bytes);
    while (const std::optional<QByteArray> message = m_frames.next()) {
        if (const std::optional<EngineTask> task = taskFrom(*message))
            take(*task);
        else
            QTextStream(stderr) << "norvohelper-mini-engine: a task it cannot read\n";
    }
}

void EngineServer::take(const EngineTask& task)
{
    if (task.kind == EngineTask::Kind::Stop) {
        // Its page and renderer go with it.
        m_browsers.erase(task.id);
        return;
    }
    auto browser = std::make_unique<platform::WebBrowser>(platform::WebBrowser::Use::Read);
    browser->setReplyCap(task.replyCap);
    connect(browser.get(), &platform::WebBrowser::DocumentComplete, this,
            [this, id = task.id] { answer(id); });
    platform::WebBrowser& view = *browser;
    m_browsers[task.id] = std::move(browser);
    if (task.kind == EngineTask::Kind::Read)
        view.readDocument(QUrl(task.address), task.body, task.contentType);
    else
        view.Navigate(task.address);
}

// From inside the view's own signal: it goes once that has returned.
void EngineServer::answer(quint32 id)
{
    const auto found = m_browsers.find(id);
    if (found == m_browsers.end())
        return;
    const platform::WebBrowser& view = *found->second;
    m_output.write(framed(encoded(EngineAnswer{id, {view.outcome(), view.Document()}})));
    found->second.release()->deleteLater();
    m_browsers.erase(found);
}

} // namespace app
