// What the command line and its engine program say to each other: frames over a pipe that comes in
// pieces of any size, and tasks and answers that arrive as they were sent or not at all.
#include "app/cli/engine/EngineMessages.h"
#include "app/cli/engine/Frames.h"
#include "app/cli/engine/QtChatter.h"

#include <QtTest>

using app::EngineAnswer;
using app::EngineTask;
using platform::HtmlDocument;
using platform::LoadOutcome;

namespace {

// The empty message is a frame of its four leading bytes alone, the zero bytes must not end a
// message early, and the last one, 70003 bytes, is longer than a piece of 65536. Framed, they take
// 70023 bytes together.
const QList<QByteArray> Messages{QByteArray(), QByteArray("a"), QByteArray(3, '\0'),
                                 QByteArray(70000, 'x') + "end"};

QByteArray allFramed()
{
    QByteArray bytes;
    for (const QByteArray& message : Messages)
        bytes += app::framed(message);
    return bytes;
}

// Equal in every field, the document's shape included.
bool same(const EngineAnswer& a, const EngineAnswer& b)
{
    const LoadOutcome& x = a.completion.outcome;
    const LoadOutcome& y = b.completion.outcome;
    const HtmlDocument& p = a.completion.document;
    const HtmlDocument& q = b.completion.document;
    // The two null checks keep three cases apart: no document, a document without a body, and one
    // with a body, even an empty one. A field added to the answer has to be compared here too, or
    // answers() will not notice its loss.
    return a.id == b.id && x.status == y.status && x.domain == y.domain && x.code == y.code &&
           p.isNull() == q.isNull() && p.Body().isNull() == q.Body().isNull() &&
           p.Body().InnerText() == q.Body().InnerText();
}

} // namespace

Q_DECLARE_METATYPE(EngineAnswer)

class TestEngineMessages : public QObject {
    Q_OBJECT

private slots:
    void framesInPieces_data();
    void framesInPieces();
    void tasks_data();
    void tasks();
    void answers_data();
    void answers();
    void notAWholeMessage();
    // Last: what it installs stays for the rest of the process.
    void qtChatterKeptOff();
};

void TestEngineMessages::framesInPieces_data()
{
    QTest::addColumn<int>("piece");
    // 1 and 3 cut the four bytes ahead of a message, 4 ends just after the first of them, 4096 and
    // 65536 cut the long message, and 1 << 20 brings everything in one append.
    for (const int piece : {1, 3, 4, 5, 4096, 65536, 1 << 20})
        QTest::addRow("%d bytes at a time", piece) << piece;
}

// A message comes out once its last byte is in, and never before.
void TestEngineMessages::framesInPieces()
{
    QFETCH(int, piece);
    const QByteArray bytes = allFramed();
    app::FrameReader reader;
    QList<QByteArray> read;
    qsizetype wholeUpTo = 0; // where the next frame starts
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.append(bytes.mid(at, piece));
        const qsizetype in = std::min<qsizetype>(at + piece, bytes.size());
        while (const auto message = reader.next()) {
            read << *message;
            wholeUpTo += 4 + message->size();
            QVERIFY(wholeUpTo <= in);
        }
        // The other half of the check: a message still held back must not be complete. With pieces
        // of 5, the first append completes the empty message at 4, and the next one ends at 4 + 4
        // + 1 = 9, past the 5 bytes given.
        if (read.size() < Messages.size())
            QVERIFY(wholeUpTo + 4 + Messages.at(read.size()).size() > in);
    }
    QCOMPARE(read, Messages);
    QVERIFY(!reader.next());
}

void TestEngineMessages::tasks_data()
{
    QTest::addColumn<EngineTask>("task");
    // The length of 8 takes in the written zero byte and the literal's own closing one, so the
    // body has zeros and bytes above 127 ahead of its 3 MiB of b. Handling it as text on the way
    // would spoil it.
    const QByteArray body = QByteArray("<p>\xe7\x9c\x9f\0", 8) + QByteArray(3 << 20, 'b');
    QTest::newRow("read") << EngineTask{
        7, EngineTask::Kind::Read, "http://127.0.0.1:1/a?b=c", "text/html; charset=gbk", body, 8 << 20};
    QTest::newRow("navigate") << EngineTask{8,   EngineTask::Kind::Navigate, "https://h.example/", {}, {},
                                            1024};
    // The id is the largest that 32 unsigned bits can hold.
    QTest::newRow("stop") << EngineTask{4294967295u, EngineTask::Kind::Stop, {}, {}, {}, 0};
}

void TestEngineMessages::tasks()
{
    QFETCH(EngineTask, task);
    const std::optional<EngineTask> read = app::taskFrom(app::encoded(task));
    QVERIFY(read);
    QCOMPARE(read->id, task.id);
    QCOMPARE(read->kind, task.kind);
    QCOMPARE(read->address, task.address);
    QCOMPARE(read->contentType, task.contentType);
    QCOMPARE(read->body, task.body);
    QCOMPARE(read->replyCap, task.replyCap);
}

void TestEngineMessages::answers_data()
{
    QTest::addColumn<EngineAnswer>("answer");
    using Status = LoadOutcome::Status;
    using Domain = LoadOutcome::ErrorDomain;
    QTest::newRow("a body") << EngineAnswer{
        1, {{Status::Succeeded}, HtmlDocument(QStringLiteral("真实下载地址:\n"))}};
    // Empty but not null: it has to come back as a body with no text, not as the missing body of
    // the next row.
    QTest::newRow("an empty body") << EngineAnswer{2, {{Status::Succeeded}, HtmlDocument(QString(""))}};
    QTest::newRow("no body") << EngineAnswer{3, {{Status::Succeeded}, HtmlDocument(std::nullopt)}};
    // A negative code, whose sign has to survive.
    QTest::newRow("a network error") << EngineAnswer{4, {{Status::Failed, Domain::Connection, -102}, {}}};
    QTest::newRow("an HTTP status") << EngineAnswer{5, {{Status::Failed, Domain::HttpStatusCode, 503}, {}}};
    QTest::newRow("too large") << EngineAnswer{6, {{Status::TooLarge}, {}}};
}

void TestEngineMessages::answers()
{
    QFETCH(EngineAnswer, answer);
    const std::optional<EngineAnswer> read = app::answerFrom(app::encoded(answer));
    QVERIFY(read);
    QVERIFY(same(*read, answer));
}

// Cut short, with a byte too many, or with a value no end sends: not a message.
void TestEngineMessages::notAWholeMessage()
{
    const QByteArray answer = app::encoded(
        EngineAnswer{9, {{LoadOutcome::Status::Succeeded}, HtmlDocument(QStringLiteral("text"))}});
    for (qsizetype size = 0; size < answer.size(); ++size)
        QVERIFY2(!app::answerFrom(answer.left(size)), qPrintable(QString::number(size)));
    QVERIFY(!app::answerFrom(answer + '\0'));
    QByteArray badStatus = answer;
    // This counts on the status being the byte at index 4 and on TooLarge being the last status: a
    // field put ahead of it, or a status added after it, means changing this line too.
    badStatus[4] = char(static_cast<quint8>(LoadOutcome::Status::TooLarge) + 1);
    QVERIFY(!app::answerFrom(badStatus));

    const QByteArray task = app::encoded(EngineTask{1, EngineTask::Kind::Navigate, "http://h/", {}, {}, 1});
    for (qsizetype size = 0; size < task.size(); ++size)
        QVERIFY(!app::taskFrom(task.left(size)));
    QByteArray badKind = task;
    // The kind is expected at the same index of a task, with Stop as the last one.
    badKind[4] = char(static_cast<quint8>(EngineTask::Kind::Stop) + 1);
    QVERIFY(!app::taskFrom(badKind));
}

// What the command line and its engine leave of Qt's messages on standard error.
void TestEngineMessages::qtChatterKeptOff()
{
    app::keepQtChatterOff();
    // From here a warning with any text in it fails the test, so the next line passes only if its
    // warning is held back.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    qWarning("QIODevice::read (QFile, \"stdin\"): device not open");
    qInfo("chatter");
    // QTest fails a test whose ignored message does not come, so this also proves that critical
    // messages still get through.
    QTest::ignoreMessage(QtCriticalMsg, "grave");
    qCritical("grave");
}

QTEST_GUILESS_MAIN(TestEngineMessages)

#include "tst_engine_messages.moc"
