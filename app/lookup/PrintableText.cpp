#include "app/lookup/PrintableText.h"

namespace app {

namespace {

bool breaksALine(char32_t character)
{
    return character == u'\t' || character == u'\n' || character == u'\v' || character == u'\f' ||
           character == u'\r' || character == 0x85 || character == 0x2028 || character == 0x2029;
}

// Each character of `text` whole, a lone half of a surrogate pair as itself, to `take`.
template <typename Take>
void forEachCharacter(const QString& text, Take take)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            take(QChar::surrogateToUcs4(unit, text.at(i + 1)));
            ++i;
        } else {
            take(char32_t(unit.unicode()));
        }
    }
}

void append(QString& text, char32_t character)
{
    if (QChar::requiresSurrogates(character)) {
        text.append(QChar(QChar::highSurrogate(character)));
        text.append(QChar(QChar::lowSurrogate(character)));
    } else {
        text.append(QChar(char16_t(character)));
    }
}

} // namespace

bool isHiddenCharacter(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString withoutHiddenCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    forEachCharacter(text, [&kept](char32_t character) {
        if (!isHiddenCharacter(character))
            append(kept, character);
    });
    return kept;
}

QString printableLine(const QString& text, qsizetype maxLength)
{
    QString line;
    forEachCharacter(text, [&](char32_t character) {
        // One unit past the length is enough to know the line is cut.
        if (line.size() > maxLength)
            return;
        if (breaksALine(character))
            append(line, u' ');
        else if (!isHiddenCharacter(character))
            append(line, character);
    });
    if (line.size() <= maxLength)
        return line;
    line.truncate(maxLength - 1);
    if (line.back().isHighSurrogate())
        line.chop(1);
    return line + u'…';
}

} // namespace app
