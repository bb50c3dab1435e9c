// The command line's reading of a reply from a peer: the input after its first byte is what the
// connection brings, read for a head, then its body's framing undone, its content coding undone and
// its text decoded. The input is also undone as a stream of one of the codings outright, so that
// the decoders see bytes that need no head first. The first byte picks that coding and the size of
// the pieces the bytes come in; each reading is done whole and in those pieces, which must agree.

#include "fuzz/Require.h"
#include "platform/http/BodyReader.h"
#include "platform/http/ContentDecoder.h"
#include "platform/http/HttpHead.h"
#include "platform/web/BodyText.h"
#include "tests/support/Pieces.h"

#include <QList>
#include <QStringConverter>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

using fuzz::require;
using platform::http::BodyReader;
using platform::http::ContentDecoder;
using platform::http::HeadReader;
using platform::http::HttpHead;
using support::piecesOf;

namespace {

// Small enough that inputs reach it.
constexpr qsizetype HeadCap = 1024;
// The cap handed to each decoder here. No piece may take the output past it, and an identity body
// decodes exactly up to it: 262144 bytes are Ok, 262145 are not.
constexpr qint64 DecodedCap = 256 * 1024;

// The upper four bits of the input's first byte index this list, modulo 8, so 0x60 and 0xE0 both
// pick "gzip, br". Reordering the entries changes which coding a saved input exercises.
const std::array<QByteArrayView, 8> Codings{"gzip",     "deflate", "br",       "zstd",
                                            "identity", "",        "gzip, br", "deflate, zstd"};
// Indexed by the first byte modulo 5. Only the first entry names no charset, so it is the one for
// which a reading is required; the quoted, capitalised one still counts as naming a charset,
// because checkText lowercases before it searches.
const std::array<QByteArrayView, 5> ContentTypes{
    "text/plain", "application/json; charset=utf-8", "text/plain; charset=utf-16le",
    "text/plain;Charset=\"UTF-32BE\"", "text/html; charset=iso-8859-1"};

struct HeadRead {
    HeadReader::State state;
    HttpHead head;
    // Bytes consumed from the start of the reply. After a complete head this is the offset at
    // which the body begins.
    qsizetype taken = 0;
};

HeadRead readHead(QByteArrayView reply, qsizetype piece)
{
    HeadReader reader(HeadCap);
    qsizetype taken = 0;
    for (const QByteArrayView part : piecesOf(reply, piece)) {
        // Noted before the call, since take() may change the state and the checks below compare
        // both sides of it.
        const bool wasPartial = reader.state() == HeadReader::State::Partial;
        const qsizetype took = reader.take(part);
        require(took >= 0 && took <= part.size(), "a head reader takes no more than it is given");
        require(wasPartial || took == 0, "a head reader takes nothing once it is done");
        require(wasPartial || reader.state() != HeadReader::State::Partial,
                "a head reader never starts again");
        // The loop never offers a piece's remainder again, so bytes left over by a reader still in
        // the middle of a head would be lost.
        require(reader.state() != HeadReader::State::Partial || took == part.size(),
                "a head reader still reading takes all it is given");
        // Once the head is complete each later piece adds 0, so the sum stays at the head's end
        // although the loop runs on through the body.
        taken += took;
    }
    require(taken <= HeadCap, "a head reader takes no more than its cap");
    return {reader.state(), reader.head(), taken};
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

void checkHead(const HttpHead& head, QByteArrayView bytes)
{
    require(head.status >= 100 && head.status <= 999, "a status has three digits");
    // 100 or 103 must not surface as the final head, but 101 may.
    require(head.status / 100 != 1 || head.status == 101, "interim heads are skipped");
    require(bytes.endsWith("\n\n") || bytes.endsWith("\n\r\n"), "a head ends at its blank line");
    for (const auto& [name, value] : head.fields) {
        require(!name.isEmpty() && !name.contains(':'), "a field has a name");
        for (const QByteArray& text : {name, value})
            require(!text.contains('\r') && !text.contains('\n') && !text.contains('\0'),
                    "no field holds a line break or NUL");
        // The emptiness test has to come first, as front() and back() need at least one byte.
        require(value.isEmpty() || (!isBlank(value.front()) && !isBlank(value.back())),
                "a field's value is trimmed");
    }
}

struct BodyRead {
    BodyReader::State state;
    QByteArray payload;
};

// Feeds the bytes after the head to a reader set up from that head, then reports the connection
// closed. The payload gathers across pieces, so growth is measured against its size before each
// call.
BodyRead readBody(const HttpHead& head, QByteArrayView wire, qsizetype piece)
{
    BodyReader reader = BodyReader::forHead(head);
    QByteArray payload;
    qsizetype taken = 0;
    for (const QByteArrayView part : piecesOf(wire, piece)) {
        const bool wasReading = reader.state() == BodyReader::State::Reading;
        const qsizetype before = payload.size();
        const qsizetype took = reader.take(part, payload);
        require(took >= 0 && took <= part.size(), "a body reader takes no more than it is given");
        require(payload.size() - before <= took, "a body reader gives no more than it takes");
        require(wasReading || (took == 0 && reader.state() != BodyReader::State::Reading),
                "a body reader takes nothing once it is done, and never starts again");
        taken += took;
    }
    // Kept from before closed(), which has to settle a body still being read but must leave one
    // that already ended as it was.
    const BodyReader::State open = reader.state();
    reader.closed();
    require(reader.state() != BodyReader::State::Reading, "a closed connection ends the body");
    require(open == BodyReader::State::Reading || reader.state() == open, "a body's end stays");
    require(taken <= wire.size(), "a body is made of what came");
    return {reader.state(), payload};
}

struct Decoded {
    ContentDecoder::Result result;
    QByteArray out;
};

// Takes the decoder by value because decoding uses up its state: one decoder serves one stream.
Decoded decoded(ContentDecoder decoder, QByteArrayView bytes, qsizetype piece)
{
    Decoded done{ContentDecoder::Result::Ok, {}};
    for (const QByteArrayView part : piecesOf(bytes, piece)) {
        const qsizetype before = done.out.size();
        const ContentDecoder::Result result = decoder.decode(part, done.out);
        // Here done.result still holds the previous piece's result, so the assignment must stay
        // below this check.
        require(done.result == ContentDecoder::Result::Ok ||
                    (result == done.result && done.out.size() == before),
                "a decoder that failed or is too large stays so and gives nothing more");
        done.result = result;
        require(done.out.size() <= DecodedCap, "a decoder gives no more than its cap");
    }
    // Finishing may still turn Ok into another result, but must repeat any result that was not Ok.
    const ContentDecoder::Result finished = decoder.finish(done.out);
    require(done.result == ContentDecoder::Result::Ok || finished == done.result,
            "finishing keeps a decoder's end");
    done.result = finished;
    return done;
}

void checkDecoding(QByteArrayView coding, QByteArrayView bytes, qsizetype piece)
{
    std::optional<ContentDecoder> whole = ContentDecoder::forEncoding(coding, DecodedCap);
    std::optional<ContentDecoder> inPieces = ContentDecoder::forEncoding(coding, DecodedCap);
    // The coding can come straight from a reply's Content-Encoding, so one that yields no decoder
    // is simply not checked.
    if (!whole)
        return;
    // A piece size one above the length brings everything at once, and stays above zero when there
    // are no bytes.
    const Decoded a = decoded(std::move(*whole), bytes, bytes.size() + 1);
    const Decoded b = decoded(std::move(*inPieces), bytes, piece);
    // Where a stream fails may decide whether its output passed the cap first; a whole stream
    // within it reads alike however it came.
    require((a.result == ContentDecoder::Result::Ok) == (b.result == ContentDecoder::Result::Ok),
            "a stream decodes whole or in pieces alike");
    require(a.result != ContentDecoder::Result::Ok || a.out == b.out,
            "a stream gives the same bytes in pieces");
    // The comparison is exact, so a name such as "Identity" gets only the general checks above.
    const bool identity = coding.trimmed().isEmpty() || coding == "identity";
    require(!identity || (a.result == ContentDecoder::Result::Ok) == (bytes.size() <= DecodedCap),
            "identity is too large exactly past the cap");
    require(!identity || a.result != ContentDecoder::Result::Ok || a.out == bytes,
            "identity gives its bytes");
}

void checkText(const QByteArray& body, const QByteArray& contentType)
{
    const std::optional<QString> text = platform::bodyText(body, contentType);
    require(text || contentType.toLower().contains("charset="), "a body without a charset is read");
    // A body that opens with a byte order mark, such as EF BB BF, is left out: the mark selects an
    // encoding, so the text need not turn back into the same bytes.
    const bool plainUtf8 = !QStringConverter::encodingForData(body) && QByteArrayView(body).isValidUtf8();
    if (text && plainUtf8 && !contentType.toLower().contains("charset="))
        require(text->toUtf8() == body, "UTF-8 without a charset reads as it is");
}

void checkReply(QByteArrayView reply, qsizetype piece)
{
    const HeadRead whole = readHead(reply, reply.size() + 1);
    const HeadRead inPieces = readHead(reply, piece);
    // What a reader took by the time it failed depends on where it saw the fault; nothing is read
    // after a failure.
    const bool reading =
        whole.state == HeadReader::State::Complete || whole.state == HeadReader::State::Partial;
    // After a failure only the states are compared, not the counts.
    require(whole.state == inPieces.state && (!reading || whole.taken == inPieces.taken),
            "a head reads whole or in pieces alike");
    if (whole.state != HeadReader::State::Complete)
        return;
    require(whole.head.status == inPieces.head.status && whole.head.fields == inPieces.head.fields,
            "a head gives the same fields in pieces");
    checkHead(whole.head, reply.first(whole.taken));

    // Starts right after the head's blank line, so the body readers never see head bytes.
    const QByteArrayView wire = reply.sliced(whole.taken);
    const BodyRead body = readBody(whole.head, wire, wire.size() + 1);
    const BodyRead bodyInPieces = readBody(whole.head, wire, piece);
    require(body.state == bodyInPieces.state && body.payload == bodyInPieces.payload,
            "a body reads whole or in pieces alike");
    // A body cut short or malformed has only its agreement between the two readings checked.
    if (body.state != BodyReader::State::Complete)
        return;
    checkDecoding(whole.head.field("Content-Encoding"), body.payload, piece);
    checkText(body.payload, whole.head.field("Content-Type"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without this, data[0] would be read out of bounds and size - 1 would wrap round.
    if (size == 0)
        return 0;
    // Pieces run from 1 to 16 bytes. A first byte of 37 gives 1 + 5 = 6 bytes a piece, coding 37 /
    // 16 = 2, "br", and content type 37 % 5 = 2, the UTF-16LE one.
    const qsizetype piece = 1 + data[0] % 16;
    const QByteArrayView coding = Codings[data[0] / 16 % Codings.size()];
    const QByteArrayView reply(data + 1, static_cast<qsizetype>(size - 1));
    checkReply(reply, piece);
    checkDecoding(coding, reply, piece);
    checkText(reply.toByteArray(), ContentTypes[data[0] % ContentTypes.size()].toByteArray());
    return 0;
}
