/*
 * Keeps a one-to-one pairing of raw enumeration values and names in a short list that is searched
 * from the front. setName refuses whatever would break the pairing, and as it alone adds entries,
 * both lookups can stop at their first match.
 */
#include "VFEnumNameTable.h"

#include "PreferenceErrors.h"

#include <Vanta/Error.h>

VFEnumNameTable::VFEnumNameTable(int defaultEnumValue)
    : m_defaultEnumValue(defaultEnumValue)
{
}

bool VFEnumNameTable::setName(const QString &name, int enumValue, Error *error)
{
    if (name.isEmpty())
        return setError(error, Error(VFPreferenceErrors::Domain, VFPreferenceErrors::EnumNameConflict,
                                     QStringLiteral("An enumeration value cannot have an empty name."),
                                     QStringLiteral("Value %1 was given an empty name.").arg(enumValue)));
    for (const Entry &entry : std::as_const(m_entries)) {
        // Tested before the conflict check, which the same pair would also meet. With 1 named "a",
        // giving "a" to 1 again succeeds, while "b" for 1 and "a" for 2 are refused.
        if (entry.value == enumValue && entry.name == name)
            return true;
        if (entry.value == enumValue || entry.name == name)
            return setError(error,
                            Error(VFPreferenceErrors::Domain, VFPreferenceErrors::EnumNameConflict,
                                  QStringLiteral("The enumeration name \"%1\" conflicts with an existing name.").arg(name),
                                  QStringLiteral("\"%1\" already names %2.").arg(entry.name).arg(entry.value)));
    }
    m_entries.append({enumValue, name});
    return true;
}

QString VFEnumNameTable::nameForEnum(int enumValue) const
{
    for (const Entry &entry : m_entries)
        if (entry.value == enumValue)
            return entry.name;
    return {};
}

int VFEnumNameTable::enumForName(const QString &name) const
{
    if (!name.isEmpty())
        for (const Entry &entry : m_entries)
            if (entry.name == name)
                return entry.value;
    // Also the answer for a name that really belongs to the default value; hasName() tells the two
    // apart.
    return m_defaultEnumValue;
}

bool VFEnumNameTable::hasEnumValue(int enumValue) const
{
    // Works because setName never stores an empty name.
    return !nameForEnum(enumValue).isEmpty();
}

bool VFEnumNameTable::hasName(const QString &name) const
{
    for (const Entry &entry : m_entries)
        if (entry.name == name)
            return true;
    return false;
}

QList<int> VFEnumNameTable::enumValues() const
{
    QList<int> values;
    values.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        values.append(entry.value);
    return values;
}
