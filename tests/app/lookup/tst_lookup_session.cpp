#include "app/lookup/LookupSession.h"
#include "tests/support/Messages.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using app::LookupEnd;
using app::LookupOutcome;
using app::LookupRequest;
using app::LookupSession;
using platform::LoadOutcome;

Q_DECLARE_METATYPE(app::LookupEnd)

namespace {

// A request that ends as told, after a while, or never.
class ScriptedRequest : public LookupRequest {
    Q_OBJECT

public:
    ScriptedRequest(int afterMs, platform::Completion completion)
    {
        if (afterMs >= 0)
            QTimer::singleShot(afterMs, this, [this, completion] { end(completion); });
    }

    // Ends again, as a misbehaving way to the service might.
    void endAgain() { end(LookupEnd{app::timedOut()}); }
};

// A request that knows what its time limit passing means, and tries to end as well once asked.
class KnowingRequest : public LookupRequest {
    Q_OBJECT

public:
    LookupEnd expired() override
    {
        end(LookupEnd{app::timedOut()});
        return {{LookupOutcome::Unreadable, expected::Unreadable}};
    }
};

constexpr int Never = -1;
constexpr int TimeLimitMs = 200;

platform::Completion reply(const QString& body)
{
    return {{LoadOutcome::Status::Succeeded}, platform::HtmlDocument(body)};
}

const platform::Completion Refused = {
    {LoadOutcome::Status::Failed, LoadOutcome::ErrorDomain::Connection, -102}, platform::HtmlDocument()};

const QString Addresses =
    QStringLiteral("{\"FileName\":\"a.iso\",\"DownloadUrl\":[{\"Url\":\"http://dl.example/a\"}]}");

// A session whose requests are told, in order, how to end; each one made is kept for a look.
struct Scripted {
    explicit Scripted(QList<std::pair<int, platform::Completion>> script)
        : session(TimeLimitMs, [this, script](const QString& address, QDeadlineTimer) {
            addresses << address;
            const auto& [afterMs, completion] = script.at(made.size());
            auto request = std::make_unique<ScriptedRequest>(afterMs, completion);
            made << request.get();
            return request;
        })
    {
    }

    QStringList addresses;
    QList<QPointer<ScriptedRequest>> made;
    LookupSession session;
    QSignalSpy ended{&session, &LookupSession::ended};
};

LookupEnd endOf(const QSignalSpy& spy, qsizetype at)
{
    return spy.at(at).at(0).value<LookupEnd>();
}

} // namespace

class TestLookupSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<LookupEnd>(); }
    void aRequestsEndIsToldOnceWithHowItsLoadEnded();
    void theTimeLimitGivesTheRequestUp();
    void theTimeLimitMeansWhatTheRequestSays();
    void aNewLookupGivesUpTheOneRunning();
    void aNewLookupHasATimeLimitOfItsOwn();
    void aRequestThatEndsTwiceIsToldOnce();
    void aNewLookupMayStartFromTheEnd();
    void anEndedRequestGoesWithTheSession();
};

void TestLookupSession::aRequestsEndIsToldOnceWithHowItsLoadEnded()
{
    Scripted scripted({{0, reply(Addresses)}, {0, Refused}});
    scripted.session.start(QStringLiteral("http://service.example/one"));
    QVERIFY(scripted.session.running());
    QVERIFY(scripted.ended.wait());
    QVERIFY(!scripted.session.running());
    QCOMPARE(endOf(scripted.ended, 0).result.outcome, LookupOutcome::Ok);
    QCOMPARE(endOf(scripted.ended, 0).result.addresses, QStringList{"http://dl.example/a"});
    QCOMPARE(endOf(scripted.ended, 0).load->status, LoadOutcome::Status::Succeeded);

    scripted.session.start(QStringLiteral("http://service.example/two"));
    QVERIFY(scripted.ended.wait());
    QCOMPARE(endOf(scripted.ended, 1).result.outcome, LookupOutcome::Unreachable);
    QCOMPARE(endOf(scripted.ended, 1).load->code, -102);
    QCOMPARE(scripted.addresses, (QStringList{"http://service.example/one", "http://service.example/two"}));
    QTRY_VERIFY(scripted.made.at(0).isNull()); // a request that ended goes too
}

void TestLookupSession::theTimeLimitGivesTheRequestUp()
{
    Scripted scripted({{Never, Refused}});
    scripted.session.start(QStringLiteral("http://service.example/"));
    QVERIFY(scripted.ended.wait(TimeLimitMs * 10));
    QCOMPARE(endOf(scripted.ended, 0).result.outcome, LookupOutcome::Timeout);
    QCOMPARE(endOf(scripted.ended, 0).result.text, expected::NoAnswer);
    QVERIFY(!endOf(scripted.ended, 0).load);
    QVERIFY(scripted.made.at(0).isNull()); // given up at once, not later
    QVERIFY(!scripted.session.running());
}

void TestLookupSession::theTimeLimitMeansWhatTheRequestSays()
{
    QPointer<KnowingRequest> made;
    LookupSession session(TimeLimitMs, [&made](const QString&, QDeadlineTimer) {
        auto request = std::make_unique<KnowingRequest>();
        made = request.get();
        return request;
    });
    QSignalSpy ended(&session, &LookupSession::ended);
    session.start(QStringLiteral("http://service.example/"));
    QVERIFY(ended.wait(TimeLimitMs * 10));
    QCOMPARE(ended.size(), 1); // what it told while asked is not told
    QCOMPARE(endOf(ended, 0).result.outcome, LookupOutcome::Unreadable);
    QCOMPARE(endOf(ended, 0).result.text, expected::Unreadable);
    QVERIFY(!endOf(ended, 0).load);
    QVERIFY(made.isNull());
    QVERIFY(!session.running());
}

void TestLookupSession::aNewLookupGivesUpTheOneRunning()
{
    Scripted scripted({{TimeLimitMs / 4, reply(Addresses)}, {TimeLimitMs / 2, Refused}});
    scripted.session.start(QStringLiteral("http://service.example/first"));
    scripted.session.start(QStringLiteral("http://service.example/second"));
    QVERIFY(scripted.made.at(0).isNull());
    QVERIFY(scripted.ended.wait());
    QCOMPARE(endOf(scripted.ended, 0).result.outcome, LookupOutcome::Unreachable);
    // The first would have ended before the second; nothing more may come.
    QTest::qWait(TimeLimitMs * 2);
    QCOMPARE(scripted.ended.size(), 1);
}

void TestLookupSession::aNewLookupHasATimeLimitOfItsOwn()
{
    Scripted scripted({{Never, Refused}, {TimeLimitMs / 2, Refused}});
    scripted.session.start(QStringLiteral("http://service.example/first"));
    QTest::qWait(TimeLimitMs * 3 / 4); // the first's time limit runs on meanwhile
    scripted.session.start(QStringLiteral("http://service.example/second"));
    // It ends after the first's limit has passed, well within its own.
    QVERIFY(scripted.ended.wait(TimeLimitMs * 10));
    QCOMPARE(endOf(scripted.ended, 0).result.outcome, LookupOutcome::Unreachable);
    QCOMPARE(scripted.ended.size(), 1);
}

void TestLookupSession::aRequestThatEndsTwiceIsToldOnce()
{
    Scripted scripted({{0, reply(Addresses)}});
    scripted.session.start(QStringLiteral("http://service.example/"));
    QVERIFY(scripted.ended.wait());
    QVERIFY(!scripted.made.at(0).isNull()); // it goes from the event loop
    scripted.made.at(0)->endAgain();
    QCOMPARE(scripted.ended.size(), 1);
}

void TestLookupSession::aNewLookupMayStartFromTheEnd()
{
    Scripted scripted({{0, Refused}, {0, reply(Addresses)}});
    connect(&scripted.session, &LookupSession::ended, this, [&scripted] {
        if (scripted.made.size() == 1)
            scripted.session.start(QStringLiteral("http://service.example/again"));
    });
    scripted.session.start(QStringLiteral("http://service.example/"));
    QTRY_COMPARE(scripted.ended.size(), 2);
    QCOMPARE(endOf(scripted.ended, 1).result.outcome, LookupOutcome::Ok);
}

// The window's request touches the browser as it goes: it must not outlive the window's session.
void TestLookupSession::anEndedRequestGoesWithTheSession()
{
    auto scripted = std::make_unique<Scripted>(QList<std::pair<int, platform::Completion>>{{0, Refused}});
    scripted->session.start(QStringLiteral("http://service.example/"));
    QVERIFY(scripted->ended.wait());
    const QPointer<ScriptedRequest> request = scripted->made.at(0);
    QVERIFY(!request.isNull());
    scripted.reset();
    QVERIFY(request.isNull());
}

QTEST_GUILESS_MAIN(TestLookupSession)
#include "tst_lookup_session.moc"
