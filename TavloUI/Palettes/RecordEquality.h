#pragma once
// Equality of shared layout records through their pointers, and of lists of them; and the
// string names of the small enumerations the layout stores.

#include <QtCore/QList>
#include <QtCore/QString>

#include <iterator>
#include <memory>
#include <optional>

/// Equal records (null equals only null).
template<typename Record>
bool sameRecord(const std::shared_ptr<Record> &a, const std::shared_ptr<Record> &b)
{
    if (!a || !b)
        return a == b;
    return *a == *b;
}

/// Same length and pairwise equal records.
template<typename Record>
bool sameRecords(const QList<std::shared_ptr<Record>> &a, const QList<std::shared_ptr<Record>> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameRecord(a[i], b[i]))
            return false;
    return true;
}

/// The value of an enumeration whose cases are named, in order, by `names`; none for any other
/// string (case-sensitive).
template<typename Enum, std::size_t N>
std::optional<Enum> enumFromName(const char *const (&names)[N], const QString &raw)
{
    for (std::size_t i = 0; i < N; ++i)
        if (raw == QLatin1String(names[i]))
            return static_cast<Enum>(i);
    return std::nullopt;
}
