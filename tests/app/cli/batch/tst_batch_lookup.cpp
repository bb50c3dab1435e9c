// The batch: up to N links at a time, reported in the links' order.
#include "app/cli/batch/BatchLookup.h"
#include "app/cli/batch/Links.h"
#include "tests/support/FaultyService.h"

#include <QBuffer>
#include <QtTest>

#include <optional>

class TestBatchLookup : public QObject {
    Q_OBJECT

private slots:
    void jobsRunTogetherAndReportInOrder_data();
    void jobsRunTogetherAndReportInOrder();

private:
    FaultyService m_faultyService;
};

void TestBatchLookup::jobsRunTogetherAndReportInOrder_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("together");
    QTest::newRow("one at a time") << 1 << false;
    QTest::newRow("two at a time") << 2 << true;
}

// A slow link first and a quick one after it: with two at a time the quick one is asked before the
// slow one ends, and still reported after it.
void TestBatchLookup::jobsRunTogetherAndReportInOrder()
{
    QFETCH(int, jobs);
    QFETCH(bool, together);
    const QStringList links{m_faultyService.link("slow"), m_faultyService.link("good")};
    const QByteArray quick = m_faultyService.target("good");
    QStringList reported;
    bool quickAskedFirst = false;
    QBuffer none;
    QString error;
    std::optional<app::Links> source = app::Links::open(links, {}, none, error);
    QVERIFY(source);
    const qsizetype before = m_faultyService.server().requested().size();
    app::lookUpEach(m_faultyService.settings(), NORVO_ENGINE_PROGRAM, *source, {jobs},
                    [&](const app::LinkLookup& lookup) {
                        if (reported.isEmpty())
                            quickAskedFirst =
                                m_faultyService.server().requested().mid(before).contains(quick);
                        reported << lookup.link;
                        return true;
                    });
    QCOMPARE(reported, links);
    QCOMPARE(quickAskedFirst, together);
}

QTEST_GUILESS_MAIN(TestBatchLookup)
#include "tst_batch_lookup.moc"
