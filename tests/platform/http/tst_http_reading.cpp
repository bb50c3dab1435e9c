// Our own reading of an HTTP/1.1 reply: its head within a cap, its body's transfer
// framing, and its content codings, whose output is bounded however much they inflate. Each is fed
// whole and in pieces, as a connection hands bytes over.
#include "platform/http/BodyReader.h"
#include "platform/http/ContentDecoder.h"
#include "platform/http/HttpHead.h"
#include "tests/support/CompressedZeros.h"
#include "tests/support/Pieces.h"

#include <QtTest>

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

using platform::http::BodyReader;
using platform::http::ContentDecoder;
using platform::http::HeadReader;
using platform::http::HttpHead;
using support::piecesOf;

// Checks the head reader, the body reader and the content decoder apart from any network, on byte
// strings written out or compressed here. Helpers run a reader over its input and return the final
// state with what came out and, for head and body, how many bytes were taken. Most tests are
// pairs: a _data slot fills a table of inputs and expected results, and its partner runs each row
// in one-byte pieces and again as a whole, expecting the same outcome both times. The body tests
// parse their head with the head reader first, since the head decides the framing.
Q_DECLARE_METATYPE(HeadReader::State)
Q_DECLARE_METATYPE(BodyReader::State)
Q_DECLARE_METATYPE(ContentDecoder::Result)
Q_DECLARE_METATYPE(CompressedZeros::Encoding)

namespace {

// Pieces of one byte, or the whole at once.
const QList<qsizetype> PieceSizes{1, std::numeric_limits<qsizetype>::max()};

struct HeadRead {
    HeadReader::State state;
    HttpHead head;
    qsizetype taken = 0;
};

// Goes on offering pieces after the reader has reached its end, so `taken` also shows that a
// finished reader refuses more: fed "body" byte by byte after a whole head, it must answer 0 four
// times for the sum to stay at the head's length.
HeadRead readHead(QByteArrayView bytes, qsizetype piece, qsizetype cap = HeadReader::MaxHeadBytes)
{
    HeadReader reader(cap);
    qsizetype taken = 0;
    for (const QByteArrayView part : piecesOf(bytes, piece))
        taken += reader.take(part);
    return {reader.state(), reader.head(), taken};
}

// Flattens the fields to "name: value" so that one list comparison covers names, values, order and
// count. The separator is added here, so an empty value comes out as "X-Empty: ", with the blank
// at its end.
QByteArrayList linesOf(const HttpHead& head)
{
    QByteArrayList lines;
    for (const auto& [name, value] : head.fields)
        lines.append(name + ": " + value);
    return lines;
}

// Does not look at the reader's state, so the text has to be a whole, well-formed head; a mistake
// in a row's head would show up only as a puzzling result in the body tests.
HttpHead headOf(const QByteArray& text)
{
    HeadReader reader;
    reader.take(text);
    return reader.head();
}

struct BodyRead {
    BodyReader::State state;
    QByteArray payload;
    qsizetype taken = 0;
};

// The order matters: closed() comes after the last piece, as a connection's end does, and the
// state is read again after it. Without `closes` the connection counts as still open, so "hel" of
// a length of 5 stays Reading; with it the same bytes are Cut.
BodyRead readBody(const HttpHead& head, QByteArrayView wire, bool closes, qsizetype piece)
{
    BodyReader reader = BodyReader::forHead(head);
    BodyRead read{reader.state(), {}, 0};
    for (const QByteArrayView part : piecesOf(wire, piece))
        read.taken += reader.take(part, read.payload);
    if (closes)
        reader.closed();
    read.state = reader.state();
    return read;
}

// `windowBits` picks the wrapper as well as the window: MAX_WBITS (15) writes a zlib header and
// check sum, -15 raw deflate with neither, and 16 + 15 = 31 a gzip header and trailer.
QByteArray zlibCompressed(const QByteArray& text, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case for this stream's settings, so the single deflate call
    // with Z_FINISH below has room to finish, with no loop for more output. The array is then cut
    // to what was written.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, text.size())), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray gzipped(const QByteArray& text)
{
    return zlibCompressed(text, 16 + MAX_WBITS);
}

QByteArray brotliCompressed(const QByteArray& text)
{
    // `size` goes in as the room in `out` and comes back as the length written, which is why it is
    // no constant and why the array is resized from it afterwards.
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size());
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                          reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                          reinterpret_cast<std::uint8_t*>(out.data()));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

QByteArray zstdCompressed(const QByteArray& text)
{
    QByteArray out(static_cast<qsizetype>(ZSTD_compressBound(text.size())), Qt::Uninitialized);
    out.resize(static_cast<qsizetype>(ZSTD_compress(out.data(), out.size(), text.data(), text.size(), 3)));
    return out;
}

// A frame that leaves its size open and asks for a window of 16 MiB, as a streaming encoder writes it.
QByteArray zstdWithWideWindow(const QByteArray& text)
{
    ZSTD_CCtx* context = ZSTD_createCCtx();
    // The window is given as a power of two: 2^24 bytes are 16 MiB.
    ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, 24);
    QByteArray out(static_cast<qsizetype>(ZSTD_compressBound(text.size())) + 64, Qt::Uninitialized);
    ZSTD_outBuffer buffer{out.data(), static_cast<std::size_t>(out.size()), 0};
    ZSTD_inBuffer in{text.data(), static_cast<std::size_t>(text.size()), 0};
    // Feeding the text with ZSTD_e_continue before ending the frame matters. If the first call
    // were ZSTD_e_end, zstd would know the whole size, write it into the frame and shrink the
    // window to fit the text of some 300 KiB, and the frame would no longer ask for 16 MiB.
    ZSTD_compressStream2(context, &buffer, &in, ZSTD_e_continue);
    ZSTD_inBuffer none{nullptr, 0, 0};
    ZSTD_compressStream2(context, &buffer, &none, ZSTD_e_end);
    out.resize(static_cast<qsizetype>(buffer.pos));
    ZSTD_freeCCtx(context);
    return out;
}

// Text spanning several of the decoders' steps, that compresses as replies do.
QByteArray sampleText()
{
    QByteArray text;
    for (int line = 0; text.size() < 300 * 1024; ++line)
        text += QStringLiteral("{\"Url\":\"http://dl%1.norvo.example/d/%2/报告.zip\"}\n")
                    .arg(line % 7)
                    .arg(line * 7919 % 100003)
                    .toUtf8();
    return text;
}

struct Decoded {
    ContentDecoder::Result result;
    QByteArray out;
};

// Decodes `bytes` in pieces of `piece` and finishes, unless a piece already failed.
Decoded decoded(const QByteArray& encoding, QByteArrayView bytes, qint64 cap, qsizetype piece)
{
    // The encoding must be one the decoder knows, as the optional is used unchecked; unknown names
    // are tested against forEncoding directly.
    std::optional<ContentDecoder> decoder = ContentDecoder::forEncoding(encoding, cap);
    Decoded done{ContentDecoder::Result::Ok, {}};
    for (const QByteArrayView part : piecesOf(bytes, piece)) {
        if (done.result == ContentDecoder::Result::Ok)
            done.result = decoder->decode(part, done.out);
    }
    // Finishing is part of the verdict: a stream that is cut short decodes without complaint and
    // is found out only here. It gets `out` too, and a failure from an earlier piece is kept
    // rather than overwritten.
    if (done.result == ContentDecoder::Result::Ok)
        done.result = decoder->finish(done.out);
    return done;
}

} // namespace

class TestHttpReading : public QObject {
    Q_OBJECT

private slots:
    void head_data();
    void head();
    void headCap_data();
    void headCap();
    void fieldJoinsEveryValue();
    void body_data();
    void body();
    void roundTrip_data();
    void roundTrip();
    void cap_data();
    void cap();
    void bomb_data();
    void bomb();
    void broken_data();
    void broken();
    void unknownEncoding_data();
    void unknownEncoding();
};

void TestHttpReading::head_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<HeadReader::State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArrayList>("fields");
    QTest::addColumn<qsizetype>("taken"); // the head's length, the bytes after it left alone

    using State = HeadReader::State;
    // A body follows each whole head, for the reader to leave alone.
    const auto complete = [](const char* name, const QByteArray& head, int status,
                             const QByteArrayList& fields) {
        // "body" is appended to the wire but not counted, so `taken` must stop at the blank line.
        // Interim heads are part of `head` here, so their bytes count as taken although their
        // fields are not reported.
        QTest::newRow(name) << head + "body" << State::Complete << status << fields << head.size();
    };
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    // Blanks around a value are dropped and those inside it kept: "  a  b \t" becomes "a  b".
    complete("fields", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Pad:  a  b \t\r\n\r\n", 200,
             {"Content-Type: text/plain", "X-Pad: a  b"});
    complete("bare line feeds, HTTP/1.0", "HTTP/1.0 404 Not Found\nA: b\n\n", 404, {"A: b"});
    complete("no reason phrase, no field", "HTTP/1.1 204\r\n\r\n", 204, {});
    complete("an empty reason phrase, an empty value, other charsets' bytes",
             "HTTP/1.1 502 \r\nX-Empty:\r\nX-Name: caf\xc3\xa9\r\n\r\n", 502,
             {"X-Empty: ", "X-Name: caf\xc3\xa9"});
    complete("100 Continue skipped", "HTTP/1.1 100 Continue\r\n\r\n" + ok, 200, {"Content-Type: text/plain"});
    complete("103 and its fields skipped, twice",
             "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\nHTTP/1.1 103 Early Hints\r\n\r\n" + ok, 200,
             {"Content-Type: text/plain"});
    complete("101 is no interim head", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n", 101,
             {"Upgrade: x"});
    // Only the last line break is missing, 43 of the 45 bytes. The status and the finished field
    // line can be read already, and all the bytes are taken, but the state must stay Partial.
    QTest::newRow("a head not yet ended") << ok.chopped(2) << State::Partial << 200
                                          << QByteArrayList{"Content-Type: text/plain"} << ok.size() - 2;

    const auto notHttp = [](const char* name, const QByteArray& bytes) {
        // The 0, the empty list and the -1 only fill the columns; head() stops after comparing the
        // state of such a row.
        QTest::newRow(name) << bytes << State::NotHttp << 0 << QByteArrayList{} << qsizetype(-1);
    };
    notHttp("another protocol's greeting", "SSH-2.0-OpenSSH_9.2\r\n");
    // With no line end to wait for, the verdict has to come from the first bytes; a reader that
    // waited for a full line would stay Partial here.
    notHttp("markup without a line end", "<html><body>");
    notHttp("HTTP/2", "HTTP/2 200\r\n\r\n");
    notHttp("HTTP/0.9", "HTTP/0.9 200 OK\r\n\r\n");
    notHttp("in small letters", "http/1.1 200 OK\r\n\r\n");
    notHttp("a blank line first", "\r\nHTTP/1.1 200 OK\r\n\r\n");
    notHttp("the head after an interim one", "HTTP/1.1 100 Continue\r\n\r\nSSH-2.0\r\n");

    const auto malformed = [](const char* name, const QByteArray& bytes) {
        QTest::newRow(name) << bytes << State::Malformed << 0 << QByteArrayList{} << qsizetype(-1);
    };
    malformed("two digits of status", "HTTP/1.1 20 OK\r\n\r\n");
    malformed("four digits of status", "HTTP/1.1 2000 OK\r\n\r\n");
    malformed("a status starting with 0", "HTTP/1.1 099 Low\r\n\r\n");
    malformed("no space after the status", "HTTP/1.1 200OK\r\n\r\n");
    malformed("two spaces before the status", "HTTP/1.1  200 OK\r\n\r\n");
    malformed("a version that is no digit", "HTTP/1.x 200 OK\r\n\r\n");
    malformed("a control character in the reason", "HTTP/1.1 200 O\x1bK\r\n\r\n");
    malformed("a field without a colon", "HTTP/1.1 200 OK\r\nContent-Type text/plain\r\n\r\n");
    malformed("a blank before the colon", "HTTP/1.1 200 OK\r\nContent-Length : 5\r\n\r\n");
    malformed("an empty field name", "HTTP/1.1 200 OK\r\n: x\r\n\r\n");
    malformed("a name that is no token", "HTTP/1.1 200 OK\r\nX(y): z\r\n\r\n");
    malformed("a folded field", "HTTP/1.1 200 OK\r\nX: a\r\n b\r\n\r\n");
    // The length is passed because a QByteArray made from the literal alone would end at the first
    // NUL, and the row would test a head that was merely cut off.
    malformed("NUL in a value", QByteArray("HTTP/1.1 200 OK\r\nX: a\0b\r\n\r\n", 28));
    malformed("NUL in a name", QByteArray("HTTP/1.1 200 OK\r\nX\0Y: a\r\n\r\n", 28));
    malformed("a bare carriage return in a value", "HTTP/1.1 200 OK\r\nX: a\rSet-Cookie: b\r\n\r\n");
    malformed("a line ending in two carriage returns", "HTTP/1.1 200 OK\r\nX: a\r\r\n\r\n");
    // Interim heads are skipped but still checked: the good head that follows does not make up for
    // the bad line before it.
    malformed("a malformed field in an interim head", "HTTP/1.1 103 Early Hints\r\nLink\r\n\r\n" + ok);
}

void TestHttpReading::head()
{
    QFETCH(QByteArray, bytes);
    QFETCH(HeadReader::State, state);
    QFETCH(int, status);
    QFETCH(QByteArrayList, fields);
    QFETCH(qsizetype, taken);
    for (const qsizetype piece : PieceSizes) {
        const HeadRead read = readHead(bytes, piece);
        QCOMPARE(read.state, state);
        if (state == HeadReader::State::NotHttp || state == HeadReader::State::Malformed)
            continue;
        QCOMPARE(read.head.status, status);
        QCOMPARE(linesOf(read.head), fields);
        QCOMPARE(read.taken, taken);
    }
}

void TestHttpReading::headCap_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("cap");
    QTest::addColumn<HeadReader::State>("state");

    // A head of exactly `size` bytes, line breaks included.
    const auto headOfSize = [](qsizetype size) {
        // The fixed start is 24 bytes and the closing line breaks are 4, so a size of 100 gets 72
        // bytes of padding. Sizes under 28 cannot be made this way.
        const QByteArray start = "HTTP/1.1 200 OK\r\nX-Pad: ";
        return start + QByteArray(size - start.size() - 4, 'p') + "\r\n\r\n";
    };
    using State = HeadReader::State;
    QTest::newRow("exactly the cap") << headOfSize(100) << qsizetype(100) << State::Complete;
    QTest::newRow("a byte past the cap") << headOfSize(101) << qsizetype(100) << State::TooLarge;
    QTest::newRow("exactly the built-in cap")
        << headOfSize(HeadReader::MaxHeadBytes) << HeadReader::MaxHeadBytes << State::Complete;
    QTest::newRow("a byte past the built-in cap")
        << headOfSize(HeadReader::MaxHeadBytes + 1) << HeadReader::MaxHeadBytes << State::TooLarge;
    // Being another protocol wins over being too large, and none of its bytes may be taken, which
    // leaves them for whoever else wants to read them.
    QTest::newRow("another protocol past the cap, without a line end")
        << QByteArray(1000, 'x') << qsizetype(100) << State::NotHttp;
    QTest::newRow("a field that never ends")
        << "HTTP/1.1 200 OK\r\nX: " + QByteArray(1000, 'a') << qsizetype(100) << State::TooLarge;
    QTest::newRow("fields that never end")
        << "HTTP/1.1 200 OK\r\n" + QByteArray("X: a\r\n").repeated(100) << qsizetype(100) << State::TooLarge;
    // Each interim head is 25 bytes, so the fourth brings the total to exactly 100 and the cap is
    // used up. The cap must therefore run over all heads together; one that started afresh with
    // each head would never stop this.
    QTest::newRow("interim heads that never end, each under the cap")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(100) << qsizetype(100) << State::TooLarge;
}

void TestHttpReading::headCap()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, cap);
    QFETCH(HeadReader::State, state);
    for (const qsizetype piece : PieceSizes) {
        const HeadRead read = readHead(bytes, piece, cap);
        QCOMPARE(read.state, state);
        // A head is read up to its cap, not a byte past it; another protocol is left at once.
        QCOMPARE(read.taken, state == HeadReader::State::NotHttp ? 0 : std::min(cap, bytes.size()));
    }
}

void TestHttpReading::fieldJoinsEveryValue()
{
    // Names match without regard to case but only as a whole, so "Set" finds nothing. Repeated
    // fields are joined in their order with ", " after trimming. A missing field and an empty one
    // both compare equal to QByteArray(), since Qt treats null and empty arrays as equal there.
    const HttpHead head =
        headOf("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX: y\r\nset-cookie:  b=2 \r\nEmpty:\r\n\r\n");
    QCOMPARE(head.field("SET-COOKIE"), QByteArray("a=1, b=2"));
    QCOMPARE(head.field("x"), QByteArray("y"));
    QCOMPARE(head.field("Set"), QByteArray());
    QCOMPARE(head.field("Empty"), QByteArray());
}

void TestHttpReading::body_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<BodyReader::State>("state");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<qsizetype>("left"); // bytes of the wire not taken

    using State = BodyReader::State;
    const QByteArray length5 = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray bare = "HTTP/1.1 200 OK\r\n\r\n";
    const auto row = [](const char* name, const QByteArray& head, const QByteArray& wire, bool closes,
                        State state, const QByteArray& payload, qsizetype left = 0) {
        QTest::newRow(name) << head << wire << closes << state << payload << left;
    };
    row("by its length", length5, "hello", false, State::Complete, "hello");
    row("by its length, what follows left", length5, "helloHTTP/1.1", false, State::Complete, "hello", 8);
    row("a length of 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "x", false, State::Complete, "", 1);
    // Repeats of one and the same number count as one length, across fields and within a list; the
    // malformed rows below show that differing numbers are refused instead of one being picked.
    row("the same length twice, and as a list",
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length: 5, 5\r\n\r\n", "hello", false,
        State::Complete, "hello");
    row("cut before its length", length5, "hel", true, State::Cut, "hel");
    row("not yet all of its length", length5, "hel", false, State::Reading, "hel");
    // With neither a length nor chunks the close is the only end mark, so the same event that cuts
    // the other framings short completes this one.
    row("until the connection closes", bare, "abc", true, State::Complete, "abc");
    row("until it closes, still open", bare, "abc", false, State::Reading, "abc");
    row("204 has none", "HTTP/1.1 204 No Content\r\n\r\n", "abc", true, State::Complete, "", 3);
    // The length of a 304 speaks of a body that is not sent. Waiting for those 10 bytes would
    // swallow the start of whatever comes next on the connection.
    row("304 has none, whatever its length", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", "abc",
        false, State::Complete, "", 3);
    row("101 has none", "HTTP/1.1 101 Switching Protocols\r\n\r\n", "abc", false, State::Complete, "", 3);

    row("chunked", chunked, "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", false, State::Complete, "hello world");
    // The size A is hexadecimal, so ten bytes follow. Extensions, even with a quoted semicolon,
    // and trailers are read over without reaching the payload, and reading stops after the
    // trailers' blank line, leaving the 4 bytes of "next".
    row("chunked, named in capitals, with extensions and trailers",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n",
        "5;name=value\r\nhello\r\nA \t; a=\"b;c\"; d\r\n0123456789\r\n0;last\r\nExpires: never\r\nX: "
        "y\r\n\r\nnext",
        false, State::Complete, "hello0123456789", 4);
    // Chunked framing overrides the length: going by the 3 would deliver "5\r\n" as the payload.
    row("chunked over a length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
        "5\r\nhello\r\n0\r\n\r\n", false, State::Complete, "hello");
    row("chunked with bare line feeds and leading zeros", chunked, "0005\nhello\n000\n\n", false,
        State::Complete, "hello");
    row("chunked, cut in a chunk", chunked, "5\r\nhel", true, State::Cut, "hel");
    // All the data has arrived, yet without the chunk of size 0 nothing tells that it was the
    // last, so the body counts as cut.
    row("chunked, cut before the last chunk", chunked, "5\r\nhello\r\n", true, State::Cut, "hello");
    row("chunked, cut in the trailers", chunked, "0\r\nX: y\r\n", true, State::Cut, "");

    const auto malformed = [&](const char* name, const QByteArray& head, const QByteArray& wire) {
        // `closes` is false, so the fault must be found in the head or the bytes themselves and
        // not at the connection's end. Payload and `left` are fillers that body() does not
        // compare.
        QTest::newRow(name) << head << wire << false << State::Malformed << QByteArray() << qsizetype(-1);
    };
    const auto withLength = [](const QByteArray& value) {
        return "HTTP/1.1 200 OK\r\nContent-Length:" + value + "\r\n\r\n";
    };
    malformed("two different lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
              "hello!");
    malformed("a list of two lengths", withLength("5, 6"), "hello!");
    malformed("a negative length", withLength("-1"), "");
    malformed("a length with a sign", withLength("+5"), "hello");
    malformed("a length that is no number", withLength("5a"), "hello");
    // A length field that is present but empty is an error, and must be told apart from a head
    // with no such field, whose body runs until the close.
    malformed("an empty length", withLength(""), "hello");
    malformed("a length past 64 bits", withLength("99999999999999999999"), "hello");
    malformed("a transfer coding other than chunked",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", "5\r\nhello\r\n0\r\n\r\n");
    malformed("chunked twice",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n",
              "0\r\n\r\n");
    malformed("a chunk size that is no hex", chunked, "xyz\r\nhello\r\n0\r\n\r\n");
    malformed("an empty chunk size", chunked, "\r\nhello\r\n0\r\n\r\n");
    malformed("a chunk size with 0x", chunked, "0x5\r\nhello\r\n0\r\n\r\n");
    malformed("a negative chunk size", chunked, "-5\r\nhello\r\n0\r\n\r\n");
    // This is 2^64 + 5. Arithmetic that wrapped at 64 bits would read it as 5, and "hello" would
    // then pass as a proper chunk.
    malformed("a chunk size past 64 bits", chunked, "10000000000000005\r\nhello\r\n0\r\n\r\n");
    // This size fits in 64 bits, so an overflow check alone would let it through; the reader needs
    // an upper bound of its own.
    malformed("an absurd chunk size", chunked, "fffffffffff\r\nhello\r\n");
    malformed("a chunk longer than its size", chunked, "3\r\nhello\r\n0\r\n\r\n");
    malformed("a control character in an extension", chunked, "5;\x01\r\nhello\r\n0\r\n\r\n");
    malformed("a chunk size line that never ends", chunked, "5;" + QByteArray(20000, 'x'));
    // Each line is short and ends properly, so a limit per line would not help. The trailers must
    // be limited as a whole, somewhere below these 280,000 bytes.
    malformed("trailers that never end", chunked, "0\r\n" + QByteArray("X: yy\r\n").repeated(40000));
}

void TestHttpReading::body()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, wire);
    QFETCH(bool, closes);
    QFETCH(BodyReader::State, state);
    QFETCH(QByteArray, payload);
    QFETCH(qsizetype, left);
    for (const qsizetype piece : PieceSizes) {
        const BodyRead read = readBody(headOf(head), wire, closes, piece);
        QCOMPARE(read.state, state);
        if (state == BodyReader::State::Malformed)
            continue;
        QCOMPARE(read.payload, payload);
        QCOMPARE(read.taken, wire.size() - left);
    }
}

void TestHttpReading::roundTrip_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray text = sampleText();
    QTest::newRow("gzip") << QByteArray("gzip") << gzipped(text);
    QTest::newRow("x-gzip, in capitals") << QByteArray("X-GZip") << gzipped(text);
    QTest::newRow("gzip, bytes after its end ignored") << QByteArray("gzip") << gzipped(text) + "trailing";
    QTest::newRow("deflate, zlib-wrapped") << QByteArray("deflate") << zlibCompressed(text, MAX_WBITS);
    // Servers send both forms under the name "deflate", so the decoder must tell them apart by
    // their first bytes, even when those arrive one at a time.
    QTest::newRow("deflate, raw") << QByteArray("deflate") << zlibCompressed(text, -MAX_WBITS);
    QTest::newRow("br") << QByteArray("br") << brotliCompressed(text);
    QTest::newRow("zstd") << QByteArray("zstd") << zstdCompressed(text);
    // The end of one frame is not the end of the body: the decoder has to go on with the next.
    // Splitting at byte 1000 may fall inside a character, which does not matter to the codec.
    QTest::newRow("zstd in two frames")
        << QByteArray("zstd") << zstdCompressed(text.first(1000)) + zstdCompressed(text.sliced(1000));
    QTest::newRow("identity") << QByteArray("identity") << text;
    QTest::newRow("none") << QByteArray() << text;
    // The header lists codings in the order they were applied, so the gzip is innermost and br has
    // to be undone first.
    QTest::newRow("gzip, then br: undone last to first")
        << QByteArray("gzip, br") << brotliCompressed(gzipped(text));
    // Three codings still pass while unknownEncoding() refuses four; the identity and the empty
    // entries here do not count towards that limit.
    QTest::newRow("three codings, identity and blanks among them")
        << QByteArray(" deflate,identity , ,zstd,gzip ")
        << gzipped(zstdCompressed(zlibCompressed(text, MAX_WBITS)));
}

void TestHttpReading::roundTrip()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, bytes);
    const QByteArray text = sampleText();
    for (const qsizetype piece : PieceSizes) {
        // The cap equals the text's size, so each coding also has to accept an output that fills
        // it to the last byte.
        const Decoded done = decoded(encoding, bytes, text.size(), piece);
        QCOMPARE(done.result, ContentDecoder::Result::Ok);
        QCOMPARE(done.out, text);
    }
}

void TestHttpReading::cap_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray text = sampleText();
    QTest::newRow("identity") << QByteArray("identity") << text;
    QTest::newRow("gzip") << QByteArray("gzip") << gzipped(text);
    QTest::newRow("br") << QByteArray("br") << brotliCompressed(text);
    QTest::newRow("zstd") << QByteArray("zstd") << zstdCompressed(text);
}

// The cap is on what comes out: all of it fits exactly, a byte less is too large.
void TestHttpReading::cap()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, bytes);
    const qint64 size = sampleText().size();
    for (const qsizetype piece : PieceSizes) {
        QCOMPARE(decoded(encoding, bytes, size, piece).result, ContentDecoder::Result::Ok);
        const Decoded over = decoded(encoding, bytes, size - 1, piece);
        QCOMPARE(over.result, ContentDecoder::Result::TooLarge);
        QVERIFY(over.out.size() < size);
    }
}

void TestHttpReading::bomb_data()
{
    QTest::addColumn<CompressedZeros::Encoding>("encoding");
    QTest::newRow("gzip") << CompressedZeros::Encoding::Gzip;
    QTest::newRow("deflate") << CompressedZeros::Encoding::Deflate;
    QTest::newRow("br") << CompressedZeros::Encoding::Brotli;
    QTest::newRow("zstd") << CompressedZeros::Encoding::Zstd;
}

// 4 GiB of zeros, made only as far as it is read: too large once the cap is passed, not after.
void TestHttpReading::bomb()
{
    QFETCH(CompressedZeros::Encoding, encoding);
    constexpr qint64 Cap = 8 * 1024 * 1024;
    // The count is widened to 64 bits before the shift, as 4 << 30 does not fit a 32-bit int.
    CompressedZeros bomb(encoding, qint64(4) << 30);
    std::optional<ContentDecoder> decoder =
        ContentDecoder::forEncoding(CompressedZeros::contentEncoding(encoding), Cap);
    QVERIFY(decoder);
    QByteArray out;
    ContentDecoder::Result result = ContentDecoder::Result::Ok;
    qint64 fed = 0;
    while (result == ContentDecoder::Result::Ok && !bomb.done()) {
        const QByteArray piece = bomb.next();
        fed += piece.size();
        result = decoder->decode(piece, out);
        QVERIFY(out.size() <= Cap);
    }
    QCOMPARE(result, ContentDecoder::Result::TooLarge);
    // The two bounds work together: output above 7 MiB shows that the decoder did not give up
    // early, and input below 1 MiB that it did not read on. Deflate shrinks zeros by about 1030 to
    // 1 at best, so 8 MiB of output needs only some 8 KB of input.
    QVERIFY2(out.size() > Cap - 1024 * 1024, "stopped only near the cap");
    QVERIFY2(fed < 1024 * 1024, "stopped a small part into the bomb");
    // Whatever comes later, it stays too large and gives nothing more.
    const qsizetype before = out.size();
    QCOMPARE(decoder->decode(bomb.next(), out), ContentDecoder::Result::TooLarge);
    QCOMPARE(decoder->finish(out), ContentDecoder::Result::TooLarge);
    QCOMPARE(out.size(), before);
}

void TestHttpReading::broken_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("atOnce"); // failed on its bytes, before the body ends

    const QByteArray text = sampleText();
    // Flips each seventh byte of the middle third and leaves both ends whole, so the header is
    // accepted and the damage is met inside the data. In 300 bytes that is 15 of them, from 100 to
    // 198.
    const auto corrupt = [](QByteArray bytes) {
        for (qsizetype at = bytes.size() / 3; at < bytes.size() * 2 / 3; at += 7)
            bytes[at] = static_cast<char>(~bytes[at]);
        return bytes;
    };
    const QList<std::pair<QByteArray, QByteArray>> streams{{"gzip", gzipped(text)},
                                                           {"deflate", zlibCompressed(text, MAX_WBITS)},
                                                           {"br", brotliCompressed(text)},
                                                           {"zstd", zstdCompressed(text)}};
    for (const auto& [encoding, bytes] : streams) {
        QTest::addRow("%s, corrupt", encoding.constData()) << encoding << corrupt(bytes) << true;
        // With only the last byte gone there is nothing wrong in what did arrive, so decode() says
        // Ok and finish() must notice the missing end.
        QTest::addRow("%s, cut short", encoding.constData()) << encoding << bytes.chopped(1) << false;
        QTest::addRow("%s, cut in half", encoding.constData())
            << encoding << bytes.first(bytes.size() / 2) << false;
        QTest::addRow("%s, empty", encoding.constData()) << encoding << QByteArray() << false;
        QTest::addRow("%s, plain text", encoding.constData()) << encoding << text << true;
    }
    QByteArray wrongCheck = gzipped(text);
    // A gzip stream ends in 8 bytes, a CRC-32 and then the length, so this flips the first byte of
    // the CRC. All the text decodes properly and only the check can fail.
    wrongCheck[wrongCheck.size() - 8] = static_cast<char>(~wrongCheck[wrongCheck.size() - 8]);
    QTest::newRow("gzip, its check sum wrong") << QByteArray("gzip") << wrongCheck << true;
    // One byte is too few to tell a zlib header from raw deflate, and "x" is how a common zlib
    // header begins, so the decoder can only wait and fail at the end.
    QTest::newRow("deflate, one byte") << QByteArray("deflate") << QByteArray("x") << false;
    // The frame itself is valid; it is refused for the 16 MiB of memory its window would need.
    QTest::newRow("zstd, a window past 8 MiB") << QByteArray("zstd") << zstdWithWideWindow(text) << true;
    // The br layer is complete and ends well, so the fault is visible only in the gzip layer
    // within. finish() has to ask each layer, not just the one that reads the wire.
    QTest::newRow("gzip inside br, the gzip cut")
        << QByteArray("gzip, br") << brotliCompressed(gzipped(text).chopped(4)) << false;
}

void TestHttpReading::broken()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, atOnce);
    for (const qsizetype piece : PieceSizes)
        QCOMPARE(decoded(encoding, bytes, 64 * 1024 * 1024, piece).result, ContentDecoder::Result::Failed);
    // A second decoder takes the body in one piece to show when the failure appears, which
    // decoded() hides. finish() must report Failed in both cases, so a failure in decode() has to
    // last. The cap is far above the sample's size, to keep these rows about damage and not about
    // size.
    std::optional<ContentDecoder> decoder = ContentDecoder::forEncoding(encoding, 64 * 1024 * 1024);
    QByteArray out;
    const ContentDecoder::Result result = decoder->decode(bytes, out);
    QCOMPARE(result, atOnce ? ContentDecoder::Result::Failed : ContentDecoder::Result::Ok);
    QCOMPARE(decoder->finish(out), ContentDecoder::Result::Failed);
}

void TestHttpReading::unknownEncoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("compress") << QByteArray("compress");
    QTest::newRow("a known one, then one it does not know") << QByteArray("gzip, bzip2");
    QTest::newRow("a name with a parameter") << QByteArray("gzip;q=1");
    QTest::newRow("four codings, more than a server sends") << QByteArray("gzip, br, zstd, deflate");
}

void TestHttpReading::unknownEncoding()
{
    QFETCH(QByteArray, encoding);
    // Refusal comes when the decoder is made, before any body byte: forEncoding returns an empty
    // optional, even if only one name in the list is unknown.
    QVERIFY(!ContentDecoder::forEncoding(encoding, 1024));
}

QTEST_APPLESS_MAIN(TestHttpReading)
#include "tst_http_reading.moc"
