#include "app/cli/batch/BatchLookup.h"

#include "app/cli/batch/LinkJob.h"
#include "app/cli/request/EngineClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>

#include <deque>
#include <memory>

namespace app {

namespace {

// Up to `jobs` lookups at a time, reported in the links' order: a link's report waits for the
// links before it, and no more links are taken while `jobs` wait or run.
class Batch {
public:
    Batch(const Settings& settings, const QString& engineProgram, Links& links, BatchOptions options,
          const std::function<bool(const LinkLookup&)>& report)
        : m_settings(settings)
        , m_engine(engineProgram)
        , m_links(links)
        , m_options(options)
        , m_report(report)
    {
    }

    void run()
    {
        QTimer::singleShot(0, &m_loop, [this] { more(); });
        m_loop.exec();
    }

private:
    void more()
    {
        while (!m_linksDone && m_running.size() < static_cast<std::size_t>(m_options.jobs)) {
            std::optional<QString> link = m_links.next();
            if (!link) {
                m_linksDone = true;
                break;
            }
            m_running.push_back(
                std::make_unique<LinkJob>(m_settings, m_network, m_engine, std::move(*link), m_options.each));
            QObject::connect(m_running.back().get(), &LinkJob::finished, [this] { reportDone(); });
            m_running.back()->start();
        }
        if (m_linksDone && m_running.empty())
            m_loop.quit();
    }

    // The next ones start from the event loop, not from inside a job's report.
    void reportDone()
    {
        while (!m_running.empty() && m_running.front()->done()) {
            const std::unique_ptr<LinkJob>& done = m_running.front();
            const bool more =
                m_report({done->link(), done->pickCode(), *done->result(), done->traces(), done->sent()});
            m_running.front().release()->deleteLater();
            m_running.pop_front();
            if (!more) {
                m_linksDone = true;
                m_running.clear();
            }
        }
        QTimer::singleShot(0, &m_loop, [this] { more(); });
    }

    const Settings& m_settings;
    EngineClient m_engine;
    Links& m_links;
    const BatchOptions m_options;
    const std::function<bool(const LinkLookup&)>& m_report;
    QNetworkAccessManager m_network;
    // In the links' order: those running and those done that wait for the ones before them.
    std::deque<std::unique_ptr<LinkJob>> m_running;
    bool m_linksDone = false;
    QEventLoop m_loop;
};

} // namespace

void lookUpEach(const Settings& settings, const QString& engineProgram, Links& links, BatchOptions options,
                const std::function<bool(const LinkLookup&)>& report)
{
    Batch(settings, engineProgram, links, options, report).run();
}

} // namespace app
