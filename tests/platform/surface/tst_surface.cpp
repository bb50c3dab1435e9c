/*
 * Draws on small surfaces and reads the pixels back to fix the rules for scales, colours, text and
 * pictures. Coordinates are given in pixels or in twips, 15 to the pixel, and the tests compare
 * both scales on the same surface. Colours passed to a surface hold red in the low byte, while the
 * images they are compared with hold it in the third, so one colour appears here in two spellings.
 * The picture tests then check that a box draws on pixels of its own and leaves the shared picture
 * as it was.
 */
#include "platform/gdi/Pixels.h"
#include "platform/surface/Picture.h"
#include "platform/surface/PictureBox.h"
#include "platform/surface/Surface.h"
#include "tests/support/Pixels.h"

#include <QtTest>

using namespace platform;
using pixels::filled;
using pixels::inkBounds;

namespace {

// White and black read the same in either byte order, so these two also match their image values
// once the alpha byte is set aside.
constexpr Colour White = 0x00FFFFFF;
constexpr Colour Black = 0x00000000;

} // namespace

class TestSurface : public QObject {
    Q_OBJECT

private slots:
    void scaleInPixelsAndTwips();
    void pixelsInEitherScale();
    void clsFillsAndResetsThePrintPosition();
    void lineUsesItsOwnColourAndLeavesOutTheEnd();
    void textMeasuresInTheScale();
    void printIsTransparentAtThePrintPosition();
    void pictureIsSharedAndImmutable();
    void pictureBoxSizesToItsPicture();
    void pictureBoxWritesNeverReachThePicture();
};

void TestSurface::scaleInPixelsAndTwips()
{
    Surface surface;
    // A surface that was never resized has no width, and asking for it is allowed.
    QCOMPARE(surface.ScaleWidth(), 0.0);
    surface.resize(81, 33);
    QCOMPARE(surface.ScaleMode(), Surface::Scale::Pixels);
    QCOMPARE(surface.ScaleWidth(), 81.0);
    QCOMPARE(surface.ScaleHeight(), 33.0);
    surface.setScaleMode(Surface::Scale::Twips);
    // 81 pixels x 15 = 1215 twips, and below 33 x 15 = 495. Changing the scale changes the unit
    // only, not the size in pixels.
    QCOMPARE(surface.ScaleWidth(), 1215.0);
    QCOMPARE(surface.ScaleHeight(), 495.0);
}

void TestSurface::pixelsInEitherScale()
{
    Surface surface;
    surface.resize(20, 10);
    surface.PSet(3, 4, 0x00112233);
    QCOMPARE(surface.Point(3, 4), Colour(0x00112233));
    // The device context handle shows the same pixel that PSet wrote, so drawing by either way
    // meets on one set of pixels.
    QCOMPARE(GetPixel(surface.hDC(), 3, 4), Colour(0x00112233));
    // Columns run from 0 to 19, so 20 is the first one outside. Reading there gives CLR_INVALID
    // and not the background.
    QCOMPARE(surface.Point(20, 0), CLR_INVALID);
    QCOMPARE(surface.Point(-1, 0), CLR_INVALID);

    surface.setScaleMode(Surface::Scale::Twips);
    // 45 / 15 = 3 and 60 / 15 = 4, the pixel set above in the other scale.
    QCOMPARE(surface.Point(45, 60), Colour(0x00112233));
    // Halves round to the even neighbour: 9.5 goes up to row 10, past the last row 9, while 8.5
    // goes down to row 8. Plain rounding up would put the second point in row 9.
    surface.PSet(150, 142.5, 0x00445566); // 10, 9.5 -> (10, 10): outside
    surface.PSet(150, 127.5, 0x00445566); // 10, 8.5 -> (10, 8)
    QCOMPARE(surface.Point(150, 120), Colour(0x00445566));
}

void TestSurface::clsFillsAndResetsThePrintPosition()
{
    Surface surface;
    surface.setBackColor(0x00C0FFEE);
    surface.resize(4, 3);
    // The last pixel of the 4 x 3 surface: resizing fills all of it with the back colour, without
    // a call to Cls.
    QCOMPARE(surface.Point(3, 2), Colour(0x00C0FFEE));
    surface.PSet(1, 1, Black);
    // The print position may lie outside the surface. It is set away from 0 here so that the reset
    // by Cls can be seen.
    surface.setCurrentX(7);
    surface.setCurrentY(9);
    surface.setBackColor(White);
    surface.Cls();
    QCOMPARE(surface.image(), filled(4, 3, 0xFFFFFFFF));
    QCOMPARE(surface.CurrentX(), 0.0);
    QCOMPARE(surface.CurrentY(), 0.0);
}

void TestSurface::lineUsesItsOwnColourAndLeavesOutTheEnd()
{
    Surface surface;
    surface.resize(8, 4);
    surface.setForeColor(0x000000FF);
    surface.Line(1, 2, 5, 2, 0x0000FF00);
    // No back colour was set, so White here is also the default background. The line covers
    // columns 1 to 4.
    QCOMPARE(surface.Point(0, 2), White);
    QCOMPARE(surface.Point(1, 2), Colour(0x0000FF00));
    QCOMPARE(surface.Point(4, 2), Colour(0x0000FF00));
    QCOMPARE(surface.Point(5, 2), White);
    // The colour given to Line serves that one call and does not replace the fore colour.
    QCOMPARE(surface.ForeColor(), Colour(0x000000FF));
}

void TestSurface::textMeasuresInTheScale()
{
    Surface surface;
    surface.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // The surface has no size yet: measuring text depends on the font and the scale alone.
    const double width = surface.TextWidth(QStringLiteral("Caption"));
    const double height = surface.TextHeight(QStringLiteral("Caption"));
    QVERIFY(width > 0);
    QVERIFY(height > 0);
    // In pixels the width is a whole number, so the twips value below must be exactly 15 times it.
    QCOMPARE(width, std::floor(width));
    surface.setScaleMode(Surface::Scale::Twips);
    QCOMPARE(surface.TextWidth(QStringLiteral("Caption")), width * 15);
    QCOMPARE(surface.TextHeight(QStringLiteral("Caption")), height * 15);
}

void TestSurface::printIsTransparentAtThePrintPosition()
{
    Surface surface;
    surface.setBackColor(0x0000FFFF);
    surface.resize(120, 40);
    surface.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    surface.setForeColor(Black);
    surface.setScaleMode(Surface::Scale::Twips);
    // 150 and 75 twips are pixel (10, 5).
    surface.setCurrentX(150);
    surface.setCurrentY(75);
    surface.Print(QStringLiteral("Hi"));

    // The background 0x0000FFFF is yellow, 0xFFFFFF00 in the image. Ink is whatever differs from
    // it, so a filled box behind the text would show up as ink of another colour than black.
    const QRect ink = inkBounds(surface.image(), toQRgb(0x0000FFFF));
    QVERIFY(!ink.isEmpty());
    // Within the text's box at pixel (10, 5); everything around it keeps the background.
    const QRect box(10, 5, int(surface.TextWidth(QStringLiteral("Hi")) / 15),
                    int(surface.TextHeight(QStringLiteral("Hi")) / 15));
    QVERIFY(box.contains(ink));
    // The first letter may start one column in from the print position, but no further.
    QVERIFY(ink.left() <= 11);
    // Unsmoothed: every mark is exactly the fore colour.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            QVERIFY(surface.image().pixel(x, y) == 0xFF000000 || surface.image().pixel(x, y) == 0xFFFFFF00);
}

void TestSurface::pictureIsSharedAndImmutable()
{
    const Picture none;
    QCOMPARE(none.Handle(), std::uintptr_t(0));
    // A picture made from a null image counts as no picture, the same as a default one.
    QCOMPARE(Picture(QImage()).Handle(), std::uintptr_t(0));

    const Picture picture(filled(16, 8, 0xFF102030));
    QVERIFY(picture.Handle() != 0);
    QCOMPARE(picture.Width(), 16);
    QCOMPARE(picture.Height(), 8);
    const Picture copy = picture;
    QCOMPARE(copy.Handle(), picture.Handle());
    QVERIFY(copy == picture);
    // Equality goes by identity: the same size and the same pixels in a picture made separately do
    // not make it equal.
    QVERIFY(Picture(filled(16, 8, 0xFF102030)) != picture);
}

void TestSurface::pictureBoxSizesToItsPicture()
{
    PictureBox box;
    box.setBackColor(Black);
    // The image's 0xFF0000FF is blue, which reads as 0x00FF0000 from the box. Pixel (15, 11) below
    // is the last one, so the picture fills the box.
    box.setPicture(Picture(filled(16, 12, 0xFF0000FF)));
    QCOMPARE(box.ScaleWidth(), 16.0);
    QCOMPARE(box.ScaleHeight(), 12.0);
    QCOMPARE(box.Point(15, 11), Colour(0x00FF0000));

    // Losing the picture keeps the size and shows the background.
    box.setPicture(Picture());
    QCOMPARE(box.Picture().Handle(), std::uintptr_t(0));
    QCOMPARE(box.ScaleWidth(), 16.0);
    QCOMPARE(box.Point(15, 11), Black);
}

void TestSurface::pictureBoxWritesNeverReachThePicture()
{
    const Picture mask(filled(4, 4, 0xFF000000));
    PictureBox holder;
    holder.setPicture(mask);
    PictureBox scratch;
    // The scratch box now holds the very picture that the holder shows, so a write that went
    // through to it would change all three.
    scratch.setPicture(holder.Picture());
    scratch.PSet(0, 0, White);
    QCOMPARE(scratch.Point(0, 0), White);
    QCOMPARE(holder.Point(0, 0), Black);
    QCOMPARE(mask.image(), filled(4, 4, 0xFF000000));
    // Drawing on the box does not detach its picture: it still reports the one it was given,
    // although its pixels now differ.
    QCOMPARE(scratch.Picture(), mask);
}

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
