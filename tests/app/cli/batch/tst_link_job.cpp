// A link's job: its tries, after a back-off or the wait the service asks for.
#include "app/cli/batch/BatchLookup.h"
#include "app/cli/batch/Links.h"
#include "app/lookup/LookupResult.h"
#include "tests/support/FaultyService.h"

#include <QBuffer>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(app::LookupOutcome)

class TestLinkJob : public QObject {
    Q_OBJECT

private slots:
    void retries_data();
    void retries();

private:
    FaultyService m_faultyService;
};

void TestLinkJob::retries_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<int>("retries");
    QTest::addColumn<app::LookupOutcome>("outcome");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("requests");
    using Outcome = app::LookupOutcome;
    QTest::newRow("5xx, then the answer") << "flaky" << 1 << Outcome::Ok << 2 << 2;
    QTest::newRow("5xx every time, twice more") << "plain500" << 2 << Outcome::HttpError << 3 << 3;
    QTest::newRow("no retries asked") << "plain500" << 0 << Outcome::HttpError << 1 << 1;
    QTest::newRow("no answer in time") << "slow" << 1 << Outcome::Timeout << 2 << 2;
    // A wait the service asks for is part of a try: one request a try.
    QTest::newRow("asked to wait every time") << "busyagain" << 2 << Outcome::HttpError << 3 << 3;
    QTest::newRow("asked to wait, then the answer") << "busyonce" << 1 << Outcome::Ok << 2 << 2;
    QTest::newRow("asked to wait, no retries: asked once more")
        << "busyagain" << 0 << Outcome::HttpError << 1 << 2;
    QTest::newRow("asked to wait longer than a try") << "busylong" << 2 << Outcome::HttpError << 1 << 1;
    // What the service did answer stands.
    QTest::newRow("4xx") << "missing" << 3 << Outcome::HttpError << 1 << 1;
    QTest::newRow("no addresses") << "empty" << 3 << Outcome::NoAddresses << 1 << 1;
    QTest::newRow("too large") << "large" << 3 << Outcome::TooLarge << 1 << 1;
}

// A link the service may answer another time is asked again, each try with its own time limit.
void TestLinkJob::retries()
{
    QFETCH(QString, pickCode);
    QFETCH(int, retries);
    QFETCH(app::LookupOutcome, outcome);
    QFETCH(int, tries);
    QFETCH(int, requests);
    QBuffer none;
    QString error;
    std::optional<app::Links> source = app::Links::open({m_faultyService.link(pickCode)}, {}, none, error);
    QVERIFY(source);
    const QByteArray target = m_faultyService.target(pickCode);
    const qsizetype before = m_faultyService.server().requested().count(target);
    std::optional<app::LinkLookup> looked;
    app::lookUpEach(m_faultyService.settings(), NORVO_ENGINE_PROGRAM, *source, {1, {false, retries}},
                    [&](const app::LinkLookup& lookup) {
                        looked = lookup;
                        return true;
                    });
    QVERIFY(looked);
    QCOMPARE(looked->result.outcome, outcome);
    QCOMPARE(looked->traces.size(), tries);
    QCOMPARE(m_faultyService.server().requested().count(target) - before, requests);
}

QTEST_GUILESS_MAIN(TestLinkJob)
#include "tst_link_job.moc"
