#include "app/cli/batch/Links.h"

#include <QFile>

namespace app {

namespace {

// A line of a batch file is a link without the blanks around it; an empty line or one that starts
// with # is none.
std::optional<QString> linkOn(const QByteArray& line)
{
    const QString link = QString::fromUtf8(line).trimmed();
    if (link.isEmpty() || link.startsWith(u'#'))
        return std::nullopt;
    return link;
}

} // namespace

std::optional<Links> Links::open(const QStringList& given, const QStringList& batchFiles, QIODevice& input,
                                 QString& error)
{
    Links links;
    links.m_given = given;
    for (const QString& path : batchFiles) {
        if (path == u"-") {
            links.m_batches.push_back(&input);
            continue;
        }
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read the batch file %1: %2").arg(path, file->errorString());
            return std::nullopt;
        }
        links.m_batches.push_back(file.get());
        links.m_owned.push_back(std::move(file));
    }
    return links;
}

std::optional<QString> Links::next()
{
    if (m_nextGiven < m_given.size())
        return m_given[m_nextGiven++];
    for (; m_nextBatch < m_batches.size(); ++m_nextBatch) {
        // Read until a read gives nothing: a pipe may be empty for now without being at its end.
        QIODevice& batch = *m_batches[m_nextBatch];
        for (QByteArray line = batch.readLine(); !line.isEmpty(); line = batch.readLine())
            if (auto link = linkOn(line))
                return link;
    }
    return std::nullopt;
}

} // namespace app
