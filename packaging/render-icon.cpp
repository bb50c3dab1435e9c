// render-icon IN.svg OUT.png SIZE: the scalable icon drawn smoothly at SIZE x SIZE pixels, for the
// sizes from 32 up; the 16-pixel icon is the original bitmap.
#include "packaging/DrawnIcon.h"

#include <QImage>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: render-icon IN.svg OUT.png SIZE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4)
        return usage();
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[3]).toInt(&isNumber);
    if (!isNumber || size < 1)
        return usage();
    QSvgRenderer icon(QString::fromLocal8Bit(argv[1]));
    if (!icon.isValid()) {
        std::fprintf(stderr, "render-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!packaging::drawnIcon(icon, size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "render-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
