// Our drawing calls against the real platform's, pixel for pixel: each case of the case file drawn
// with platform/gdi and compared with what tools/gdi-reference drew for it with the real calls.
// The button's looks are compared in the button's own tests.
#include "platform/gdi/Gdi.h"
#include "tests/support/Pixels.h"
#include "tools/gdi-reference/ReferencePixels.h"

#include <QFile>
#include <QtTest>

using namespace platform;

namespace {

const QString Cases = QStringLiteral(NORVO_GDI_REFERENCE_DIR "/cases.txt");

constexpr Colour Black = 0x000000;
constexpr Colour White = 0xFFFFFF;
constexpr Colour Grey = 0x808080;
constexpr Colour Magenta = 0xFF00FF;

// The two images a blit combines, as tools/gdi-reference makes them: every pixel its own colour.
QRgb destinationPattern(int x, int y)
{
    return 0xFF000000u | QRgb((x * 37 + y * 11) & 255) << 16 | QRgb((x * 5 + y * 71) & 255) << 8 |
           QRgb((x * 13 + y * 3) & 255);
}

QRgb sourcePattern(int x, int y)
{
    return 0xFF000000u | QRgb((x * 53 + y * 29) & 255) << 16 | QRgb((x * 17 + y * 7) & 255) << 8 |
           QRgb((x * 3 + y * 41) & 255);
}

DeviceContext patterned(int width, int height, QRgb (*pattern)(int, int))
{
    DeviceContext dc = pixels::canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dc.image.setPixel(x, y, pattern(x, y));
    return dc;
}

void fill(DeviceContext& dc, const QRegion& region, Colour colour)
{
    for (const QRect& rect : region)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                SetPixel(&dc, x, y, colour);
}

TRIVERTEX vertex(int x, int y, Colour colour)
{
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    v.Red = static_cast<COLOR16>((colour & 0xFF) << 8);
    v.Green = static_cast<COLOR16>(((colour >> 8) & 0xFF) << 8);
    v.Blue = static_cast<COLOR16>(((colour >> 16) & 0xFF) << 8);
    return v;
}

// The case drawn with our calls, on the image its kind draws on.
QImage drawn(const QString& line)
{
    const QStringList words = line.split(u' ');
    const auto number = [&words](int i) {
        return words.at(i).toInt(nullptr, 0);
    };
    const QString& kind = words.at(0);
    if (kind == QLatin1String("region")) {
        DeviceContext dc = pixels::canvas(number(1) + 2, number(2) + 2, Black);
        fill(dc, CreateRoundRectRgn(1, 1, 1 + number(1), 1 + number(2), number(3), number(4)), White);
        return dc.image;
    }
    if (kind == QLatin1String("roundrect")) {
        const int w = number(1);
        const int h = number(2);
        DeviceContext dc = pixels::canvas(w + 2, h + 2, White);
        // Ours draws the outline alone; the brush fills what the region of the same corners holds,
        // except where a single pixel draws nothing at all.
        if (number(5) == 1 && (w != 1 || h != 1))
            fill(dc, CreateRoundRectRgn(1, 1, 2 + w, 2 + h, number(3), number(4)), Grey);
        dc.penColour = Black;
        RoundRect(&dc, 1, 1, 1 + w, 1 + h, number(3), number(4));
        return dc.image;
    }
    if (kind == QLatin1String("gradient")) {
        const int w = number(2);
        const int h = number(3);
        DeviceContext dc = pixels::canvas(w + 2, h + 2, Magenta);
        const TRIVERTEX vertices[] = {vertex(1, 1, number(4)), vertex(1 + w, 1 + h, number(5))};
        const GRADIENT_RECT mesh{0, 1};
        GradientFill(&dc, vertices, 2, &mesh, 1,
                     words.at(1) == QLatin1String("H") ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
        return dc.image;
    }
    if (kind == QLatin1String("line")) {
        DeviceContext dc = pixels::canvas(21, 21, White);
        dc.penColour = Black;
        MoveToEx(&dc, number(1), number(2), nullptr);
        LineTo(&dc, number(3), number(4));
        return dc.image;
    }
    DeviceContext destination = patterned(20, 16, destinationPattern);
    DeviceContext source = patterned(12, 10, sourcePattern);
    const QString& op = words.at(1);
    const std::uint32_t rop = op == QLatin1String("copy")  ? SRCCOPY
                              : op == QLatin1String("and") ? SRCAND
                                                           : SRCPAINT;
    BitBlt(&destination, number(2), number(3), number(4), number(5), &source, number(6), number(7), rop);
    return destination.image;
}

// The lines of the case file, comments and blank lines left out.
QStringList caseLines()
{
    QFile file(Cases);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            lines << QString::fromUtf8(line);
    return lines;
}

} // namespace

class TestGdiReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsTheReference_data();
    void sameAsTheReference();

private:
    QList<gdireference::Case> m_reference;
};

// The reference holds every case of the case file, in its order: none is left out unseen.
void TestGdiReference::initTestCase()
{
    QString error;
    m_reference = gdireference::load(gdireference::pixelFile(), error);
    QVERIFY2(!m_reference.isEmpty(), qPrintable(error));
    QStringList referenced;
    for (const gdireference::Case& drawnCase : m_reference)
        referenced << drawnCase.line;
    QCOMPARE(referenced, caseLines());
}

void TestGdiReference::sameAsTheReference_data()
{
    QTest::addColumn<int>("index");
    // The button's looks are held against it where the button is tested.
    for (int i = 0; i < m_reference.size(); ++i)
        if (!m_reference.at(i).line.startsWith(QLatin1String("button ")))
            QTest::newRow(qPrintable(m_reference.at(i).line)) << i;
}

void TestGdiReference::sameAsTheReference()
{
    QFETCH(int, index);
    const gdireference::Case& reference = m_reference.at(index);
    const QImage ours = drawn(reference.line);
    QCOMPARE(ours.size(), reference.pixels.size());
    const gdireference::Difference difference = gdireference::difference(ours, reference.pixels);
    QVERIFY2(difference.pixels == 0, qPrintable(gdireference::described(difference, ours, reference.pixels)));
}

QTEST_GUILESS_MAIN(TestGdiReference)

#include "tst_gdi_reference.moc"
