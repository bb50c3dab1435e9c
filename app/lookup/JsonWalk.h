#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace app {

// A walk over JSON text for what QJsonObject forgets: the order of an object's members, which it
// keeps sorted by name. It is for text that Qt's parser has taken, which has checked its grammar;
// the walk checks only the structure it reads, and never reads past the text.

// A member as the text holds it: its name unescaped as Qt's parser unescapes it, and the text of
// its value.
struct JsonMember {
    QString name;
    QStringView value;
};

// The text of the one value of a JSON document: without the byte order mark Qt's parser skips and
// the blanks around it.
QStringView documentValue(QStringView document);

// The members of the object whose text `value` is, in the text's order, a name given twice as
// often as it stands. Nothing when `value` is not one whole object.
std::optional<QList<JsonMember>> membersOf(QStringView value);

// The text of each element of the array whose text `value` is, in order. Nothing when `value` is
// not one whole array.
std::optional<QList<QStringView>> elementsOf(QStringView value);

} // namespace app
