#include <Vanta/Plist.h>

#include "Plist_p.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

using detail::PlistArrayData;
using detail::PlistDictionaryData;

namespace {

// Dictionaries up to this size are searched linearly; larger ones build a hash index on first
// lookup. Most dictionaries read (a graphic's, a style element's) are this small and are looked
// up a dozen times each, which costs less than building an index would.
constexpr qsizetype LinearSearchLimit = 24;
// Dictionaries up to this size are checked for repeated keys pair by pair.
constexpr qsizetype PairwiseRepeatLimit = 8;
constexpr qsizetype FillingSearchLimit = 32;

const PlistDictionary &emptyDictionary()
{
    static const PlistDictionary empty;
    return empty;
}

const PlistArray &emptyArray()
{
    static const PlistArray empty;
    return empty;
}

bool realsEqual(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// QString's operator< compares UTF-16 code units, which puts characters above U+FFFF before
// U+E000..U+FFFF; shifting the surrogate range above them gives code-point order.
char32_t codePointOrderKey(char16_t unit)
{
    if (unit >= 0xE000)
        return char32_t(unit) - 0x800;
    if (unit >= 0xD800)
        return char32_t(unit) + 0x2000;
    return unit;
}

} // namespace

bool detail::codePointLess(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return codePointOrderKey(pa[i]) < codePointOrderKey(pb[i]);
    }
    return a.size() < b.size();
}

std::vector<const PlistDictionary::Entry *> detail::writableEntries(const PlistDictionary &dictionary,
                                                                    const PlistIO::WriteOptions &options)
{
    std::vector<const PlistDictionary::Entry *> entries;
    entries.reserve(size_t(dictionary.size()));
    for (const auto &entry : dictionary) {
        if (!entry.second.isNull())
            entries.push_back(&entry);
    }
    if (options.sortKeys) {
        std::stable_sort(entries.begin(), entries.end(), [](const auto *a, const auto *b) {
            return codePointLess(a->first, b->first);
        });
    }
    return entries;
}

// ---------------------------------------------------------------------------------------------
// Plist

// Out of line: inlined variant copies drown callers in false uninitialised-use warnings.
Plist::Plist(const Plist &other) = default;
Plist::Plist(Plist &&other) noexcept = default;
Plist &Plist::operator=(const Plist &other) = default;
Plist &Plist::operator=(Plist &&other) noexcept = default;
Plist::~Plist() = default;

Plist::Plist(const PlistDictionary &dictionary)
{
    auto *data = new PlistDictionaryData;
    data->dictionary = dictionary;
    m_value = QExplicitlySharedDataPointer<PlistDictionaryData>(data);
}

Plist::Plist(PlistDictionary &&dictionary)
{
    auto *data = new PlistDictionaryData;
    data->dictionary = std::move(dictionary);
    m_value = QExplicitlySharedDataPointer<PlistDictionaryData>(data);
}

Plist::Plist(const PlistArray &array)
{
    auto *data = new PlistArrayData;
    data->array = array;
    m_value = QExplicitlySharedDataPointer<PlistArrayData>(data);
}

Plist::Plist(PlistArray &&array)
{
    auto *data = new PlistArrayData;
    data->array = std::move(array);
    m_value = QExplicitlySharedDataPointer<PlistArrayData>(data);
}

Plist Plist::fromUnsigned(quint64 value)
{
    Plist result;
    if (value <= quint64(std::numeric_limits<qint64>::max()))
        result.m_value = qint64(value);
    else
        result.m_value = value;
    return result;
}

const PlistDictionary &Plist::toDictionary() const
{
    if (auto *p = std::get_if<QExplicitlySharedDataPointer<PlistDictionaryData>>(&m_value))
        return (*p)->dictionary;
    return emptyDictionary();
}

const PlistArray &Plist::toArray() const
{
    if (auto *p = std::get_if<QExplicitlySharedDataPointer<PlistArrayData>>(&m_value))
        return (*p)->array;
    return emptyArray();
}

QString Plist::toString(const QString &fallback) const
{
    if (auto *p = std::get_if<QString>(&m_value))
        return *p;
    return fallback;
}

QByteArray Plist::toData(const QByteArray &fallback) const
{
    if (auto *p = std::get_if<QByteArray>(&m_value))
        return *p;
    return fallback;
}

QDateTime Plist::toDate(const QDateTime &fallback) const
{
    if (auto *p = std::get_if<QDateTime>(&m_value))
        return *p;
    return fallback;
}

qint64 Plist::toInteger(qint64 fallback) const
{
    if (auto *p = std::get_if<qint64>(&m_value))
        return *p;
    if (std::holds_alternative<quint64>(m_value))
        return std::numeric_limits<qint64>::max();
    if (auto *p = std::get_if<double>(&m_value)) {
        // Out-of-range and NaN reals saturate rather than invoke undefined conversion.
        if (std::isnan(*p))
            return fallback;
        if (*p >= 9223372036854775807.0)
            return std::numeric_limits<qint64>::max();
        if (*p <= -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return qint64(*p);
    }
    return fallback;
}

quint64 Plist::toUnsigned(quint64 fallback) const
{
    if (auto *p = std::get_if<quint64>(&m_value))
        return *p;
    if (auto *p = std::get_if<qint64>(&m_value))
        return *p >= 0 ? quint64(*p) : fallback;
    if (auto *p = std::get_if<double>(&m_value)) {
        if (std::isnan(*p) || *p < 0)
            return fallback;
        if (*p >= 18446744073709551615.0)
            return std::numeric_limits<quint64>::max();
        return quint64(*p);
    }
    return fallback;
}

double Plist::toReal(double fallback) const
{
    if (auto *p = std::get_if<double>(&m_value))
        return *p;
    if (auto *p = std::get_if<qint64>(&m_value))
        return double(*p);
    if (auto *p = std::get_if<quint64>(&m_value))
        return double(*p);
    return fallback;
}

bool Plist::toBool(bool fallback) const
{
    if (auto *p = std::get_if<bool>(&m_value))
        return *p;
    return fallback;
}

PlistDictionary &Plist::dictionary()
{
    auto *p = std::get_if<QExplicitlySharedDataPointer<PlistDictionaryData>>(&m_value);
    if (!p) {
        m_value = QExplicitlySharedDataPointer<PlistDictionaryData>(new PlistDictionaryData);
        p = std::get_if<QExplicitlySharedDataPointer<PlistDictionaryData>>(&m_value);
    }
    p->detach();
    return (*p)->dictionary;
}

PlistArray &Plist::array()
{
    auto *p = std::get_if<QExplicitlySharedDataPointer<PlistArrayData>>(&m_value);
    if (!p) {
        m_value = QExplicitlySharedDataPointer<PlistArrayData>(new PlistArrayData);
        p = std::get_if<QExplicitlySharedDataPointer<PlistArrayData>>(&m_value);
    }
    p->detach();
    return (*p)->array;
}

const Plist &Plist::operator[](QStringView key) const
{
    if (auto *p = std::get_if<QExplicitlySharedDataPointer<PlistDictionaryData>>(&m_value))
        return (*p)->dictionary.value(key);
    return null();
}

const Plist &Plist::at(qsizetype index) const
{
    if (auto *p = std::get_if<QExplicitlySharedDataPointer<PlistArrayData>>(&m_value)) {
        if (index >= 0 && index < qsizetype((*p)->array.size()))
            return (*p)->array[size_t(index)];
    }
    return null();
}

qsizetype Plist::count() const
{
    if (auto *p = std::get_if<QExplicitlySharedDataPointer<PlistDictionaryData>>(&m_value))
        return (*p)->dictionary.size();
    if (auto *p = std::get_if<QExplicitlySharedDataPointer<PlistArrayData>>(&m_value))
        return qsizetype((*p)->array.size());
    return 0;
}

bool Plist::operator==(const Plist &other) const
{
    if (m_value.index() != other.m_value.index())
        return false;
    switch (type()) {
    case Type::Null:
        return true;
    case Type::Dictionary: {
        auto &a = std::get<QExplicitlySharedDataPointer<PlistDictionaryData>>(m_value);
        auto &b = std::get<QExplicitlySharedDataPointer<PlistDictionaryData>>(other.m_value);
        return a == b || a->dictionary == b->dictionary;
    }
    case Type::Array: {
        auto &a = std::get<QExplicitlySharedDataPointer<PlistArrayData>>(m_value);
        auto &b = std::get<QExplicitlySharedDataPointer<PlistArrayData>>(other.m_value);
        return a == b || a->array == b->array;
    }
    case Type::Real:
        return realsEqual(std::get<double>(m_value), std::get<double>(other.m_value));
    default:
        return m_value == other.m_value;
    }
}

namespace {

// The same value, with containers compared by identity and reals bit by bit.
bool sameLeaf(const Plist &x, const Plist &y)
{
    if (x.type() != y.type() || x.isUnsignedBeyondInt64() != y.isUnsignedBeyondInt64())
        return false;
    switch (x.type()) {
    case Plist::Type::Null:
        return true;
    case Plist::Type::Dictionary:
        return &x.toDictionary() == &y.toDictionary();
    case Plist::Type::Array:
        return &x.toArray() == &y.toArray();
    case Plist::Type::String:
        return x.toString() == y.toString();
    case Plist::Type::Data:
        return x.toData() == y.toData();
    case Plist::Type::Date:
        return x.toDate() == y.toDate();
    case Plist::Type::Integer:
        return x.toInteger() == y.toInteger() && x.toUnsigned() == y.toUnsigned();
    case Plist::Type::Real: {
        const double a = x.toReal();
        const double b = y.toReal();
        return std::memcmp(&a, &b, sizeof(double)) == 0;
    }
    case Plist::Type::Boolean:
        return x.toBool() == y.toBool();
    }
    return false;
}

} // namespace

bool detail::plistSameContents(const Plist &a, const Plist &b)
{
    if (a.type() != b.type())
        return false;
    if (a.isDictionary()) {
        const PlistDictionary &x = a.toDictionary();
        const PlistDictionary &y = b.toDictionary();
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const auto &p, const auto &q) {
            return p.first == q.first && sameLeaf(p.second, q.second);
        });
    }
    if (a.isArray()) {
        const PlistArray &x = a.toArray();
        const PlistArray &y = b.toArray();
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), sameLeaf);
    }
    return false;
}

const Plist &Plist::null()
{
    static const Plist value;
    return value;
}

// ---------------------------------------------------------------------------------------------
// PlistDictionary

struct PlistDictionary::Impl
{
    std::vector<Entry> entries;
    // Key -> position of its first occurrence; valid only while `indexed`. Copies of a value
    // share one dictionary, and copies may be read on several threads at once, so the index
    // is built under a lock and published with release ordering. Changes only ever happen to
    // a dictionary no other value shares, so they need no lock.
    mutable QHash<QString, qsizetype> index;
    mutable std::atomic<bool> indexed {false};
    mutable QBasicMutex indexLock;

    qsizetype indexOf(QStringView key) const
    {
        const qsizetype n = qsizetype(entries.size());
        if (n <= LinearSearchLimit) {
            // Keys of another length are passed over without comparing their characters.
            for (qsizetype i = 0; i < n; ++i) {
                const QString &entryKey = entries[size_t(i)].first;
                if (entryKey.size() == key.size() && entryKey == key)
                    return i;
            }
            return -1;
        }
        if (!indexed.load(std::memory_order_acquire)) {
            QMutexLocker locker(&indexLock);
            if (!indexed.load(std::memory_order_relaxed))
                buildIndex();
        }
        // QHash<QString> lookups take a QString: one over the view's characters, without
        // copying them (the lookup ends before the view does).
        auto it = index.constFind(QString::fromRawData(key.data(), key.size()));
        return it == index.cend() ? -1 : it.value();
    }

    void buildIndex() const
    {
        index.clear();
        index.reserve(qsizetype(entries.size()));
        for (qsizetype i = 0; i < qsizetype(entries.size()); ++i)
            addToIndex(entries[size_t(i)].first, i);
        indexed.store(true, std::memory_order_release);
    }

    void addToIndex(const QString &key, qsizetype position) const
    {
        auto it = index.find(key);
        if (it == index.end())
            index.insert(key, position);
    }

    void invalidateIndex()
    {
        indexed = false;
        index.clear();
    }

    void noteAppended()
    {
        if (indexed.load(std::memory_order_relaxed))
            addToIndex(entries.back().first, qsizetype(entries.size()) - 1);
    }
};

namespace {

// Empty dictionaries (most graphics' user data, values moved from) hold no storage until
// something is added: they read as one shared empty dictionary.
template<typename Impl>
const Impl &readable(const Impl *d)
{
    static const Impl empty;
    return d ? *d : empty;
}

template<typename Impl>
Impl &writable(Impl *&d)
{
    if (!d)
        d = new Impl;
    return *d;
}

} // namespace

PlistDictionary::PlistDictionary() : d(nullptr) {}

PlistDictionary::PlistDictionary(std::initializer_list<Entry> entries) : d(nullptr)
{
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

PlistDictionary::PlistDictionary(const PlistDictionary &other) : d(nullptr)
{
    if (!other.isEmpty())
        writable(d).entries = other.d->entries;
}

PlistDictionary::PlistDictionary(PlistDictionary &&other) noexcept : d(other.d)
{
    other.d = nullptr;
}

PlistDictionary &PlistDictionary::operator=(const PlistDictionary &other)
{
    if (this != &other) {
        if (other.isEmpty() && !d)
            return *this;
        writable(d).entries = readable(other.d).entries;
        d->invalidateIndex();
    }
    return *this;
}

PlistDictionary &PlistDictionary::operator=(PlistDictionary &&other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

PlistDictionary::~PlistDictionary()
{
    delete d;
}

qsizetype PlistDictionary::size() const
{
    return qsizetype(readable(d).entries.size());
}

bool PlistDictionary::contains(QStringView key) const
{
    return readable(d).indexOf(key) >= 0;
}

const Plist &PlistDictionary::value(QStringView key) const
{
    const qsizetype i = readable(d).indexOf(key);
    return i < 0 ? Plist::null() : d->entries[size_t(i)].second;
}

Plist *PlistDictionary::find(QStringView key)
{
    const qsizetype i = readable(d).indexOf(key);
    return i < 0 ? nullptr : &d->entries[size_t(i)].second;
}

void PlistDictionary::insert(const QString &key, Plist value)
{
    // A dictionary being filled (a style or a graphic written) is searched along its entries
    // while it is small: building its lookup index would cost more than the search.
    if (d && !d->indexed.load(std::memory_order_relaxed) && qsizetype(d->entries.size()) <= FillingSearchLimit) {
        for (Entry &entry : d->entries) {
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        }
        append(key, std::move(value));
        return;
    }
    if (Plist *existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    append(key, std::move(value));
}

void PlistDictionary::append(QString key, Plist value)
{
    writable(d).entries.emplace_back(std::move(key), std::move(value));
    d->noteAppended();
}

bool PlistDictionary::remove(QStringView key)
{
    const qsizetype i = readable(d).indexOf(key);
    if (i < 0)
        return false;
    d->entries.erase(d->entries.begin() + i);
    d->invalidateIndex();
    return true;
}

void PlistDictionary::clear()
{
    if (!d)
        return;
    d->entries.clear();
    d->invalidateIndex();
}

void PlistDictionary::reserve(qsizetype count)
{
    if (count > 0)
        writable(d).entries.reserve(size_t(count));
}

QStringList PlistDictionary::keys() const
{
    QStringList result;
    result.reserve(size());
    for (const Entry &entry : readable(d).entries)
        result.append(entry.first);
    return result;
}

void PlistDictionary::sortKeys()
{
    if (!d)
        return;
    std::stable_sort(d->entries.begin(), d->entries.end(),
                     [](const Entry &a, const Entry &b) { return detail::codePointLess(a.first, b.first); });
    d->invalidateIndex();
}

void PlistDictionary::deduplicate()
{
    if (!d)
        return;
    auto &entries = d->entries;
    const qsizetype n = qsizetype(entries.size());
    if (n < 2)
        return;
    bool repeated = false;
    if (n <= PairwiseRepeatLimit) {
        for (qsizetype i = 1; i < n && !repeated; ++i) {
            for (qsizetype j = 0; j < i; ++j) {
                if (entries[size_t(i)].first == entries[size_t(j)].first) {
                    repeated = true;
                    break;
                }
            }
        }
    } else {
        // Sorted key hashes show repeats without building the lookup index: most dictionaries
        // read are never looked up by key, or only once they are shared.
        std::vector<std::pair<size_t, qsizetype>> hashes;
        hashes.reserve(size_t(n));
        for (qsizetype i = 0; i < n; ++i)
            hashes.emplace_back(qHash(entries[size_t(i)].first), i);
        std::sort(hashes.begin(), hashes.end());
        for (size_t i = 1; i < hashes.size() && !repeated; ++i) {
            for (size_t j = i; j-- > 0 && hashes[j].first == hashes[i].first;) {
                if (entries[size_t(hashes[i].second)].first == entries[size_t(hashes[j].second)].first) {
                    repeated = true;
                    break;
                }
            }
        }
    }
    if (!repeated)
        return;
    std::vector<Entry> kept;
    QHash<QString, qsizetype> positions;
    for (Entry &entry : entries) {
        auto it = positions.constFind(entry.first);
        if (it != positions.cend()) {
            kept[size_t(it.value())].second = std::move(entry.second);
        } else {
            positions.insert(entry.first, qsizetype(kept.size()));
            kept.push_back(std::move(entry));
        }
    }
    entries = std::move(kept);
    d->index = std::move(positions);
    d->indexed.store(true, std::memory_order_release);
}

PlistDictionary::const_iterator PlistDictionary::begin() const
{
    return readable(d).entries.cbegin();
}

PlistDictionary::const_iterator PlistDictionary::end() const
{
    return readable(d).entries.cend();
}

PlistDictionary::iterator PlistDictionary::begin()
{
    // Callers may rewrite keys through the iterator.
    writable(d).invalidateIndex();
    return d->entries.begin();
}

PlistDictionary::iterator PlistDictionary::end()
{
    return writable(d).entries.end();
}

bool PlistDictionary::operator==(const PlistDictionary &other) const
{
    if (size() != other.size())
        return false;
    for (const Entry &entry : readable(d).entries) {
        const qsizetype i = readable(other.d).indexOf(entry.first);
        if (i < 0 || other.d->entries[size_t(i)].second != entry.second)
            return false;
    }
    return true;
}
