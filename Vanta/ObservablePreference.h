#pragma once
// An observable value bound to one preference key, for view models and preference panes.
//
// Reading answers the preference's current value; writing stores it at once. Every change of the
// key - made through this value, another ObservablePreference of the key, VFPreference or
// VFPreferenceWrapper - is published to the observers of every ObservablePreference of that key,
// once, and only when the value (as T) actually changed. Main thread only.
//
// T may be bool, an integer type, double, QString, VFColorValue, an enumeration (read and written
// as the preference's enumerated value, i.e. by name for an enumerated preference), or any type
// QVariant converts.

#include <Vanta/Property.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QVariant>

#include <memory>
#include <type_traits>

namespace detail {

template<typename T>
struct PreferenceValueTraits
{
    static T read(const VFPreference &preference)
    {
        if constexpr (std::is_same_v<T, bool>)
            return preference.boolValue();
        else if constexpr (std::is_enum_v<T>)
            return static_cast<T>(preference.enumeratedValue());
        else if constexpr (std::is_integral_v<T>)
            return static_cast<T>(preference.integerValue());
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(preference.doubleValue());
        else if constexpr (std::is_same_v<T, VFColorValue>)
            return preference.colorValue();
        else
            return preference.objectValue().template value<T>();
    }

    static void write(VFPreference &preference, const T &value)
    {
        if constexpr (std::is_same_v<T, bool>)
            preference.setBoolValue(value);
        else if constexpr (std::is_enum_v<T>)
            preference.setEnumeratedValue(static_cast<int>(value));
        else if constexpr (std::is_integral_v<T>)
            preference.setIntegerValue(static_cast<qint64>(value));
        else if constexpr (std::is_floating_point_v<T>)
            preference.setDoubleValue(static_cast<double>(value));
        else if constexpr (std::is_same_v<T, VFColorValue>)
            preference.setColorValue(value);
        else
            preference.setObjectValue(QVariant::fromValue(value));
    }

    static QVariant toVariant(const T &value)
    {
        if constexpr (std::is_enum_v<T>)
            return static_cast<int>(value);
        else if constexpr (std::is_same_v<T, VFColorValue>)
            return value.toString();
        else
            return QVariant::fromValue(value);
    }
};

} // namespace detail

template<typename T>
class ObservablePreference : public AnyObservableValue<T>
{
public:
    using typename AnyObservableValue<T>::Observer;
    using Traits = detail::PreferenceValueTraits<T>;

    /// An observable of `key`, registering `defaultValue` as its default unless it has one.
    static std::shared_ptr<ObservablePreference> observable(const QString &key, const T &defaultValue)
    {
        return observable(VFPreference::preferenceForKey(key, Traits::toVariant(defaultValue)));
    }
    /// An observable over an existing preference object (null: nothing).
    static std::shared_ptr<ObservablePreference> observable(VFPreference *preference)
    {
        if (!preference)
            return nullptr;
        return std::make_shared<ObservablePreference>(preference);
    }

    explicit ObservablePreference(VFPreference *preference)
        : m_preference(preference)
        , m_box(Traits::read(*preference))
    {
        m_preferenceToken = VFPreference::addObserverForPreference(
            preference, [this](VFPreference *changed) { m_box.set(Traits::read(*changed)); });
    }
    ObservablePreference(const ObservablePreference &) = delete;
    ObservablePreference &operator=(const ObservablePreference &) = delete;

    VFPreference *preference() const { return m_preference; }

    T value() const override { return m_box.value(); }
    /// Stores `value` in the preference (the box follows through the preference's observer).
    void setValue(const T &value) override { Traits::write(*m_preference, value); }
    [[nodiscard]] NotificationToken observe(Observer observer) override { return m_box.observe(std::move(observer)); }

private:
    VFPreference *m_preference;
    Property<T> m_box;
    NotificationToken m_preferenceToken;
};

/// The observable of an enumerated preference, typed by the enumeration.
template<typename Enum>
    requires std::is_enum_v<Enum>
using EnumMappingObservablePreference = ObservablePreference<Enum>;
