/*
 * Splits a command line in two stages, because the program name and the arguments follow different
 * quoting rules: a backslash is a plain character in the name but may escape a quote in an
 * argument. splitCommandLine takes the name off with splitProgram and hands the rest to
 * splitArguments. In both stages an unclosed quote runs to the end of the text.
 */
#include "platform/shell/CommandLine.h"

namespace platform {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype skipBlanks(QStringView text, qsizetype at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// The program name from the start of `line`; `end` is left just past it.
QString programName(QStringView line, qsizetype& end)
{
    if (line.startsWith(u'"')) {
        const qsizetype close = line.indexOf(u'"', 1);
        end = close < 0 ? line.size() : close + 1;
        return line.mid(1, (close < 0 ? line.size() : close) - 1).toString();
    }
    // A leading blank gives an empty name, and a quote met later is an ordinary character.
    end = 0;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    return line.left(end).toString();
}

} // namespace

QStringList splitArguments(QStringView text)
{
    QStringList arguments;
    qsizetype at = skipBlanks(text, 0);
    while (at < text.size()) {
        QString argument;
        bool quoted = false;
        for (; at < text.size() && (quoted || !isBlank(text[at])); ++at) {
            const QChar c = text[at];
            if (c == u'\\') {
                // Backslashes are special only before a quote, where each pair gives one. Three
                // and a quote give one backslash and a literal quote; two and a quote give one
                // backslash, and the quote opens or closes.
                qsizetype backslashes = 0;
                while (at < text.size() && text[at] == u'\\') {
                    ++backslashes;
                    ++at;
                }
                const bool beforeQuote = at < text.size() && text[at] == u'"';
                argument += QString(beforeQuote ? backslashes / 2 : backslashes, u'\\');
                if (beforeQuote && backslashes % 2 == 1)
                    argument += u'"';
                else
                    --at; // the quote, or whatever follows, is read on the next turn
            } else if (c == u'"') {
                // Inside quotes a doubled quote is one literal quote and the quoted part goes on:
                // "a""b c" gives a"b c.
                if (quoted && at + 1 < text.size() && text[at + 1] == u'"') {
                    argument += u'"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
            } else {
                argument += c;
            }
        }
        // Added even when empty, so a bare "" still counts as an argument.
        arguments.append(argument);
        at = skipBlanks(text, at);
    }
    return arguments;
}

// The parameters keep their quotes and inner blanks, as splitArguments needs them; only the blanks
// before them go.
ProgramAndParameters splitProgram(const QString& commandLine)
{
    qsizetype end = 0;
    QString program = programName(commandLine, end);
    return {program, QStringView(commandLine).mid(skipBlanks(commandLine, end)).toString()};
}

QStringList splitCommandLine(const QString& commandLine)
{
    // Without this, an empty line would give a list holding one empty program name.
    if (commandLine.isEmpty())
        return {};
    const ProgramAndParameters split = splitProgram(commandLine);
    return QStringList{split.program} + splitArguments(split.parameters);
}

} // namespace platform
