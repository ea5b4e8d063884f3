#pragma once
// A property-list value: dictionary, array, string, data, date, integer, real or boolean,
// plus an absent (null) value that every lookup of a missing or wrong-typed entry answers.
// Values copy cheaply: containers are shared and copied on write.

#include <Vanta/VantaExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QSharedData>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>
#include <variant>
#include <vector>

class Error;
class Plist;
class PlistDictionary;
using PlistArray = std::vector<Plist>;

namespace detail {
struct PlistDictionaryData;
struct PlistArrayData;
}

class VANTA_EXPORT Plist
{
public:
    enum class Type { Null, Dictionary, Array, String, Data, Date, Integer, Real, Boolean };

    Plist() = default;
    Plist(const Plist &other);
    Plist(Plist &&other) noexcept;
    Plist &operator=(const Plist &other);
    Plist &operator=(Plist &&other) noexcept;
    ~Plist();
    Plist(const PlistDictionary &dictionary);
    Plist(PlistDictionary &&dictionary);
    Plist(const PlistArray &array);
    Plist(PlistArray &&array);
    Plist(const QString &string) : m_value(string) {}
    Plist(QString &&string) : m_value(std::move(string)) {}
    Plist(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}
    Plist(const QByteArray &data) : m_value(data) {}
    Plist(const QDateTime &date) : m_value(date) {}
    Plist(int value) : m_value(qint64(value)) {}
    Plist(qint64 value) : m_value(value) {}
    Plist(double value) : m_value(value) {}
    Plist(bool value) : m_value(value) {}
    /// An integer from an unsigned source; values above INT64_MAX stay exact (see `toUnsigned`).
    static Plist fromUnsigned(quint64 value);

    Type type() const
    {
        // The alternatives follow the order of Type; the last one holds integers above INT64_MAX.
        const size_t index = m_value.index();
        return index == std::variant_size_v<Variant> - 1 ? Type::Integer : Type(index);
    }
    bool isNull() const { return type() == Type::Null; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBoolean() const { return type() == Type::Boolean; }
    /// Integer or real.
    bool isNumber() const { return isInteger() || isReal(); }

    // Typed reads: a value of another type answers the fallback (wrong types count as absent).
    // Numbers convert between integer and real; nothing else converts.
    const PlistDictionary &toDictionary() const;
    const PlistArray &toArray() const;
    QString toString(const QString &fallback = {}) const;
    QByteArray toData(const QByteArray &fallback = {}) const;
    QDateTime toDate(const QDateTime &fallback = {}) const;
    qint64 toInteger(qint64 fallback = 0) const;
    double toReal(double fallback = 0.0) const;
    /// Integers from INT64_MAX+1 to UINT64_MAX are kept exactly: `toInteger` answers INT64_MAX
    /// for them (saturating), `toUnsigned` their value. Negative integers answer the fallback here.
    quint64 toUnsigned(quint64 fallback = 0) const;
    /// Whether this is an integer above INT64_MAX.
    bool isUnsignedBeyondInt64() const { return std::holds_alternative<quint64>(m_value); }
    bool toBool(bool fallback = false) const;

    // Mutable access; converts a value of another type into an empty container first.
    PlistDictionary &dictionary();
    PlistArray &array();

    /// Dictionary lookup; the null value when this is not a dictionary or has no such key.
    const Plist &operator[](QStringView key) const;
    /// Array element; the null value when out of range or not an array.
    const Plist &at(qsizetype index) const;
    /// Element count of a dictionary or array, else 0.
    qsizetype count() const;

    /// Deep equality. Dictionaries compare as maps (key order is ignored); reals compare exactly.
    bool operator==(const Plist &other) const;
    bool operator!=(const Plist &other) const { return !(*this == other); }

    static const Plist &null();

private:
    using Variant = std::variant<std::monostate, QExplicitlySharedDataPointer<detail::PlistDictionaryData>,
                                 QExplicitlySharedDataPointer<detail::PlistArrayData>, QString, QByteArray, QDateTime,
                                 qint64, double, bool, quint64>;
    Variant m_value;
};

/// A dictionary that keeps the order its keys were inserted in (writers may sort on request).
/// Lookup is by hash once the dictionary grows past a few keys.
class VANTA_EXPORT PlistDictionary
{
public:
    using Entry = std::pair<QString, Plist>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    PlistDictionary();
    PlistDictionary(std::initializer_list<Entry> entries);
    PlistDictionary(const PlistDictionary &other);
    PlistDictionary(PlistDictionary &&other) noexcept;
    PlistDictionary &operator=(const PlistDictionary &other);
    PlistDictionary &operator=(PlistDictionary &&other) noexcept;
    ~PlistDictionary();

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    bool contains(QStringView key) const;
    /// The value of `key`, or the null value.
    const Plist &value(QStringView key) const;
    const Plist &operator[](QStringView key) const { return value(key); }
    /// The stored value of `key`, or nullptr.
    Plist *find(QStringView key);
    /// Replaces the value of an existing key in place, else appends the key.
    void insert(const QString &key, Plist value);
    /// Appends without checking for a duplicate key; readers use it, then call `deduplicate()`.
    void append(QString key, Plist value);
    bool remove(QStringView key);
    void clear();
    void reserve(qsizetype count);
    QStringList keys() const;
    /// Sorts the entries by key (code-point order), as writers that need a stable form do.
    void sortKeys();
    /// Keeps the last value of every repeated key, in the position of its first occurrence.
    void deduplicate();

    // Typed lookups: a missing or wrong-typed value answers the fallback.
    QString stringValue(QStringView key, const QString &fallback = {}) const { return value(key).toString(fallback); }
    qint64 integerValue(QStringView key, qint64 fallback = 0) const { return value(key).toInteger(fallback); }
    double realValue(QStringView key, double fallback = 0.0) const { return value(key).toReal(fallback); }
    bool boolValue(QStringView key, bool fallback = false) const { return value(key).toBool(fallback); }
    const PlistDictionary &dictionaryValue(QStringView key) const { return value(key).toDictionary(); }
    const PlistArray &arrayValue(QStringView key) const { return value(key).toArray(); }

    const_iterator begin() const;
    const_iterator end() const;
    iterator begin();
    iterator end();

    bool operator==(const PlistDictionary &other) const;
    bool operator!=(const PlistDictionary &other) const { return !(*this == other); }

private:
    struct Impl;
    Impl *d;
};

// The shared containers behind Plist; complete here because every copy and destruction of a
// Plist, inlined wherever one is used, needs them.
namespace detail {
struct PlistDictionaryData : QSharedData
{
    PlistDictionary dictionary;
};

struct PlistArrayData : QSharedData
{
    PlistArray array;
};
} // namespace detail

namespace PlistIO {

enum class Format { XML, Binary, ASCII };

struct ReadOptions
{
    /// Deepest nesting of containers accepted; deeper input fails with PropertyListTooDeep.
    int maximumDepth = 512;
};

struct WriteOptions
{
    /// Write dictionary keys sorted (a stable form independent of insertion order).
    bool sortKeys = false;
    /// XML and ASCII: indent nested elements with tabs, as other writers do.
    bool indent = true;
    /// ASCII only: write integers, reals, booleans and dates in the typed form (<*I12>, <*R1.5>,
    /// <*BY>, <*D2026-01-02 03:04:05 +0000>) so they read back with their types. Off by default:
    /// the classic form has only strings, so they are written as plain strings ("12", "YES").
    bool typedASCIIValues = false;
};

/// Reads a property list in any of the three forms, recognised by its first bytes.
/// Malformed, truncated or too deeply nested input answers a null value and sets `error`.
VANTA_EXPORT Plist read(const QByteArray &bytes, Error *error, Format *detected = nullptr,
                        const ReadOptions &options = {});
VANTA_EXPORT Plist read(const QByteArray &bytes, Format format, Error *error, const ReadOptions &options = {});

/// Writes `value` in the given form. Null values inside containers are skipped;
/// a null top-level value writes an empty dictionary.
VANTA_EXPORT QByteArray write(const Plist &value, Format format, const WriteOptions &options = {});

/// Whether `bytes` start like a property list of some form (used to sniff files).
VANTA_EXPORT bool looksLikePropertyList(const QByteArray &bytes);

} // namespace PlistIO

