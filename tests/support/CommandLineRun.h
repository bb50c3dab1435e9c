#pragma once

#include "app/cli/options/RunOptions.h"
#include "app/lookup/Settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The command line's lookups, run inside a test.
namespace commandline {

// One run of the command line's lookups and all it wrote.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// The engine program of this build.
QString builtEngine();

app::RunOptions lookup(const QStringList& links,
                       app::RunOptions::Format format = app::RunOptions::Format::Addresses,
                       const QStringList& batchFiles = {});

// `input` is what a batch file "-" reads. Needs the application object.
Run run(const app::RunOptions& options, const app::Settings& settings, const QByteArray& input = {},
        const QString& engine = builtEngine());

} // namespace commandline
