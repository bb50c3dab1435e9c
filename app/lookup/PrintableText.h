#pragma once

#include <QString>

namespace app {

// Text from outside (aria2, a reply) made fit to show: no control characters (C0, DEL, C1), no
// format characters (bidi controls, zero-width characters, BOM), no line or paragraph separators
// and no half of a surrogate pair are left to move a terminal's cursor, reorder what it shows or
// hide a character.
QString withoutHiddenCharacters(const QString& text);

// Whether a character is one of those: a lone half of a surrogate pair counts as one.
bool isHiddenCharacter(char32_t character);

// The same as one line of at most `maxLength` UTF-16 units, cut at a character with "…" after it:
// the line breaks and tabs among them become spaces, so that the words stay apart.
QString printableLine(const QString& text, qsizetype maxLength = 200);

} // namespace app
