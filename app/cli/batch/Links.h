#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace app {

// The links of a run, handed out one at a time: those given on the command line, then those of
// each batch file, read a line at a time as they are needed, so a file of any size takes no more
// memory than its longest line.
class Links {
public:
    // The batch files are opened at once, so that one that cannot be read stops the run before any
    // lookup; "-" is `input`. Nothing, with the reason in `error`, when one cannot be opened.
    static std::optional<Links> open(const QStringList& given, const QStringList& batchFiles,
                                     QIODevice& input, QString& error);

    // The next link, or nothing after the last.
    std::optional<QString> next();

private:
    Links() = default;

    QStringList m_given;
    qsizetype m_nextGiven = 0;
    // In their order; standard input is not owned.
    std::vector<QIODevice*> m_batches;
    std::vector<std::unique_ptr<QIODevice>> m_owned;
    std::size_t m_nextBatch = 0;
};

} // namespace app
