#pragma once
// How every palette control is tied to the value it edits: a binding reads the value, writes
// it, and tells the control when it changed elsewhere. Bindings are small copyable values; a
// derived binding (a plain length shown as a mixed value, a mixed value as an optional
// number) maps both ways over another one.

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <functional>
#include <memory>
#include <utility>

template<typename T>
class ControlBinding
{
public:
    using Observer = std::function<void(const T &)>;

    ControlBinding() = default;
    ControlBinding(std::function<T()> get, std::function<void(const T &)> set,
                   std::function<NotificationToken(Observer)> observe = {})
        : m_get(std::move(get)), m_set(std::move(set)), m_observe(std::move(observe))
    {
    }

    /// A binding to `value`, which must outlive it.
    static ControlBinding to(AnyObservableValue<T> &value)
    {
        return ControlBinding([&value] { return value.value(); }, [&value](const T &v) { value.setValue(v); },
                              [&value](Observer observer) { return value.observe(std::move(observer)); });
    }
    /// A binding to a value owned by the binding (and its copies): for controls that stand alone.
    static ControlBinding constant(T initial)
    {
        auto property = std::make_shared<Property<T>>(std::move(initial));
        return ControlBinding([property] { return property->value(); },
                              [property](const T &v) { property->setValue(v); },
                              [property](Observer observer) { return property->observe(std::move(observer)); });
    }

    bool isValid() const { return bool(m_get); }
    T value() const { return m_get ? m_get() : T{}; }
    void setValue(const T &value) const
    {
        if (m_set)
            m_set(value);
    }
    /// Calls `observer` after each outside change until the token goes away; a binding that
    /// cannot be observed gives an empty token.
    [[nodiscard]] NotificationToken observe(Observer observer) const
    {
        return m_observe ? m_observe(std::move(observer)) : NotificationToken();
    }

    /// A binding of another type over this one: `read` maps each value read, `write` answers
    /// the value to write back for a new one, or nothing to write nothing.
    template<typename U, typename Read, typename Write>
    ControlBinding<U> map(Read read, Write write) const
    {
        ControlBinding self = *this;
        return ControlBinding<U>(
            [self, read] { return U(read(self.value())); },
            [self, write](const U &u) {
                if (auto back = write(u))
                    self.setValue(*back);
            },
            [self, read](typename ControlBinding<U>::Observer observer) {
                return self.observe([read, observer](const T &t) { observer(U(read(t))); });
            });
    }

private:
    std::function<T()> m_get;
    std::function<void(const T &)> m_set;
    std::function<NotificationToken(Observer)> m_observe;
};
