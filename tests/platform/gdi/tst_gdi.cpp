/*
 * Checks GDI-style drawing calls that work on a DeviceContext holding a QImage, comparing results
 * pixel by pixel. Most tests build a tiny canvas of known colour, make one call, then read the
 * result back through GetPixel or as rows of text from picture, where # marks a pixel of the asked
 * colour and a dot any other. Slots ending in _data supply rows to the slot of the same name,
 * which fetches them by column name. Each test makes its own canvases, so no state passes from one
 * to the next.
 */
#include "platform/gdi/Gdi.h"
#include "tests/support/Pixels.h"

#include <QtTest>

#include <stdexcept>

using namespace platform;
using pixels::canvas;
using pixels::picture;

namespace {

// Colours keep red in the lowest byte and blue in the third, the reverse of QRgb. Black and white
// read the same either way, so only tests with other colours can notice swapped channels.
constexpr Colour White = 0x00FFFFFF;
constexpr Colour Black = 0x00000000;

} // namespace

// QtTest finds the tests through the meta-object and runs the private slots in the order declared
// here, so a new test must be declared as a slot to run at all. A slot with a _data partner runs
// once for each row the partner adds.
class TestGdi : public QObject {
    Q_OBJECT

private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void roundHalfEvenOverflows();
    void colourConversion();
    void pixelsOutsideAreInvalid_data();
    void pixelsOutsideAreInvalid();
    void lineLeavesOutItsLastPoint_data();
    void lineLeavesOutItsLastPoint();
    void roundRectRegionIsSymmetric_data();
    void roundRectRegionIsSymmetric();
    void roundRectRegionShapes_data();
    void roundRectRegionShapes();
    void roundRectEllipseIsClampedToTheRectangle();
    void tallNarrowCornerKeepsEveryRow();
    void roundRectOutline_data();
    void roundRectOutline();
    void bitBltCombines_data();
    void bitBltCombines();
    void bitBltClipsToBothImages();
    void bitBltRejectsOtherOperations();
    void gradientFillVertical();
    void gradientFillHorizontal();
    void gradientFillRejectsBadInput();
    void gradientFillClipsToImage();
    void setRectStoresAsGiven();
};

// Exact halves go to the even neighbour, so 8.5 falls to 8 while 9.5 rises to 10. The negative
// rows show that this is neither rounding away from zero nor truncation: -1.5 and -2.5 both give
// -2.
void TestGdi::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("8.5 to even below") << 8.5 << 8;
    QTest::newRow("9.5 to even above") << 9.5 << 10;
    QTest::newRow("307.5") << 307.5 << 308;
    QTest::newRow("107.5") << 107.5 << 108;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("above half") << 2.51 << 3;
    QTest::newRow("whole") << 16.0 << 16;
    QTest::newRow("largest") << 2147483647.0 << 2147483647;
    // The literal is long long because 2147483648 does not fit in an int before the minus sign
    // applies. The cast back matters too, since a value's type must match its column's type.
    QTest::newRow("smallest") << -2147483648.0 << int(-2147483648LL);
}

void TestGdi::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    // The namespace is spelled out because inside this class the plain name finds the test slot
    // first.
    QCOMPARE(platform::roundHalfEven(value), expected);
}

void TestGdi::roundHalfEvenOverflows()
{
    // The sum is 2147483648.5, which rounds to 2147483648, one more than the largest int. A double
    // holds all these values exactly, so the limits are met precisely.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, platform::roundHalfEven(2147483647.5 + 1));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, platform::roundHalfEven(-2147483649.0));
    // NaN compares false with everything, so a check that only asks whether the value is too small
    // or too large would let it through.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, platform::roundHalfEven(std::nan("")));
}

void TestGdi::colourConversion()
{
    QCOMPARE(RGB(0x11, 0x22, 0x33), Colour(0x00332211));
    QCOMPARE(GetRValue(0x00332211), 0x11);
    QCOMPARE(GetGValue(0x00332211), 0x22);
    QCOMPARE(GetBValue(0x00332211), 0x33);
    QCOMPARE(toQRgb(0x00332211), QRgb(0xFF112233));
    // The top byte of a Colour is dropped and the result is always opaque: 0xAB does not reach the
    // alpha channel.
    QCOMPARE(toQRgb(0xAB332211), QRgb(0xFF112233));
    QCOMPARE(fromQRgb(0xFF112233), Colour(0x00332211));

    DeviceContext dc = canvas(2, 1);
    QCOMPARE(SetPixel(&dc, 1, 0, 0x00332211), Colour(0x00332211));
    // Reads the image directly, because the same channel swap in both SetPixel and GetPixel would
    // cancel out and go unseen by a round trip.
    QCOMPARE(dc.image.pixel(1, 0), QRgb(0xFF112233));
    QCOMPARE(GetPixel(&dc, 1, 0), Colour(0x00332211));
}

// On the 4 x 3 canvas the last valid pixel is (3, 2), so x = 4 and y = 3 are the first coordinates
// past the edge.
void TestGdi::pixelsOutsideAreInvalid_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("left") << -1 << 0;
    QTest::newRow("above") << 0 << -1;
    QTest::newRow("right edge") << 4 << 0;
    QTest::newRow("bottom edge") << 0 << 3;
}

void TestGdi::pixelsOutsideAreInvalid()
{
    QFETCH(int, x);
    QFETCH(int, y);
    DeviceContext dc = canvas(4, 3);
    const QImage before = dc.image.copy();
    QCOMPARE(GetPixel(&dc, x, y), CLR_INVALID);
    QCOMPARE(SetPixel(&dc, x, y, Black), CLR_INVALID);
    QCOMPARE(dc.image, before);
}

// Each row is the 6 x 3 canvas after one line. In the very long line y grows by half a pixel per
// column, and the ties at x = 1, 3 and 5 stay on the upper row, which gives pairs of pixels.
void TestGdi::lineLeavesOutItsLastPoint_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("horizontal") << QPoint(1, 1) << QPoint(5, 1) << QStringList{"......", ".####.", "......"};
    QTest::newRow("vertical") << QPoint(0, 0) << QPoint(0, 2) << QStringList{"#.....", "#.....", "......"};
    QTest::newRow("backwards, second point first")
        << QPoint(2, 1) << QPoint(1, 1) << QStringList{"......", "..#...", "......"};
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3) << QStringList{"#.....", ".#....", "..#..."};
    QTest::newRow("one point draws nothing")
        << QPoint(2, 2) << QPoint(2, 2) << QStringList{"......", "......", "......"};
    QTest::newRow("clipped") << QPoint(-2, 0) << QPoint(8, 0) << QStringList{"######", "......", "......"};
    // Only its steps over the image are walked: a line two billion pixels long ends at once.
    QTest::newRow("far longer than the image")
        << QPoint(0, 0) << QPoint(2000000000, 1000000000) << QStringList{"##....", "..##..", "....##"};
    // The horizontal distance is 4000000002, more than a 32-bit int can hold, so the difference
    // between the ends must be taken in a wider type.
    QTest::newRow("from far away") << QPoint(-2000000000, 2) << QPoint(2000000002, 2)
                                   << QStringList{"......", "......", "######"};
}

void TestGdi::lineLeavesOutItsLastPoint()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, expected);
    DeviceContext dc = canvas(6, 3);
    dc.penColour = Black;
    POINT previous;
    // Sets a known position first, so that the next move has something definite to hand back in
    // previous. It also shows that a null pointer is accepted when the old position is not wanted.
    MoveToEx(&dc, 9, 9, nullptr);
    MoveToEx(&dc, from.x(), from.y(), &previous);
    QCOMPARE(previous.x, 9);
    LineTo(&dc, to.x(), to.y());
    QCOMPARE(picture(dc, Black), expected);
    // The current position moves to the end point even though that pixel is not drawn, and even
    // when it lies outside the image. A following LineTo therefore starts by drawing the pixel
    // this one left out.
    QCOMPARE(dc.currentPosition.x, to.x());
    QCOMPARE(dc.currentPosition.y, to.y());
}

void TestGdi::roundRectRegionIsSymmetric_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("ellipse");
    for (const QSize size : {QSize(129, 57), QSize(81, 33), QSize(20, 11), QSize(7, 4)}) {
        // Odd and even sizes are crossed with odd and even ellipses, since a centre falling on a
        // pixel or between two is where mirroring tends to slip. At 40 the ellipse is taller than
        // three of the four shapes, so clamping is covered as well.
        for (const int ellipse : {1, 2, 5, 8, 15, 40}) {
            const QByteArray name = QByteArray::number(size.width()) + "x" +
                                    QByteArray::number(size.height()) + " e" + QByteArray::number(ellipse);
            QTest::newRow(name.constData()) << size << ellipse;
        }
    }
}

// The region's mirror images are the region itself; the outline's too, and it lies on the
// boundary of the region one pixel larger each way, which holds the outline and its inside.
void TestGdi::roundRectRegionIsSymmetric()
{
    QFETCH(QSize, size);
    QFETCH(int, ellipse);
    const int w = size.width();
    const int h = size.height();
    // The region leaves out one more column and row than RoundRect does, so it is asked for one
    // larger to cover the same pixels. For 7 x 4 the call passes 8 and 5, and both shapes span
    // columns 0 to 6 and rows 0 to 3.
    const QRegion region = CreateRoundRectRgn(0, 0, w + 1, h + 1, ellipse, ellipse);
    DeviceContext dc = canvas(w, h);
    dc.penColour = Black;
    RoundRect(&dc, 0, 0, w, h, ellipse, ellipse);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = region.contains(QPoint(x, y));
            QCOMPARE(region.contains(QPoint(w - 1 - x, y)), inside);
            QCOMPARE(region.contains(QPoint(x, h - 1 - y)), inside);
            const bool drawn = GetPixel(&dc, x, y) == Black;
            QCOMPARE(GetPixel(&dc, w - 1 - x, y) == Black, drawn);
            QCOMPARE(GetPixel(&dc, x, h - 1 - y) == Black, drawn);
            // Only the four direct neighbours count. With size 7 x 4 and ellipse 5, pixel (0, 0)
            // is cut off, yet (1, 1) is not boundary because (0, 1) and (1, 0) are both inside;
            // counting diagonals would demand a thicker outline.
            const bool boundary =
                inside && (!region.contains(QPoint(x - 1, y)) || !region.contains(QPoint(x + 1, y)) ||
                           !region.contains(QPoint(x, y - 1)) || !region.contains(QPoint(x, y + 1)));
            QCOMPARE(drawn, boundary);
        }
    }
}

void TestGdi::roundRectRegionShapes_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QSize>("ellipse");
    QTest::addColumn<QStringList>("expected");
    const QStringList small{"........", ".###....", "........", "........", "........", "........"};
    // From 1 to 5 across and 1 to 3 down, only columns 1 to 3 of row 1 are filled: right - left -
    // 1 by bottom - top - 1 pixels.
    QTest::newRow("square at 0") << QRect(QPoint(1, 1), QPoint(5, 3)) << QSize(0, 0) << small;
    QTest::newRow("negative is square") << QRect(QPoint(1, 1), QPoint(5, 3)) << QSize(-4, -4) << small;
    // QRect keeps the two points as given without putting them in order, so left = 5 and right = 1
    // do reach the function, which has to sort them itself.
    QTest::newRow("reversed corners") << QRect(QPoint(5, 3), QPoint(1, 1)) << QSize(0, 0) << small;
    QTest::newRow("corners cut at 5")
        << QRect(QPoint(0, 0), QPoint(8, 6)) << QSize(5, 5)
        << QStringList{".#####..", "#######.", "#######.", "#######.", ".#####..", "........"};
    QTest::newRow("whole rectangle") << QRect(QPoint(0, 0), QPoint(8, 6)) << QSize(8, 6)
                                     << QStringList{"..###...", "#######.", "#######.",
                                                    "#######.", "..###...", "........"};
}

// The rect gives left, top, right and bottom as its top-left and bottom-right points; the right
// and bottom edges and the column and row inside them are outside the shape, as the real
// platform has it.
void TestGdi::roundRectRegionShapes()
{
    QFETCH(QRect, rect);
    QFETCH(QSize, ellipse);
    QFETCH(QStringList, expected);
    const Region region = CreateRoundRectRgn(rect.left(), rect.top(), rect.right(), rect.bottom(),
                                             ellipse.width(), ellipse.height());
    QCOMPARE(picture(region, 8, 6), expected);
}

void TestGdi::roundRectEllipseIsClampedToTheRectangle()
{
    // The limit is right - left by bottom - top, here 8 x 6, although the region fills only 7 x 5
    // pixels.
    QCOMPARE(CreateRoundRectRgn(0, 0, 8, 6, 100, 100), CreateRoundRectRgn(0, 0, 8, 6, 8, 6));
    QCOMPARE(CreateRoundRectRgn(0, 0, 8, 6, 100, 2), CreateRoundRectRgn(0, 0, 8, 6, 8, 2));
    // Width and height are clamped separately: an oversized width must leave the height at 2.
    // Without this check, a version that ignored the ellipse height would pass the two comparisons
    // above.
    QVERIFY(CreateRoundRectRgn(0, 0, 8, 6, 100, 2) != CreateRoundRectRgn(0, 0, 8, 6, 8, 6));
}

// The corner walk stops before the tip of a corner far taller than wide; the rows it never
// reached keep its last width, so no row of the region goes missing.
void TestGdi::tallNarrowCornerKeepsEveryRow()
{
    for (const QSize corner : {QSize(3, 9), QSize(2, 12), QSize(5, 40)}) {
        const QRegion region = CreateRoundRectRgn(0, 0, 41, 51, corner.width(), corner.height());
        for (int y = 0; y < 50; ++y)
            QVERIFY2(
                region.intersects(QRect(0, y, 40, 1)),
                qPrintable(QStringLiteral("%1x%2, row %3").arg(corner.width()).arg(corner.height()).arg(y)));
        // The bounding box alone would miss a gap in the middle, and the row loop alone would miss
        // lost columns, so both are needed. Bounds of 41 and 51 give 40 x 50 pixels.
        QCOMPARE(region.boundingRect(), QRect(0, 0, 40, 50));
    }
}

// The square and rounded pictures differ only in the four corner pixels. The dots inside show that
// the interior is not painted with the pen colour.
void TestGdi::roundRectOutline_data()
{
    QTest::addColumn<int>("ellipse");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("square") << 0 << QStringList{"#######..", "#.....#..", "#.....#..",
                                                "#######..", ".........", "........."};
    QTest::newRow("rounded") << 5 << QStringList{".#####...", "#.....#..", "#.....#..",
                                                 ".#####...", ".........", "........."};
}

// RoundRect(0, 0, 7, 4) on a 9 x 6 image: outline only, right and bottom edges excluded.
void TestGdi::roundRectOutline()
{
    QFETCH(int, ellipse);
    QFETCH(QStringList, expected);
    DeviceContext dc = canvas(9, 6);
    dc.penColour = Black;
    RoundRect(&dc, 0, 0, 7, 4, ellipse, ellipse);
    QCOMPARE(picture(dc, Black), expected);
}

// Worked by byte from destination 0F 66 FF and source F0 33 0F: AND gives 00 22 0F, OR gives FF 77
// FF. The bits overlap only in part, so copy, and, and or each give a different colour.
void TestGdi::bitBltCombines_data()
{
    QTest::addColumn<quint32>("operation");
    QTest::addColumn<Colour>("expected");
    QTest::newRow("copy") << SRCCOPY << Colour(0x00F0330F);
    QTest::newRow("and") << SRCAND << Colour(0x0000220F);
    QTest::newRow("or") << SRCPAINT << Colour(0x00FF77FF);
}

void TestGdi::bitBltCombines()
{
    QFETCH(quint32, operation);
    QFETCH(Colour, expected);
    DeviceContext destination = canvas(3, 3, 0x000F66FF);
    DeviceContext source = canvas(2, 2, 0x00F0330F);
    // The 2 x 2 block covers (1, 1) to (2, 2), leaving row 0 and column 0 as they were.
    QVERIFY(BitBlt(&destination, 1, 1, 2, 2, &source, 0, 0, operation));
    QCOMPARE(GetPixel(&destination, 0, 0), Colour(0x000F66FF));
    QCOMPARE(GetPixel(&destination, 2, 0), Colour(0x000F66FF));
    QCOMPARE(GetPixel(&destination, 1, 1), expected);
    QCOMPARE(GetPixel(&destination, 2, 2), expected);
    // The alpha byte must stay opaque whichever operation combined the colours.
    QCOMPARE(destination.image.pixel(2, 2) >> 24, 0xFFu);
}

void TestGdi::bitBltClipsToBothImages()
{
    DeviceContext destination = canvas(4, 4, White);
    DeviceContext source = canvas(3, 3, Black);
    // One red corner marks the source's orientation. It must arrive at (1, 1) in both copies
    // below, which proves that clipping shifts the source start together with the destination
    // start.
    SetPixel(&source, 2, 2, 0x000000FF);

    // Hanging over the destination's top-left corner: only source pixels (1..2, 1..2) land.
    QVERIFY(BitBlt(&destination, -1, -1, 3, 3, &source, 0, 0, SRCCOPY));
    // The extra parentheses stop the macro from taking the commas inside the braces as separators
    // between its own arguments.
    QCOMPARE(picture(destination, Black), (QStringList{"##..", "#...", "....", "...."}));
    QCOMPARE(GetPixel(&destination, 1, 1), Colour(0x000000FF));

    // A block that runs past the source's edge copies only what the source has.
    DeviceContext second = canvas(4, 4, White);
    QVERIFY(BitBlt(&second, 0, 0, 4, 4, &source, 1, 1, SRCCOPY));
    QCOMPARE(picture(second, Black), (QStringList{"##..", "#...", "....", "...."}));
    QCOMPARE(GetPixel(&second, 1, 1), Colour(0x000000FF));
}

void TestGdi::bitBltRejectsOtherOperations()
{
    DeviceContext destination = canvas(2, 2, White);
    DeviceContext source = canvas(2, 2, Black);
    QVERIFY(!BitBlt(&destination, 0, 0, 2, 2, &source, 0, 0, 0x00660046));
    // The destination is white and the source black, so a pixel copied before the refusal would
    // show as #.
    QCOMPARE(picture(destination, Black), (QStringList{"..", ".."}));
}

void TestGdi::gradientFillVertical()
{
    DeviceContext dc = canvas(5, 9, Black);
    // Vertex channels are 16 bits wide with the colour in the high byte: 0xFF00 becomes 255 and
    // 0x8000 becomes 128. The rectangle takes rows 1 to 8, as the second vertex's row and column
    // are excluded.
    const TRIVERTEX vertices[2] = {{0, 1, 0xFF00, 0x8000, 0x0000, 0}, {5, 9, 0x0000, 0x8000, 0xFF00, 0}};
    const GRADIENT_RECT mesh{0, 1};
    QVERIFY(GradientFill(&dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    QCOMPARE(GetPixel(&dc, 2, 0), Black);
    QCOMPARE(GetPixel(&dc, 0, 1), RGB(255, 128, 0));
    Colour previous = 0;
    for (int y = 1; y < 9; ++y) {
        const Colour row = GetPixel(&dc, 0, y);
        for (int x = 1; x < 5; ++x)
            QCOMPARE(GetPixel(&dc, x, y), row);
        // The first row has no predecessor to compare with, so y == 1 skips the check. After it
        // red must fall and blue must rise on every row, which rules out repeated bands and
        // swapped vertices.
        QVERIFY(y == 1 || GetRValue(row) < GetRValue(previous));
        QVERIFY(y == 1 || GetBValue(row) > GetBValue(previous));
        QCOMPARE(GetGValue(row), 128);
        previous = row;
    }
}

void TestGdi::gradientFillHorizontal()
{
    DeviceContext dc = canvas(9, 3, Black);
    const TRIVERTEX vertices[2] = {{0, 0, 0x0000, 0x0000, 0x0000, 0}, {8, 3, 0xFF00, 0xFF00, 0xFF00, 0}};
    const GRADIENT_RECT mesh{0, 1};
    QVERIFY(GradientFill(&dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
    QCOMPARE(GetPixel(&dc, 0, 0), Black);
    QCOMPARE(GetPixel(&dc, 4, 1), RGB(127, 127, 127));
    QCOMPARE(GetPixel(&dc, 8, 0), Black); // column 8 is outside the rectangle
    for (int x = 0; x < 8; ++x) {
        QCOMPARE(GetPixel(&dc, x, 1), GetPixel(&dc, x, 0));
        QCOMPARE(GetPixel(&dc, x, 2), GetPixel(&dc, x, 0));
        // The step is the distance from the left edge over the full width, rounded down: column 4
        // gives 1020 / 8 = 127. Column 7, the last, gives 223, so the end colour itself is never
        // reached.
        QCOMPARE(GetRValue(GetPixel(&dc, x, 0)), x * 255 / 8);
    }
}

void TestGdi::gradientFillRejectsBadInput()
{
    DeviceContext dc = canvas(4, 4, Black);
    const TRIVERTEX vertices[2] = {{0, 0, 0xFF00, 0xFF00, 0xFF00, 0}, {4, 4, 0xFF00, 0xFF00, 0xFF00, 0}};
    const GRADIENT_RECT mesh{0, 1};
    // With two vertices the valid indices are 0 and 1, so 2 is the first one out of range.
    const GRADIENT_RECT outOfRange{0, 2};
    QVERIFY(!GradientFill(&dc, vertices, 2, &mesh, 1, 2));
    QVERIFY(!GradientFill(&dc, vertices, 2, &outOfRange, 1, GRADIENT_FILL_RECT_V));
    QVERIFY(GradientFill(&dc, vertices, 1, &mesh, 0, GRADIENT_FILL_RECT_V)); // no mesh, nothing to do
    // The vertices are white, so a fill made before a refusal would leave dots in this all-black
    // picture.
    QCOMPARE(picture(dc, Black), (QStringList{"####", "####", "####", "####"}));
}

void TestGdi::gradientFillClipsToImage()
{
    DeviceContext dc = canvas(3, 3, Black);
    // Both vertices have the same colour, so the test depends on position alone. The rectangle
    // runs from -5 up to but not including 2, which leaves columns and rows 0 and 1 on the image.
    const TRIVERTEX vertices[2] = {{-5, -5, 0xFF00, 0xFF00, 0xFF00, 0}, {2, 2, 0xFF00, 0xFF00, 0xFF00, 0}};
    const GRADIENT_RECT mesh{0, 1};
    QVERIFY(GradientFill(&dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    QCOMPARE(picture(dc, White), (QStringList{"##.", "##.", "..."}));
}

void TestGdi::setRectStoresAsGiven()
{
    RECT rect;
    // The right and bottom values are smaller than left and top, so any sorting of the edges would
    // show.
    QVERIFY(SetRect(&rect, 10, 10, 5, -5));
    QCOMPARE(rect.left, 10);
    QCOMPARE(rect.top, 10);
    QCOMPARE(rect.right, 5);
    QCOMPARE(rect.bottom, -5);
    QVERIFY(!SetRect(nullptr, 0, 0, 1, 1));
}

// The guiless main creates no GUI application, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in this source file instead of a
// header.
QTEST_GUILESS_MAIN(TestGdi)
#include "tst_gdi.moc"
