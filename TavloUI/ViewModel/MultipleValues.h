#pragma once
// The value an inspector shows for one property of everything selected: the selected objects
// agree on one value, disagree, or none of them has the property. Every inspected property is
// kept as a MultipleValues, and every control binds to one; an edit always writes `one`.
//
// T needs equality and hashing (std::hash, or a qHash found by argument lookup), as the
// distinct values are kept in a set.

#include <TavloUI/ViewModel/VTColorHash.h>

#include <QtCore/QHashFunctions>

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>

/// Hashes a value through std::hash when the type has one, through qHash otherwise.
template<typename T>
struct MultipleValuesHasher
{
    std::size_t operator()(const T &value) const
    {
        if constexpr (std::is_default_constructible_v<std::hash<T>>)
            return std::hash<T>{}(value);
        else
            return qHash(value);
    }
};

/// Tells values apart: with their ==, and shared immutable objects (style elements) by what
/// they hold, not by which object they are, so two graphics with equal styles agree.
template<typename T>
struct MultipleValuesEqual
{
    bool operator()(const T &left, const T &right) const { return left == right; }
};

template<typename T>
struct MultipleValuesEqual<std::shared_ptr<const T>>
{
    bool operator()(const std::shared_ptr<const T> &left, const std::shared_ptr<const T> &right) const
    {
        return left == right || (left && right && *left == *right);
    }
};

/// Shared immutable objects hash alike when they are equal: by their colour when they have
/// one (equal objects have equal colours), else all alike.
template<typename T>
struct MultipleValuesHasher<std::shared_ptr<const T>>
{
    std::size_t operator()(const std::shared_ptr<const T> &value) const
    {
        if constexpr (requires(const T &t) { qHash(t.color()); })
            return value ? qHash(value->color()) : 0;
        else
            return value ? 1 : 0;
    }
};

/// How gathering treats a selection that disagrees.
enum class MultipleValuesGathering {
    StopAtFirstDifference, ///< the usual refresh: `multiple` without its set, later objects unasked
    CollectAllValues,      ///< ask every object and keep every distinct value
};

template<typename T>
class MultipleValues
{
public:
    using Set = std::unordered_set<T, MultipleValuesHasher<T>, MultipleValuesEqual<T>>;

    /// The cases, in their declaration order.
    enum class Case { Multiple, One, None };

    /// `none`.
    MultipleValues() = default;

    /// The selection disagrees; `values` holds every distinct value, or is absent when the
    /// gathering stopped at the first difference.
    static MultipleValues multiple(std::optional<Set> values = std::nullopt)
    {
        MultipleValues result;
        result.m_case = Case::Multiple;
        result.m_set = std::move(values);
        return result;
    }
    static MultipleValues one(T value)
    {
        MultipleValues result;
        result.m_case = Case::One;
        result.m_single = std::move(value);
        return result;
    }
    static MultipleValues none() { return MultipleValues(); }

    /// `none` for an empty set, `one` for a single element, `multiple` with the whole set
    /// otherwise.
    explicit MultipleValues(Set values)
    {
        if (values.size() == 1) {
            m_case = Case::One;
            m_single = *values.begin();
        } else if (values.size() > 1) {
            m_case = Case::Multiple;
            m_set = std::move(values);
        }
    }

    /// Gathers the property that `getter` reads (as an optional T) from each of `objects`, in
    /// order. Objects for which the getter yields nothing never make the result mixed.
    template<typename Objects, typename Getter>
        requires std::invocable<Getter &, decltype(*std::begin(std::declval<const Objects &>()))>
    MultipleValues(const Objects &objects, Getter getter,
                   MultipleValuesGathering gathering = MultipleValuesGathering::StopAtFirstDifference)
    {
        if (gathering == MultipleValuesGathering::CollectAllValues) {
            Set values;
            // Neighbours in a selection mostly agree: a value equal to the one before is
            // already in the set, and is not hashed again.
            const T *previous = nullptr;
            for (const auto &object : objects) {
                if (std::optional<T> value = getter(object)) {
                    if (!previous || !MultipleValuesEqual<T>{}(*value, *previous))
                        previous = &*values.insert(std::move(*value)).first;
                }
            }
            *this = MultipleValues(std::move(values));
            return;
        }
        std::optional<T> current;
        for (const auto &object : objects) {
            std::optional<T> value = getter(object);
            if (!value)
                continue;
            if (!current) {
                current = std::move(value);
            } else if (!MultipleValuesEqual<T>{}(*value, *current)) {
                m_case = Case::Multiple;
                return;
            }
        }
        if (current) {
            m_case = Case::One;
            m_single = std::move(current);
        }
    }

    Case valueCase() const { return m_case; }
    bool isMultiple() const { return m_case == Case::Multiple; }
    bool isOne() const { return m_case == Case::One; }
    bool isNone() const { return m_case == Case::None; }

    /// The value of `one`; absent otherwise.
    const std::optional<T> &singleValue() const { return m_single; }
    /// The set of `multiple`, which may itself be absent; absent for the other cases.
    const std::optional<Set> &multipleSet() const { return m_set; }
    /// Every value: the set of `multiple` (absent when it was not collected), a set of the
    /// value of `one`, nothing for `none`.
    std::optional<Set> allValues() const
    {
        switch (m_case) {
        case Case::Multiple:
            return m_set;
        case Case::One:
            return Set{*m_single};
        case Case::None:
            break;
        }
        return std::nullopt;
    }

    /// The first of allValues() without copying them: the value of `one`, the first of the
    /// set of `multiple` (null where it was not collected), null for `none`.
    const T *firstValue() const
    {
        if (m_case == Case::One)
            return &*m_single;
        if (m_case == Case::Multiple && m_set && !m_set->empty())
            return &*m_set->begin();
        return nullptr;
    }

    /// For optional element types: whether this is `one` of a present value.
    bool hasNonNilSingleValue() const
        requires requires(const T &t) {
            t == std::nullopt;
        }
    {
        return m_case == Case::One && !(*m_single == std::nullopt);
    }

    /// Two mixed values are equal whatever their sets hold; `one` compares its values.
    friend bool operator==(const MultipleValues &left, const MultipleValues &right)
    {
        if (left.m_case != right.m_case)
            return false;
        return left.m_case != Case::One || MultipleValuesEqual<T>{}(*left.m_single, *right.m_single);
    }

    /// Hashes the case number (Multiple 2, One 1, None 0), and for `one` its value after it:
    /// equal values hash alike.
    std::size_t hashValue(std::size_t seed = 0) const
    {
        QtPrivate::QHashCombine combine;
        switch (m_case) {
        case Case::None:
            return combine(seed, 0);
        case Case::One:
            return combine(combine(seed, 1), MultipleValuesHasher<T>{}(*m_single));
        case Case::Multiple:
            break;
        }
        return combine(seed, 2);
    }
    friend std::size_t qHash(const MultipleValues &values, std::size_t seed = 0) { return values.hashValue(seed); }

private:
    Case m_case = Case::None;
    std::optional<T> m_single;
    std::optional<Set> m_set;
};

template<typename T>
struct std::hash<MultipleValues<T>>
{
    std::size_t operator()(const MultipleValues<T> &values) const { return values.hashValue(); }
};
