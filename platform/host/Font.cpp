/*
 * Turns the host's font record into a QFont and compares two such records field by field.
 */
#include "platform/host/Font.h"

#include <tuple>

namespace platform {

QFont Font::toQFont() const
{
    QFont font(Name);
    font.setPointSizeF(Size);
    font.setWeight(static_cast<QFont::Weight>(Weight));
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(Strikethrough);
    return font;
}

bool Font::operator==(const Font& other) const
{
    // Charset counts here though toQFont leaves it out, so unequal fonts can still give equal
    // QFonts.
    return std::tie(Name, Size, Weight, Italic, Underline, Strikethrough, Charset) ==
           std::tie(other.Name, other.Size, other.Weight, other.Italic, other.Underline, other.Strikethrough,
                    other.Charset);
}

} // namespace platform
