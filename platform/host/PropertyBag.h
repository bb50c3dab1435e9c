#pragma once

#include "platform/host/Font.h"
#include "platform/surface/Picture.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <cstdint>

Q_DECLARE_METATYPE(platform::Font)
Q_DECLARE_METATYPE(platform::Picture)

namespace platform {

// Where a container keeps a control's saved properties, as JSON text. Values are text, integers
// of any width, booleans, fonts and pictures (as base64 PNG); they compare by what they hold, so
// a 32-bit 0 equals a 16-bit 0. Keys match without regard to letter case.
class PropertyBag {
public:
    PropertyBag() = default;
    // Text that is not a JSON object gives an empty bag.
    static PropertyBag fromJson(const QByteArray& json);
    QByteArray toJson() const;

    // The value stored under `name`, or `defaultValue` when nothing is.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores nothing (and forgets any earlier value) when the value equals the default.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QString storedKey(const QString& name) const;

    QJsonObject m_values;
};

// Conversions of a read value to a property's type. A value that does not convert gives the
// fallback, the property's default.
QString toText(const QVariant& value, const QString& fallback);
std::int32_t toLong(const QVariant& value, std::int32_t fallback);
bool toBoolean(const QVariant& value, bool fallback);
Font toFont(const QVariant& value, const Font& fallback);
Picture toPicture(const QVariant& value, const Picture& fallback);

} // namespace platform
