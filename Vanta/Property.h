#pragma once
// Observable values for view models: a value with change callbacks, equality-gated, usable
// without a QApplication. Single-threaded: use a value on the thread that owns it (the UI's
// values live on the main thread).
//
// AnyObservableValue<T> is the read-write interface controls bind to; Property<T> is the plain
// stored value, ObservablePreference<T> one backed by a user preference. CompactProperty<T> is a
// Property for values that many model objects hold and few observers watch.

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>

#include <QtCore/QtGlobal>

#include <functional>
#include <memory>
#include <utility>

template<typename T>
class AnyObservableValue
{
public:
    using Observer = std::function<void(const T &)>;

    virtual ~AnyObservableValue() = default;

    virtual T value() const = 0;
    /// Changes the value; observers hear of it only when the value actually changes.
    virtual void setValue(const T &value) = 0;
    /// Calls `observer` with the new value after each change, until the token goes away.
    [[nodiscard]] virtual NotificationToken observe(Observer observer) = 0;
};

/// A two-way binding of a control to a value: the control reads `get`, writes through `set`.
template<typename T>
struct ValueBinding
{
    std::function<T()> get;
    std::function<void(const T &)> set;
};

/// The binding a control uses for `value`; the value must outlive the binding.
template<typename T>
ValueBinding<T> bindingForObservableValue(AnyObservableValue<T> &value)
{
    return {[&value] { return value.value(); }, [&value](const T &newValue) { value.setValue(newValue); }};
}

template<typename T>
class Property : public AnyObservableValue<T>
{
public:
    using typename AnyObservableValue<T>::Observer;

    Property() = default;
    explicit Property(T initialValue) : m_value(std::move(initialValue)) {}
    Property(const Property &) = delete;
    Property &operator=(const Property &) = delete;

    T value() const override { return m_value; }
    const T &get() const { return m_value; }

    /// Stores `value` and tells the observers, unless it equals the current value.
    /// Answers whether the value changed.
    bool set(const T &value)
    {
        if (m_value == value)
            return false;
        m_value = value;
        // Observers get a copy, as one of them may set the property again. That nested set tells
        // every observer the newer value, so this delivery stops: nobody is left holding a stale one.
        const T current = m_value;
        const quint64 generation = ++m_generation;
        m_observers.notifyWhile([this, generation] { return m_generation == generation; }, current);
        return true;
    }
    void setValue(const T &value) override { set(value); }

    [[nodiscard]] NotificationToken observe(Observer observer) override { return m_observers.add(std::move(observer)); }

    /// Binds the property two ways to `source`: it takes the source's value now and follows its
    /// changes, and its own changes are written to the source (never echoing back a value it just
    /// received). The binding ends with the token; `source` and this property must outlive it.
    [[nodiscard]] NotificationToken bind(AnyObservableValue<T> &source)
    {
        set(source.value());
        auto fromSource = source.observe([this](const T &v) {
            m_receiving = true;
            set(v);
            m_receiving = false;
        });
        auto toSource = observe([this, &source](const T &v) {
            if (!m_receiving)
                source.setValue(v);
        });
        auto pair = std::make_shared<std::pair<NotificationToken, NotificationToken>>(std::move(fromSource),
                                                                                      std::move(toSource));
        return NotificationToken([pair] {
            pair->first.remove();
            pair->second.remove();
        });
    }

    bool hasObservers() const { return !m_observers.isEmpty(); }

private:
    T m_value{};
    CallbackList<const T &> m_observers;
    bool m_receiving = false;
    quint64 m_generation = 0;
};

/// A Property that costs no more than its value until someone observes it: for values that
/// every graphic of a document carries and only an inspector or a test watches. get() and set()
/// behave as Property's; observable() makes the observed side on first use.
template<typename T>
class CompactProperty
{
public:
    CompactProperty() = default;
    explicit CompactProperty(T initialValue) : m_value(std::move(initialValue)) {}
    CompactProperty(const CompactProperty &) = delete;
    CompactProperty &operator=(const CompactProperty &) = delete;

    const T &get() const { return m_value; }
    /// Stores `value` and tells the observers, unless it equals the current value.
    /// Answers whether the value changed.
    bool set(const T &value)
    {
        if (m_value == value)
            return false;
        m_value = value;
        if (m_observed)
            m_observed->property.set(value);
        return true;
    }
    AnyObservableValue<T> &observable()
    {
        if (!m_observed)
            m_observed = std::make_unique<Observed>(*this);
        return *m_observed;
    }

private:
    // The observers' side: a Property kept equal to the value, which delivers the changes.
    struct Observed final : AnyObservableValue<T>
    {
        explicit Observed(CompactProperty &owner) : owner(owner), property(owner.m_value) {}
        T value() const override { return owner.m_value; }
        void setValue(const T &value) override { owner.set(value); }
        [[nodiscard]] NotificationToken observe(typename AnyObservableValue<T>::Observer observer) override
        {
            return property.observe(std::move(observer));
        }
        CompactProperty &owner;
        Property<T> property;
    };
    T m_value{};
    std::unique_ptr<Observed> m_observed;
};
