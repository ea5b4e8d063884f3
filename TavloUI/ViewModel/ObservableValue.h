#pragma once
// The observable fields of the window's view models. Like Vanta's Property<T>, a store tells
// the observers only when the value changes under the field's equality; besides, a field can
// be stored so that it always tells (fields the view model announces on every store) or so
// that nobody hears of it (a flag written behind its observers' backs).
//
// Weak references use WeakEqual: equal when both point at the same object or both are gone.

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>

#include <functional>
#include <memory>
#include <utility>

template<typename T, typename Equal = std::equal_to<T>>
class ObservableValue
{
public:
    using Observer = std::function<void(const T &)>;

    ObservableValue() = default;
    explicit ObservableValue(T initialValue) : m_value(std::move(initialValue)) {}
    ObservableValue(const ObservableValue &) = delete;
    ObservableValue &operator=(const ObservableValue &) = delete;

    const T &get() const { return m_value; }
    operator const T &() const { return m_value; }

    /// Stores `value` and tells the observers, unless it equals the stored one (then nothing
    /// is stored). Answers whether it changed.
    bool set(T value)
    {
        if (Equal{}(m_value, value))
            return false;
        setAlways(std::move(value));
        return true;
    }
    /// Stores `value` and tells the observers, equal or not.
    void setAlways(T value)
    {
        m_value = std::move(value);
        const T current = m_value;
        m_observers.notify(current);
    }
    /// Stores `value` without telling anybody.
    void setQuietly(T value) { m_value = std::move(value); }

    /// Calls `observer` with the new value after each change, until the token goes away.
    [[nodiscard]] NotificationToken observe(Observer observer) { return m_observers.add(std::move(observer)); }

private:
    T m_value{};
    CallbackList<const T &> m_observers;
};

/// Equality of weak references: the same live object, or both gone.
template<typename T>
struct WeakEqual
{
    bool operator()(const std::weak_ptr<T> &a, const std::weak_ptr<T> &b) const { return a.lock() == b.lock(); }
};

/// A weak reference kept as an observable field.
template<typename T>
using ObservableWeak = ObservableValue<std::weak_ptr<T>, WeakEqual<T>>;

/// Equality that never holds: every store tells the observers.
template<typename T>
struct NeverEqual
{
    bool operator()(const T &, const T &) const { return false; }
};
