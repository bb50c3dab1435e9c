// The Windows icon file: what make-ico writes, read back by Qt's own reader of icon files, and the
// icon kept in the tree for the cross build, which has no Qt Svg to draw it.
#include "packaging/DrawnIcon.h"
#include "packaging/IconFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstdlib>

namespace {

using Sides = QList<int>;

// Every pixel differs from its neighbours and from its mirror image, and a third are wholly
// transparent, so that a flipped row, a swapped channel or a lost alpha shows.
QImage pattern(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int alpha = (x + y) % 3 == 0 ? 0 : (x % 2 == 0 ? 128 : 255);
            image.setPixel(x, y,
                           alpha == 0 ? 0 : qRgba(x * 255 / side, y * 255 / side, (x * 7 + y) % 256, alpha));
        }
    }
    return image;
}

QList<QImage> patterns(const Sides& sides)
{
    QList<QImage> images;
    for (int side : sides)
        images << pattern(side);
    return images;
}

// As Qt reads the file, each image in the file's order.
QList<QImage> readBack(const QByteArray& file)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    QList<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            return {};
        images << reader.read().convertToFormat(QImage::Format_ARGB32);
    }
    return images;
}

// Qt's reader goes through premultiplied colours, which may move a colour of a part-transparent
// pixel by one; the rest is exact.
bool readAsWritten(const QImage& read, const QImage& written)
{
    if (read.size() != written.size())
        return false;
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            const QRgb a = read.pixel(x, y);
            const QRgb b = written.pixel(x, y);
            const int slack = qAlpha(b) == 0 || qAlpha(b) == 255 ? 0 : 1;
            if (qAlpha(a) != qAlpha(b) || std::abs(qRed(a) - qRed(b)) > slack ||
                std::abs(qGreen(a) - qGreen(b)) > slack || std::abs(qBlue(a) - qBlue(b)) > slack)
                return false;
        }
    }
    return true;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 field32(const QByteArray& file, qsizetype at)
{
    return qFromLittleEndian<quint32>(file.constData() + at);
}

quint16 field16(const QByteArray& file, qsizetype at)
{
    return qFromLittleEndian<quint16>(file.constData() + at);
}

} // namespace

class TestIconFile : public QObject {
    Q_OBJECT

private slots:
    void readsBackAsWritten_data()
    {
        QTest::addColumn<Sides>("sides");
        QTest::newRow("one bitmap") << Sides{16};
        QTest::newRow("a bitmap and a PNG") << Sides{16, 256};
        // Sides that are no multiple of 32 pad each row of the mask.
        QTest::newRow("odd sides") << Sides{1, 33, 7};
        QTest::newRow("the program's sizes") << Sides{16, 24, 32, 48, 64, 256};
    }

    void readsBackAsWritten()
    {
        QFETCH(Sides, sides);
        const QList<QImage> images = patterns(sides);
        const std::optional<QByteArray> file = packaging::iconFile(images);
        QVERIFY(file);
        const QList<QImage> read = readBack(*file);
        QCOMPARE(read.size(), images.size());
        for (qsizetype i = 0; i < images.size(); ++i)
            QVERIFY2(readAsWritten(read[i], images[i]),
                     qPrintable(QStringLiteral("image %1 of side %2").arg(i).arg(sides[i])));
    }

    // Readers that know no alpha or no PNG see the file as Windows keeps it: a bitmap below 256
    // with its mask, bottom row first, and PNG at 256, whose side is written 0.
    void keepsTheLayoutWindowsReads()
    {
        const std::optional<QByteArray> file = packaging::iconFile(patterns({16, 256}));
        QVERIFY(file);
        QCOMPARE(field16(*file, 0), quint16(0));
        QCOMPARE(field16(*file, 2), quint16(1));
        QCOMPARE(field16(*file, 4), quint16(2));
        const qsizetype bitmap = 6 + 2 * 16;
        QCOMPARE(file->mid(6, 4), QByteArray("\x10\x10\x00\x00", 4));
        QCOMPARE(field16(*file, 6 + 4), quint16(1));  // planes
        QCOMPARE(field16(*file, 6 + 6), quint16(32)); // bits a pixel
        QCOMPARE(field32(*file, 6 + 12), quint32(bitmap));
        QCOMPARE(file->mid(22, 4), QByteArray("\x00\x00\x00\x00", 4));
        const quint32 png = field32(*file, 22 + 12);
        QCOMPARE(png, bitmap + field32(*file, 6 + 8));
        QCOMPARE(png + field32(*file, 22 + 8), quint32(file->size()));
        QVERIFY(file->mid(png).startsWith("\x89PNG\r\n\x1a\n"));

        QCOMPARE(field32(*file, bitmap), quint32(40));     // the bitmap's header
        QCOMPARE(field32(*file, bitmap + 8), quint32(32)); // colours and mask together
        // The bottom row first: (1, 15) is the file's second pixel, blue, green, red, alpha.
        const QRgb second = pattern(16).pixel(1, 15);
        const char stored[] = {char(qBlue(second)), char(qGreen(second)), char(qRed(second)),
                               char(qAlpha(second))};
        QCOMPARE(file->mid(bitmap + 40 + 4, 4), QByteArray(stored, 4));
        // The mask's last row is the top one: (0, 0) and (3, 0) transparent, (1, 0) and (2, 0) not.
        const qsizetype topMaskRow = bitmap + 40 + 16 * 16 * 4 + 15 * 4;
        QCOMPARE(quint8(file->at(topMaskRow)) & 0xf0, 0x90);
    }

    void refusesOtherShapes_data()
    {
        QTest::addColumn<QList<QImage>>("images");
        QTest::newRow("no image") << QList<QImage>{};
        QTest::newRow("a null image") << QList<QImage>{QImage()};
        QTest::newRow("not square") << QList<QImage>{QImage(16, 32, QImage::Format_ARGB32)};
        QTest::newRow("larger than 256") << QList<QImage>{pattern(257)};
        QTest::newRow("one wrong among right ones")
            << QList<QImage>{pattern(16), QImage(17, 16, QImage::Format_ARGB32)};
    }

    void refusesOtherShapes()
    {
        QFETCH(QList<QImage>, images);
        QVERIFY(!packaging::iconFile(images));
    }

    void keptIconIsWhatMakeIcoMakes()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString made = folder.filePath(QStringLiteral("made.ico"));
        const QStringList arguments =
            QStringList{QStringLiteral(NORVO_ICON_BITMAP), QStringLiteral(NORVO_ICON_SVG), made} +
            QStringLiteral(NORVO_WINDOWS_ICON_SIZES).split(u' ');
        QProcess tool;
        tool.start(QStringLiteral(NORVO_MAKE_ICO), arguments);
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY2(contentsOf(made) == contentsOf(QStringLiteral(NORVO_WINDOWS_ICON)),
                 "packaging/icons/norvohelper-mini.ico is not what make-ico makes now: "
                 "cmake --build BUILD --target windows-icon");
    }

    // What Explorer picks from at each scale: the bitmap as it is, and the scalable icon drawn.
    void keptIconHoldsTheBitmapAndTheDrawnSizes()
    {
        const QList<QImage> kept = readBack(contentsOf(QStringLiteral(NORVO_WINDOWS_ICON)));
        Sides sides;
        for (const QImage& image : kept)
            sides << image.width();
        QCOMPARE(sides, (Sides{16, 24, 32, 48, 64, 256}));
        QVERIFY(kept[0] == QImage(QStringLiteral(NORVO_ICON_BITMAP)).convertToFormat(QImage::Format_ARGB32));
        QSvgRenderer scalable(QStringLiteral(NORVO_ICON_SVG));
        for (qsizetype i = 1; i < kept.size(); ++i)
            QVERIFY2(kept[i] == packaging::drawnIcon(scalable, sides[i]),
                     qPrintable(QString::number(sides[i])));
    }
};

QTEST_MAIN(TestIconFile)
#include "tst_icon_file.moc"
