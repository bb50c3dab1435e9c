// The file-name cleaning and the printable text on text from the input, read as UTF-8 and, for the
// lone halves of surrogate pairs that UTF-8 never gives, as UTF-16 too.

#include "app/lookup/FileName.h"
#include "app/lookup/PrintableText.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/Require.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstring>
#include <optional>

using fuzz::require;

namespace {

bool anyHidden(const QString& text)
{
    // Surrogate pairs are joined here, so each test sees a whole character. A lone half becomes a
    // replacement character and would go unnoticed, which is why callers check isValidUtf16 as
    // well.
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.cbegin(), characters.cend(),
                       [](uint c) { return app::isHiddenCharacter(char32_t(c)); });
}

QString lastComponent(const QString& name)
{
    // The later separator of either kind wins: "a/b\c" has them at 1 and 3 and gives "c". With
    // neither, -1 + 1 keeps the whole name; a trailing separator leaves an empty one.
    return name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
}

void checkHiddenGone(const QString& text)
{
    const QString kept = app::withoutHiddenCharacters(text);
    require(kept.isValidUtf16(), "what is kept is whole characters");
    require(!anyHidden(kept), "no hidden character is kept");
    require(kept.size() <= text.size(), "nothing is added");
    require(app::withoutHiddenCharacters(kept) == kept, "a text without hidden characters stays as it is");
}

void checkPrintableLine(const QString& text)
{
    const QString line = app::printableLine(text);
    require(line.isValidUtf16(), "the line is whole characters");
    require(!anyHidden(line), "no hidden character reaches the line");
    require(line.size() <= 200, "the line is at most 200 units");
    require(app::printableLine(line) == line, "a printable line stays as it is");
}

void checkFileName(const QString& name)
{
    const std::optional<QString> safe = app::safeFileName(name);
    // The expected name is built separately from safeFileName. Hidden characters go after the path
    // is cut, so two dots with one between them count as "..".
    const QString cleaned = app::withoutHiddenCharacters(lastComponent(name));
    const bool none = cleaned.isEmpty() || cleaned == QLatin1String(".") || cleaned == QLatin1String("..");
    require(safe.has_value() != none, "no name exactly when nothing, '.' or '..' is left");
    if (!safe)
        return;
    require(!safe->isEmpty() && *safe != QLatin1String(".") && *safe != QLatin1String(".."),
            "a name is never empty, '.' or '..'");
    require(!safe->contains(u'/') && !safe->contains(u'\\'), "a name is never a path");
    require(safe->isValidUtf16(), "a name is whole characters");
    require(!anyHidden(*safe), "a name holds no hidden character");
    require(safe->toUtf8().size() <= app::MaxFileNameBytes, "a name fits in 255 bytes of UTF-8");
    require(app::safeFileName(*safe) == safe, "a safe name stays as it is");
    // A UTF-8 character takes at most 4 bytes, so cutting at a character boundary wastes at most
    // 3: under a limit of 255, a cut name has 252 to 255 bytes.
    if (cleaned.toUtf8().size() <= app::MaxFileNameBytes)
        require(*safe == cleaned, "a name that fits is not cut");
    else
        require(safe->toUtf8().size() > app::MaxFileNameBytes - 4, "a cut takes no more than a character");
    const qsizetype dot = cleaned.lastIndexOf(u'.');
    // Position 0 is a leading dot, as in ".profile", and -1 is no dot; neither counts as an
    // extension. The 16 bytes include the dot.
    if (dot > 0 && cleaned.mid(dot).toUtf8().size() <= 16)
        require(safe->endsWith(cleaned.mid(dot)), "a short extension is kept");
}

void checkText(const QString& text)
{
    // This runs first because checkFileName relies on withoutHiddenCharacters for its expected
    // name, and a failed require aborts at once.
    checkHiddenGone(text);
    checkPrintableLine(text);
    checkFileName(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkText(fuzz::textOf(data, size));
    // Two bytes make one unit and an odd last byte is dropped: 5 bytes give 2 units. The copy
    // below fills them all.
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, units.size() * sizeof(QChar));
    checkText(units);
    return 0;
}
