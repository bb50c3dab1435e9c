#include "packaging/IconFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>

#include <algorithm>
#include <limits>

namespace packaging {

namespace {

constexpr int LargestSide = 256;
constexpr quint32 DirectoryBytes = 6;
constexpr quint32 EntryBytes = 16;
constexpr quint32 BitmapHeaderBytes = 40;
constexpr quint16 IconType = 1;
constexpr quint16 BitsPerPixel = 32;

bool fits(const QImage& image)
{
    return !image.isNull() && image.width() == image.height() && image.width() <= LargestSide;
}

// The colours' rows, then the mask's, each bottom up as bitmaps lie. The mask marks what is wholly
// transparent, for readers that know no alpha; its rows are padded to 32 bits.
QByteArray bitmapOf(const QImage& image)
{
    const int side = image.width();
    const int maskRowBytes = (side + 31) / 32 * 4;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The height counts the colours and the mask together.
    out << BitmapHeaderBytes << qint32(side) << qint32(2 * side) << quint16(1) << BitsPerPixel << quint32(0)
        << quint32(side * side * 4 + maskRowBytes * side) << qint32(0) << qint32(0) << quint32(0)
        << quint32(0);
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x)
            out << quint32(image.pixel(x, y)); // 0xAARRGGBB: blue, green, red, alpha in the file
    }
    for (int y = side - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < side; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), static_cast<int>(row.size()));
    }
    return bytes;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray storedImage(const QImage& image)
{
    const QImage colours = image.convertToFormat(QImage::Format_ARGB32);
    return image.width() == LargestSide ? pngOf(colours) : bitmapOf(colours);
}

} // namespace

std::optional<QByteArray> iconFile(const QList<QImage>& images)
{
    if (images.isEmpty() || images.size() > std::numeric_limits<quint16>::max() ||
        !std::all_of(images.begin(), images.end(), fits))
        return std::nullopt;
    QList<QByteArray> stored;
    for (const QImage& image : images)
        stored << storedImage(image);

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << IconType << quint16(images.size());
    quint32 offset = DirectoryBytes + EntryBytes * static_cast<quint32>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // A side of 256 does not fit its byte, and is written 0.
        const auto side = static_cast<quint8>(images[i].width() % LargestSide);
        out << side << side << quint8(0) << quint8(0) << quint16(1) << BitsPerPixel
            << quint32(stored[i].size()) << offset;
        offset += static_cast<quint32>(stored[i].size());
    }
    for (const QByteArray& image : stored)
        out.writeRawData(image.constData(), static_cast<int>(image.size()));
    return file;
}

} // namespace packaging
