/*
 * Checks the gradient painter and the colour replacement by drawing on images in memory and
 * reading the pixels back. Colours are written as 0x00BBGGRR, red in the lowest byte, and go
 * through toQRgb before they are set in or compared with a QImage. The gradient tests move from
 * the encoding of single channels to whole painted areas; the replacement tests then work on
 * picture boxes. Each test builds its own objects, so the tests share no state and can run in any
 * order.
 */
#include "drawing/ModXPButton.h"
#include "drawing/clsGradient.h"
#include "platform/gdi/Pixels.h"
#include "platform/surface/PictureBox.h"
#include "tests/support/Pixels.h"

#include <QtTest>

#include <stdexcept>

using pixels::canvas;
using platform::Colour;

namespace {

constexpr Colour Black = 0x00000000;
// Red AC, green A8 and blue 99, as the lowest byte is red.
constexpr Colour Grey = 0x0099A8AC;

// An image of one colour, given as the platform's colours are.
QImage filled(int width, int height, Colour colour)
{
    return pixels::filled(width, height, platform::toQRgb(colour));
}

// Counts exact matches over the whole image, so a result equal to width times height means that no
// pixel has another colour.
int pixelsOf(const platform::Surface& surface, Colour colour)
{
    return pixels::count(surface.image(), surface.image().rect(), platform::toQRgb(colour));
}

} // namespace

class TestDrawing : public QObject {
    Q_OBJECT

private slots:
    void channelEncoding_data();
    void channelEncoding();
    void toSignedWord_data();
    void toSignedWord();
    void toSignedWordOverflows();
    void freshInstancePaintsNothing();
    void defineRectStoresAsGiven();
    void equalColoursGiveAFlatFill();
    void gradientRunsAlongItsDirection_data();
    void gradientRunsAlongItsDirection();
    void otherDirectionsPaintNothing_data();
    void otherDirectionsPaintNothing();

    void replaceColorReachesEveryPixel();
    void replaceColorMatchesAllBits();
    void replaceColorWithOldEqualToNew();
    void replaceColorOnAnEmptyBox();
    void replaceColorNeverChangesAnotherBoxsPicture();
};

// Each channel byte becomes the high byte of a 16-bit word, with a low byte of zero: red 0x56
// turns into 0x5600, and full white gives 0xFF00 rather than 0xFFFF.
void TestDrawing::channelEncoding_data()
{
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<quint16>("red");
    QTest::addColumn<quint16>("green");
    QTest::addColumn<quint16>("blue");
    QTest::newRow("white") << Colour(0x00FFFFFF) << quint16(0xFF00) << quint16(0xFF00) << quint16(0xFF00);
    QTest::newRow("mid grey") << Colour(0x00808080) << quint16(0x8000) << quint16(0x8000) << quint16(0x8000);
    QTest::newRow("black") << Colour(0) << quint16(0) << quint16(0) << quint16(0);
    // Three different bytes, so swapping two channels would show; the grey rows could not reveal
    // that.
    QTest::newRow("channels apart") << Colour(0x00123456) << quint16(0x5600) << quint16(0x3400)
                                    << quint16(0x1200);
    QTest::newRow("high byte ignored") << Colour(0xFF0000FF) << quint16(0xFF00) << quint16(0) << quint16(0);
}

void TestDrawing::channelEncoding()
{
    QFETCH(Colour, colour);
    QFETCH(quint16, red);
    QFETCH(quint16, green);
    QFETCH(quint16, blue);
    // The negative y shows that coordinates pass through with their sign.
    const platform::TRIVERTEX vertex = clsGradient::vertex(3, -4, colour);
    QCOMPARE(vertex.x, 3);
    QCOMPARE(vertex.y, -4);
    QCOMPARE(vertex.Red, red);
    QCOMPARE(vertex.Green, green);
    QCOMPARE(vertex.Blue, blue);
    QCOMPARE(vertex.Alpha, quint16(0));
}

// Values up to 32767 stay as they are, and larger ones drop by 65536 to fit a signed 16-bit word:
// 128 * 256 = 32768 becomes -32768, and 255 * 256 = 65280 becomes -256.
void TestDrawing::toSignedWord_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("channel 127") << 127 * 256 << 32512;
    QTest::newRow("32767") << 32767 << 32767;
    QTest::newRow("channel 128") << 128 * 256 << -32768;
    QTest::newRow("channel 255") << 255 * 256 << -256;
    // The largest value accepted: 98303 - 65536 = 32767, the top of the signed range.
    QTest::newRow("98303") << 98303 << 32767;
    QTest::newRow("-32768") << -32768 << -32768;
}

void TestDrawing::toSignedWord()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    // The cast gives both sides of QCOMPARE the same type, which the macro requires.
    QCOMPARE(int(clsGradient::ToSignedWord(value)), expected);
}

// One step beyond each end of the accepted range, -32768 to 98303: 98304 - 65536 = 32768 no longer
// fits, and -32769 is already too low. Both throw instead of wrapping.
void TestDrawing::toSignedWordOverflows()
{
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, clsGradient::ToSignedWord(98304));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, clsGradient::ToSignedWord(-32769));
}

void TestDrawing::freshInstancePaintsNothing()
{
    const clsGradient gradient;
    QCOMPARE(gradient.Bounds().left, 0);
    QCOMPARE(gradient.Bounds().top, 0);
    QCOMPARE(gradient.Bounds().right, 0);
    QCOMPARE(gradient.Bounds().bottom, 0);
    platform::DeviceContext dc = canvas(4, 4, Black);
    // White on a black canvas, so even one painted pixel would break the comparison. Without
    // DefineRect the bounds are all zero and cover nothing.
    gradient.DrawGradient(&dc, 1, 0x00FFFFFF, 0x00FFFFFF);
    QCOMPARE(dc.image, filled(4, 4, Black));
}

// The right edge lies left of the left edge, and the bottom above the top. The rectangle is kept
// as it is, with no swapping of edges.
void TestDrawing::defineRectStoresAsGiven()
{
    clsGradient gradient;
    gradient.DefineRect(10, 10, 5, 5);
    QCOMPARE(gradient.Bounds().left, 10);
    QCOMPARE(gradient.Bounds().top, 10);
    QCOMPARE(gradient.Bounds().right, 5);
    QCOMPARE(gradient.Bounds().bottom, 5);
}

void TestDrawing::equalColoursGiveAFlatFill()
{
    clsGradient gradient;
    gradient.DefineRect(0, 0, 129, 57);
    // The canvas is exactly as large as the rectangle and starts black, so a last column or row
    // left unpainted would show. The right and bottom edges are exclusive: the last pixel is at
    // 128, 56.
    platform::DeviceContext dc = canvas(129, 57, Black);
    gradient.DrawGradient(&dc, 1, 0x00EAF4F5, 0x00EAF4F5);
    QCOMPARE(dc.image, filled(129, 57, 0x00EAF4F5));

    // The high byte of either colour changes nothing: pure red all over.
    gradient.DrawGradient(&dc, 1, 0xFF0000FF, 0x000000FF);
    QCOMPARE(dc.image, filled(129, 57, 0x000000FF));
}

void TestDrawing::gradientRunsAlongItsDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("horizontal") << 0;
    QTest::newRow("vertical") << 1;
}

// The start colour on the first line, then one colour per line, each nearer the end colour.
void TestDrawing::gradientRunsAlongItsDirection()
{
    QFETCH(int, direction);
    clsGradient gradient;
    gradient.DefineRect(0, 0, 40, 30);
    platform::DeviceContext dc = canvas(40, 30, Black);
    // Green runs from FC down to F0, only 12 steps over 30 or 40 lines, so neighbouring lines
    // often share a value. That is why the check below allows equal greens and only forbids a
    // rise.
    gradient.DrawGradient(&dc, direction, 0x00FBFCFC, 0x00EAF0F0);

    const bool vertical = direction == 1;
    const int lines = vertical ? 30 : 40;
    const int across = vertical ? 40 : 30;
    // Turns a line and a position along it into x and y, so the same checks serve both directions:
    // lines are rows when vertical and columns when horizontal.
    const auto at = [&](int line, int position) {
        return vertical ? platform::GetPixel(&dc, position, line) : platform::GetPixel(&dc, line, position);
    };
    QCOMPARE(at(0, 0), Colour(0x00FBFCFC));
    for (int line = 0; line < lines; ++line) {
        // All pixels across one line must match its first one; the colour changes only from line
        // to line.
        for (int position = 1; position < across; ++position)
            QCOMPARE(at(line, position), at(line, 0));
        if (line > 0)
            QVERIFY(platform::GetGValue(at(line, 0)) <= platform::GetGValue(at(line - 1, 0)));
    }
    // The last line must have left the start colour without passing the end colour, but it need
    // not reach it: greens from F0 to FB are accepted.
    QVERIFY(platform::GetGValue(at(lines - 1, 0)) < 0xFC);
    QVERIFY(platform::GetGValue(at(lines - 1, 0)) >= 0xF0);
}

// Only 0 and 1 name a direction. The values tried here are the nearest ones on either side.
void TestDrawing::otherDirectionsPaintNothing_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("2") << 2;
    QTest::newRow("-1") << -1;
}

void TestDrawing::otherDirectionsPaintNothing()
{
    QFETCH(int, direction);
    clsGradient gradient;
    gradient.DefineRect(0, 0, 8, 8);
    platform::DeviceContext dc = canvas(8, 8, Black);
    gradient.DrawGradient(&dc, direction, 0x00FFFFFF, 0x00FFFFFF);
    QCOMPARE(dc.image, filled(8, 8, Black));
}

void TestDrawing::replaceColorReachesEveryPixel()
{
    platform::PictureBox box;
    box.setPicture(platform::Picture(filled(16, 16, Black)));
    // Starts in twips to show that the call switches the box to pixels and leaves it so; a caller
    // that needs another scale has to set it again afterwards.
    box.setScaleMode(platform::Surface::Scale::Twips);
    ReplaceColor(box, Black, Grey);
    // 16 * 16 pixels, the whole picture.
    QCOMPARE(pixelsOf(box, Grey), 256);
    QCOMPARE(box.ScaleMode(), platform::Surface::Scale::Pixels);
}

void TestDrawing::replaceColorMatchesAllBits()
{
    // Six pixels, two of them one bit away from black, in red and in blue. These must survive,
    // which leaves 6 - 2 = 4 to turn grey.
    QImage image = filled(3, 2, Black);
    image.setPixel(0, 0, platform::toQRgb(0x00000001));
    image.setPixel(2, 1, platform::toQRgb(0x00010000));
    platform::PictureBox box;
    box.setPicture(platform::Picture(image));
    ReplaceColor(box, Black, Grey);
    QCOMPARE(box.Point(0, 0), Colour(0x00000001));
    QCOMPARE(box.Point(2, 1), Colour(0x00010000));
    QCOMPARE(pixelsOf(box, Grey), 4);

    // A high byte makes a colour no pixel has.
    platform::PictureBox other;
    other.setPicture(platform::Picture(filled(2, 2, Black)));
    // Unlike the gradient, which ignores the high byte, the replacement compares it too: pixels
    // read back with a high byte of zero, so nothing matches and all four stay black.
    ReplaceColor(other, 0xFF000000, Grey);
    QCOMPARE(pixelsOf(other, Black), 4);
}

// Replacing a colour by itself must leave the picture as it was, both the one grey pixel and the
// black ones around it.
void TestDrawing::replaceColorWithOldEqualToNew()
{
    QImage image = filled(5, 5, Black);
    image.setPixel(2, 3, platform::toQRgb(Grey));
    platform::PictureBox box;
    box.setPicture(platform::Picture(image));
    ReplaceColor(box, Grey, Grey);
    QCOMPARE(box.image(), image);
}

// With no picture set there are no pixels to visit. The call creates no image but still switches
// the scale to pixels.
void TestDrawing::replaceColorOnAnEmptyBox()
{
    platform::PictureBox box;
    box.setScaleMode(platform::Surface::Scale::Twips);
    ReplaceColor(box, Black, Grey);
    QVERIFY(box.image().isNull());
    QCOMPARE(box.ScaleMode(), platform::Surface::Scale::Pixels);
}

void TestDrawing::replaceColorNeverChangesAnotherBoxsPicture()
{
    const platform::Picture mask(filled(16, 16, Black));
    platform::PictureBox imgMask;
    imgMask.setPicture(mask);
    platform::PictureBox imgDis;
    // Both boxes now hold the same picture, and QImage shares its pixel data between copies until
    // one is written to. The replacement therefore has to work on pixels of its own, or the first
    // box and the mask would turn grey as well.
    imgDis.setPicture(imgMask.Picture());
    ReplaceColor(imgDis, Black, Grey);
    QCOMPARE(pixelsOf(imgDis, Grey), 256);
    QCOMPARE(pixelsOf(imgMask, Black), 256);
    QCOMPARE(mask.image(), filled(16, 16, Black));
}

// Runs without a GUI application: QImage needs none, so the test works without a display.
QTEST_GUILESS_MAIN(TestDrawing)
#include "tst_drawing.moc"
