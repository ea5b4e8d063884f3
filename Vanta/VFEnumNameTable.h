#pragma once
// A table of names for the raw values of an enumeration, with a default raw value, for
// preferences that store the name of the chosen value rather than its number.

#include <Vanta/VantaExport.h>

#include <QtCore/QList>
#include <QtCore/QString>

class Error;

class VANTA_EXPORT VFEnumNameTable
{
public:
    explicit VFEnumNameTable(int defaultEnumValue = 0);

    int defaultEnumValue() const { return m_defaultEnumValue; }

    /// Names `enumValue`. Refuses (false, with an error) an empty name, a name already given to
    /// another value, and a value that already has another name; giving the same pair again is fine.
    bool setName(const QString &name, int enumValue, Error *error = nullptr);

    /// The name of `enumValue`, or an empty string when it has none.
    QString nameForEnum(int enumValue) const;
    /// The value named `name`, or the default value for an empty or unknown name.
    int enumForName(const QString &name) const;
    bool hasEnumValue(int enumValue) const;
    bool hasName(const QString &name) const;

    /// The named values in the order they were named.
    QList<int> enumValues() const;
    int count() const { return int(m_entries.size()); }

    bool operator==(const VFEnumNameTable &other) const = default;

private:
    struct Entry
    {
        int value;
        QString name;
        bool operator==(const Entry &) const = default;
    };
    int m_defaultEnumValue;
    QList<Entry> m_entries;
};
