/*
 * Runs the program's lookups inside the test's own process, with strings taking what it would
 * write to its two outputs and a buffer serving as its input.
 */
#include "tests/support/CommandLineRun.h"

#include "app/cli/options/CommandLineLookup.h"

#include <QBuffer>
#include <QTextStream>

namespace commandline {

QString builtEngine()
{
    return QStringLiteral(NORVO_ENGINE_PROGRAM);
}

app::RunOptions lookup(const QStringList& links, app::RunOptions::Format format,
                       const QStringList& batchFiles)
{
    app::RunOptions options;
    options.links = links;
    options.batchFiles = batchFiles;
    options.format = format;
    return options;
}

Run run(const app::RunOptions& options, const app::Settings& settings, const QByteArray& input,
        const QString& engine)
{
    Run result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    // With an empty `input` a read here meets the end at once, instead of waiting on the test
    // process's own standard input.
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    result.status = app::runLookups(options, settings, engine, out, err, in);
    return result;
}

} // namespace commandline
