#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A command line split as the platform's C runtime splits it. The program name (the first item)
// ends at the first blank or tab, or is the text between a leading pair of quotes; backslashes in
// it are plain. The arguments after it follow the runtime's rules: blanks and tabs outside quotes
// separate, quotes group and vanish, "" inside quotes is one quote, and backslashes are plain
// unless a quote follows them: 2n backslashes then give n and the quote groups, 2n + 1 give n and
// a literal quote. An empty line gives an empty list.
QStringList splitCommandLine(const QString& commandLine);

// The arguments alone, by the argument rules above.
QStringList splitArguments(QStringView text);

// The program name, as above, and the rest of the line after it, unsplit, without the blanks
// between them: what the program's own runtime takes its arguments from.
struct ProgramAndParameters {
    QString program;
    QString parameters;
};
ProgramAndParameters splitProgram(const QString& commandLine);

} // namespace platform
