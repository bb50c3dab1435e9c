// The request to the service: a reply that is not JSON text goes to the engine program, and one that
// an engine which fails was to read is unreadable.
#include "tests/support/CommandLineRun.h"
#include "tests/support/DemoLines.h"
#include "tests/support/FaultyService.h"
#include "tests/support/Messages.h"

#include <QDir>
#include <QtTest>

using commandline::lookup;
using commandline::Run;
using commandline::run;
using demo::addressLines;
using expected::Unreadable;

class TestServiceRequest : public QObject {
    Q_OBJECT

private slots:
    void engineThatFails_data();
    void engineThatFails();

private:
    FaultyService m_faultyService;
};

void TestServiceRequest::engineThatFails_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("not there") << QDir::temp().filePath(QStringLiteral("norvo-no-such-engine"));
    QTest::newRow("ends at once") << QStringLiteral("/bin/false");
}

// Each link an engine that cannot start or ends was to read is unreadable, the later one too; the
// link that needs no engine keeps its result.
void TestServiceRequest::engineThatFails()
{
    QFETCH(QString, engine);
    const QString html = m_faultyService.link("html");
    const Run result =
        run(lookup({html, m_faultyService.link("good"), html}), m_faultyService.settings(), {}, engine);
    QCOMPARE(result.out, addressLines({0}));
    const QString unreadable = html + QStringLiteral(": ") + Unreadable + u'\n';
    QCOMPARE(result.err, unreadable + unreadable);
    QCOMPARE(result.status, 3);
}

QTEST_GUILESS_MAIN(TestServiceRequest)
#include "tst_service_request.moc"
