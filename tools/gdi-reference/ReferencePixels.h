#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

// The pixels the real drawing calls gave for the cases of tests/fixtures/gdi-reference, as
// gdi-reference.c writes them.
namespace gdireference {

struct Case {
    QString line;  // the case as its case file states it
    QImage pixels; // Format_RGB32
};

// Every case of a pixel file, in its order; none, with `error` set, for a file it cannot read.
QList<Case> load(const QString& path, QString& error);
// The pixel file the tests compare with.
inline QString pixelFile()
{
    return QStringLiteral(NORVO_GDI_REFERENCE_DIR "/pixels.txt");
}

// How many pixels of two images of one size differ, and the first that does, row by row.
struct Difference {
    int pixels = 0;
    QPoint first;
};
Difference difference(const QImage& ours, const QImage& reference);
// "N pixels differ, the first at (x, y): ours RRGGBB, the reference's RRGGBB".
QString described(const Difference& difference, const QImage& ours, const QImage& reference);

} // namespace gdireference
