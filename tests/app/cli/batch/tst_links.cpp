// The links of a run: those given, then each batch file's, read a line at a time.
#include "app/cli/batch/Links.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// Runs until next() gives nothing, so the last source has to end in an empty answer.
QStringList drain(app::Links& links)
{
    QStringList all;
    while (const std::optional<QString> link = links.next())
        all << *link;
    return all;
}

} // namespace

class TestLinks : public QObject {
    Q_OBJECT

private slots:
    void givenThenEachFileInOrder();
    void aBatchIsReadOnlyAsFarAsNeeded();
    void anUnreadableFileStopsBeforeAnyLink();
};

void TestLinks::givenThenEachFileInOrder()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    // Both line endings, blank and space-only lines, an indented comment, spaces around a link and
    // a last line with no newline: only b and c may come out.
    file.write(
        "# the demo files\r\n\r\n   \n  http://x/file/b \r\n\t# http://x/file/skipped\nhttp://x/file/c");
    file.close();
    QBuffer input;
    input.setData("http://x/file/d\n\n#\n  http://x/file/e\n");
    QVERIFY(input.open(QIODevice::ReadOnly));

    QString error;
    // "-" stands for the input device, so d and e come last, after the file named before it.
    std::optional<app::Links> links =
        app::Links::open({"http://x/file/a"}, {file.fileName(), "-"}, input, error);
    QVERIFY2(links, qPrintable(error));
    QCOMPARE(drain(*links), (QStringList{"http://x/file/a", "http://x/file/b", "http://x/file/c",
                                         "http://x/file/d", "http://x/file/e"}));
    QVERIFY(!links->next());
}

// So a batch of any size takes the memory of one line.
void TestLinks::aBatchIsReadOnlyAsFarAsNeeded()
{
    QByteArray batch;
    for (int i = 0; i < 100000; ++i)
        batch += "http://x/file/" + QByteArray::number(i) + '\n';
    QBuffer input;
    input.setData(batch);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QString error;
    std::optional<app::Links> links = app::Links::open({}, {"-"}, input, error);
    QVERIFY(links);

    QCOMPARE(links->next(), std::optional<QString>("http://x/file/0"));
    QCOMPARE(links->next(), std::optional<QString>("http://x/file/1"));
    // Each line is 16 bytes, 15 of address and a newline, so two links leave the position at 32;
    // reading ahead into the third line would move it further.
    QCOMPARE(input.pos(), qint64(QByteArray("http://x/file/0\nhttp://x/file/1\n").size()));
    QCOMPARE(drain(*links).size(), 99998);
}

// The missing file stands last, after a given link and "-", yet open() gives nothing at all: a bad
// name cannot come to light with half the links already looked up.
void TestLinks::anUnreadableFileStopsBeforeAnyLink()
{
    const QString missing = QDir::temp().filePath(QStringLiteral("norvo-no-such-batch-file"));
    QVERIFY(!QFile::exists(missing));
    QBuffer input;
    QString error;
    QVERIFY(!app::Links::open({"http://x/file/a"}, {"-", missing}, input, error));
    QVERIFY2(error.startsWith(QStringLiteral("cannot read the batch file %1: ").arg(missing)),
             qPrintable(error));
}

QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
