// The command line's engine program as it goes wrong: stuck, or left behind by a program that was
// killed. Both with the real engine.
#include "app/cli/request/EngineClient.h"
#include "app/cli/request/RequestTrace.h"
#include "app/cli/request/ServiceRequest.h"
#include "app/lookup/Lookup.h"
#include "app/lookup/LookupSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Environment.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tests/support/Processes.h"

#include <QFileInfo>
#include <QNetworkCookieJar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

#include <signal.h>

using app::LookupEnd;
using app::LookupOutcome;
using app::LookupSession;
using platform::LoadOutcome;
using support::Patience;

Q_DECLARE_METATYPE(app::LookupEnd)

namespace {

// Short, for the lookup that waits on a stuck engine; the others wait as long as a first start
// of the engine may take.
constexpr int StuckLimitMs = 2000;

// A reply that is not JSON text by its type: only the engine reads it.
const QString PickCode = QStringLiteral("page");
const QString Address = QStringLiteral("http://dl.example/a.iso");
const LocalServer::Reply Page{200, "text/html; charset=utf-8",
                              R"({"DownloadUrl":[{"Url":"http://dl.example/a.iso"}],"FileName":"a.iso"})"};

// The engine programs among what `root` started.
QList<qint64> enginesUnder(qint64 root)
{
    const QString engine = QFileInfo(QStringLiteral(NORVO_ENGINE_PROGRAM)).canonicalFilePath();
    QList<qint64> found;
    for (const qint64 pid : descendants(root)) {
        if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) == engine)
            found += pid;
    }
    return found;
}

// The engine's lookups of a service of the test's own, each session with its time limit.
struct EngineLookups {
    EngineLookups() { service.setReply(loopback::requestTarget(settings, PickCode), Page); }

    std::unique_ptr<LookupSession> session(int timeLimitMs)
    {
        return std::make_unique<LookupSession>(
            timeLimitMs, [this](const QString& address, QDeadlineTimer limit) {
                return std::make_unique<app::ServiceRequest>(settings, engine, cookies, address, limit);
            });
    }

    QString address() const { return app::requestAddress(settings, PickCode); }

    LocalServer service;
    app::Settings settings = loopback::settingsFor(service.port());
    app::EngineClient engine{QStringLiteral(NORVO_ENGINE_PROGRAM)};
    QNetworkCookieJar cookies;
};

std::optional<LookupEnd> endOf(QSignalSpy& ended)
{
    if (ended.isEmpty() && !ended.wait(Patience))
        return std::nullopt;
    return ended.at(0).at(0).value<LookupEnd>();
}

std::optional<LookupEnd> lookedUp(LookupSession& session, const QString& address)
{
    QSignalSpy ended(&session, &LookupSession::ended);
    session.start(address);
    return endOf(ended);
}

bool allEnd(const QList<qint64>& pids)
{
    return QTest::qWaitFor([&pids] { return std::none_of(pids.cbegin(), pids.cend(), alive); }, Patience);
}

} // namespace

class TestEngineClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aStuckEngineIsReplaced();
    void noEngineOutlivesTheProgram_data();
    void noEngineOutlivesTheProgram();

private:
    QTemporaryDir m_home;
};

void TestEngineClient::initTestCase()
{
    qRegisterMetaType<LookupEnd>();
    QVERIFY(m_home.isValid());
}

// The lookup that waited on it blames the reading; the one that waited beside it ends with it, long
// before its own limit; the next one is read by an engine of its own.
void TestEngineClient::aStuckEngineIsReplaced()
{
    EngineLookups lookups;
    const auto first = lookups.session(Patience);
    const std::optional<LookupEnd> read = lookedUp(*first, lookups.address());
    QVERIFY(read);
    QCOMPARE(read->result.addresses, QStringList{Address});

    const QList<qint64> engines = enginesUnder(QCoreApplication::applicationPid());
    QCOMPARE(engines.size(), 1);
    const qint64 stuck = engines.front();
    const QList<qint64> family = descendants(stuck) << stuck;
    QCOMPARE(::kill(static_cast<pid_t>(stuck), SIGSTOP), 0);

    const auto hasty = lookups.session(StuckLimitMs);
    const auto patient = lookups.session(Patience);
    QSignalSpy hastyEnded(hasty.get(), &LookupSession::ended);
    QSignalSpy patientEnded(patient.get(), &LookupSession::ended);
    hasty->start(lookups.address());
    patient->start(lookups.address());
    const std::optional<LookupEnd> unanswered = endOf(hastyEnded);
    QVERIFY(unanswered);
    QCOMPARE(unanswered->result.outcome, LookupOutcome::Unreadable);
    QCOMPARE(unanswered->result.text, expected::Unreadable);
    QVERIFY(!unanswered->load);
    QCOMPARE(app::endingOf(*unanswered), QStringLiteral("the engine did not answer"));
    const std::optional<LookupEnd> beside = endOf(patientEnded);
    QVERIFY(beside);
    QCOMPARE(beside->result.outcome, LookupOutcome::Unreadable);
    // The service did answer; the reading of its answer is what failed.
    QVERIFY(beside->load);
    QCOMPARE(beside->load->status, LoadOutcome::Status::Succeeded);
    QCOMPARE(beside->load->code, 200);
    QVERIFY(!alive(stuck));
    QVERIFY(allEnd(family));

    const auto next = lookups.session(Patience);
    const std::optional<LookupEnd> readAgain = lookedUp(*next, lookups.address());
    QVERIFY(readAgain);
    QCOMPARE(readAgain->result.addresses, QStringList{Address});
    const QList<qint64> fresh = enginesUnder(QCoreApplication::applicationPid());
    QCOMPARE(fresh.size(), 1);
    QVERIFY(fresh.front() != stuck);
}

void TestEngineClient::noEngineOutlivesTheProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("engineStopped");
    QTest::newRow("killed") << SIGKILL << false;
    QTest::newRow("killed, its engine stopped") << SIGKILL << true;
    QTest::newRow("terminated") << SIGTERM << false;
    QTest::newRow("terminated, its engine stopped") << SIGTERM << true;
}

// The program reads its links from a pipe that stays open, so that its engine, started for the
// first link, waits for the next one when the program ends.
void TestEngineClient::noEngineOutlivesTheProgram()
{
    QFETCH(int, signal);
    QFETCH(bool, engineStopped);
    LocalServer service;
    service.setReply(loopback::requestTarget(loopback::settingsFor(service.port()), PickCode), Page);
    ChildProcess program(
        QStringLiteral(NORVO_PROGRAM), {"--batch-file", "-"},
        support::commandLineEnvironment(loopback::host(service.port()), loopback::Checksum, m_home.path()));
    QVERIFY(program.process().waitForStarted(Patience));
    program.process().write((loopback::shareLink(service.port(), PickCode) + u'\n').toUtf8());
    // The service is the test's own: it answers while the test waits in its event loop.
    QVERIFY(QTest::qWaitFor([&program] { return program.process().canReadLine(); }, Patience));
    QCOMPARE(QString::fromUtf8(program.process().readLine()).trimmed(), Address);

    const qint64 pid = program.process().processId();
    const QList<qint64> engines = enginesUnder(pid);
    QCOMPARE(engines.size(), 1);
    const QList<qint64> family = descendants(pid);
    if (engineStopped)
        QCOMPARE(::kill(static_cast<pid_t>(engines.front()), SIGSTOP), 0);
    QCOMPARE(::kill(static_cast<pid_t>(pid), signal), 0);
    QVERIFY(program.process().waitForFinished(Patience));
    QVERIFY(allEnd(family));
}

QTEST_GUILESS_MAIN(TestEngineClient)
#include "tst_engine_client.moc"
