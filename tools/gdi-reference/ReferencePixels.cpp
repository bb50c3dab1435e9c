/*
 * Turns the text of reference pixels back into images and finds where a drawn image departs from
 * them. load() walks the file once: a case line gives the image size through sizeOf(), and that
 * many following lines go through readRow(). The text states no row count, so sizeOf() has to
 * agree with the canvas sizes in gdi-reference.c, or the reading loses its place. The first bad
 * line drops the cases read before it. described() puts the result of difference() into words and
 * needs the same two images.
 */
#include "tools/gdi-reference/ReferencePixels.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace gdireference {

namespace {

// One row: runs "RRGGBB" or "RRGGBB*N"; "=" repeats the row above. False for anything else.
bool readRow(const QString& text, QImage& image, int y)
{
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (text == QLatin1String("=")) {
        // The first row has none above it to repeat.
        if (y == 0)
            return false;
        std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)), image.width(), row);
        return true;
    }
    int x = 0;
    // "FFFFFF*3 000000" fills columns 0 to 2 white and column 3 black, a full row for width 4. An
    // empty line or a double space gives an empty run, which fails as a colour.
    for (const QString& run : text.split(u' ')) {
        bool colourOk = false;
        bool countOk = true;
        const QRgb colour = run.left(6).toUInt(&colourOk, 16);
        const int count = run.size() > 6 ? run.mid(7).toInt(&countOk) : 1;
        if (!colourOk || !countOk || count < 1 || x + count > image.width() ||
            (run.size() > 6 && run.at(6) != u'*'))
            return false;
        // The file holds no alpha; RGB32 pixels want the top byte at FF.
        std::fill_n(row + x, count, 0xFF000000u | colour);
        x += count;
    }
    return x == image.width();
}

// The image size each kind of case draws on.
QSize sizeOf(const QString& line)
{
    const QStringList words = line.split(u' ');
    const QString& kind = words.value(0);
    if (kind == QLatin1String("line"))
        return {21, 21};
    if (kind == QLatin1String("bitblt"))
        return {20, 16};
    if (kind == QLatin1String("button"))
        return {words.value(3).toInt(), words.value(4).toInt()};
    // A gradient has its mode before the width. The 2 added is a margin of one pixel on each side:
    // "region 20 10" gives 22 by 12.
    const int first = kind == QLatin1String("gradient") ? 2 : 1;
    return {words.value(first).toInt() + 2, words.value(first + 1).toInt() + 2};
}

} // namespace

QList<Case> load(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    QTextStream in(&file);
    QList<Case> cases;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QSize size = sizeOf(line);
        if (size.isEmpty()) {
            error = QStringLiteral("not a case: %1").arg(line);
            return {};
        }
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            // Past the end of the file readLine() gives an empty string, so a file cut short fails
            // here as an unreadable row.
            if (!readRow(in.readLine(), image, y)) {
                error = QStringLiteral("row %1 of %2 unreadable").arg(y).arg(line);
                return {};
            }
        }
        cases.push_back({line, image});
    }
    return cases;
}

// Alpha is left out of the comparison. The loops follow the reference's size, so `ours` must cover
// it.
Difference difference(const QImage& ours, const QImage& reference)
{
    Difference found;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            if ((ours.pixel(x, y) & 0xFFFFFF) == (reference.pixel(x, y) & 0xFFFFFF))
                continue;
            if (found.pixels++ == 0)
                found.first = {x, y};
        }
    }
    return found;
}

QString described(const Difference& difference, const QImage& ours, const QImage& reference)
{
    const auto hex = [](QRgb pixel) {
        return QStringLiteral("%1").arg(pixel & 0xFFFFFF, 6, 16, QChar(u'0'));
    };
    // Each arg() fills the lowest number left, so the order of these calls matters.
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): ours %4, the reference's %5")
        .arg(difference.pixels)
        .arg(difference.first.x())
        .arg(difference.first.y())
        .arg(hex(ours.pixel(difference.first)), hex(reference.pixel(difference.first)));
}

} // namespace gdireference
