#pragma once

#include <QByteArrayView>
#include <QList>

#include <algorithm>

namespace support {

// `bytes` in pieces of `piece` bytes, the last one shorter: as a connection may hand them over.
inline QList<QByteArrayView> piecesOf(QByteArrayView bytes, qsizetype piece)
{
    QList<QByteArrayView> pieces;
    for (qsizetype at = 0; at < bytes.size(); at += pieces.last().size())
        pieces.append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    return pieces;
}

} // namespace support
