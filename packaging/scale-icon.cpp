// scale-icon IN OUT SIZE: the icon at SIZE x SIZE pixels, every source pixel a block of equal
// pixels, so the larger icons keep the small icon's hard edges instead of a blur.
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: scale-icon IN.png OUT.png SIZE\n", stderr);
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

    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "scale-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "scale-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
