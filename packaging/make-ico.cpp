// make-ico BITMAP.png IN.svg OUT.ico SIZE...: the program's icon for Windows, one file holding the
// original bitmap as it is and then the scalable icon drawn at each SIZE (up to 256), as
// render-icon draws the desktop's icons.
#include "packaging/DrawnIcon.h"
#include "packaging/IconFile.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: make-ico BITMAP.png IN.svg OUT.ico SIZE...\n", stderr);
    return 2;
}

int cannot(const char* what, const char* file)
{
    std::fprintf(stderr, "make-ico: cannot %s %s\n", what, file);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5)
        return usage();
    QList<QImage> images{QImage(QString::fromLocal8Bit(argv[1]))};
    if (images.front().isNull())
        return cannot("read", argv[1]);
    QSvgRenderer icon(QString::fromLocal8Bit(argv[2]));
    if (!icon.isValid())
        return cannot("read", argv[2]);
    for (int i = 4; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || size < 1)
            return usage();
        images << packaging::drawnIcon(icon, size);
    }
    const std::optional<QByteArray> file = packaging::iconFile(images);
    if (!file) {
        std::fprintf(stderr, "make-ico: every image must be square, 1 to 256 pixels a side\n");
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly) || out.write(*file) != file->size() || !out.flush())
        return cannot("write", argv[3]);
    return 0;
}
