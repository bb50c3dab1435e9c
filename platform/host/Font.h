#pragma once

#include <QFont>
#include <QString>

namespace platform {

// A font as the host keeps it for a control: the face and the attributes a saved font has,
// the character set among them (QFont has no place for it).
struct Font {
    QString Name;
    double Size = 9;
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Charset = 0;

    QFont toQFont() const;

    bool operator==(const Font& other) const;
    bool operator!=(const Font& other) const { return !(*this == other); }
};

} // namespace platform
