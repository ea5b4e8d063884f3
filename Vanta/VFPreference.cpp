/*
 * Gives typed access to preferences whose values live in one shared PreferenceStore. The registry
 * hands out one object per key, and that object holds just the key and an optional table of
 * enumeration names. Values are read from the store at each call, so an object kept by a caller
 * has no copy of its own to go stale. Boolean, number and colour getters try the stored value,
 * then the registered default, then a fixed fallback.
 */
#include "VFPreference.h"

#include "PreferenceErrors.h"
#include "PreferenceStore_p.h"

#include <Vanta/Error.h>

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

// Owns every preference object; they live until the process ends.
struct VFPreferenceRegistry
{
    std::mutex mutex;
    QHash<QString, std::shared_ptr<VFPreference>> preferences;

    static VFPreferenceRegistry &instance()
    {
        static VFPreferenceRegistry registry;
        return registry;
    }

    VFPreference *preference(const QString &key, const VFEnumNameTable *enumeration)
    {
        std::lock_guard lock(mutex);
        // For a new key this inserts a null pointer, filled in below under the same lock, so
        // threads asking for one key at once get the same object.
        auto &slot = preferences[key];
        if (!slot)
            slot = std::shared_ptr<VFPreference>(new VFPreference(key));
        // The first table given for a key stays. An object first requested without one gains it
        // here, and so do callers already holding the pointer.
        if (enumeration && !slot->m_enumeration)
            slot->m_enumeration = *enumeration;
        // The pointer leads to the heap object, not into the hash, so it survives a rehash.
        return slot.get();
    }
};

namespace {

detail::PreferenceStore &store()
{
    return detail::PreferenceStore::instance();
}

// A stored value of the wrong type counts as absent: try the stored value, then the default.
template<typename Result, typename Convert>
Result convertedValue(const QString &key, Result fallback, Convert convert)
{
    // With "abc" stored and 5 registered, an integer read fails to convert the text and answers 5;
    // with no default registered it reaches the fallback, 0.
    if (store().hasStoredValue(key))
        if (auto value = convert(store().storedValue(key)))
            return *value;
    if (auto value = convert(store().registeredDefault(key)))
        return *value;
    return fallback;
}

std::optional<qint64> toInteger(const QVariant &value)
{
    bool ok = false;
    const qint64 result = value.toLongLong(&ok);
    return ok ? std::optional(result) : std::nullopt;
}

std::optional<double> toDouble(const QVariant &value)
{
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok ? std::optional(result) : std::nullopt;
}

std::optional<bool> toBool(const QVariant &value)
{
    // INI files give back "true" / "false" texts; numbers count as in C.
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("no"))
            return false;
        // Text such as "2" is true and "0" is false. "maybe" gives no value, so the caller moves
        // on to the default instead of reading false.
        if (auto number = toInteger(value))
            return *number != 0;
        return std::nullopt;
    }
    if (!value.canConvert<bool>())
        return std::nullopt;
    return value.toBool();
}

std::optional<VFColorValue> toColor(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return VFColorValue::fromString(value.toString());
}

} // namespace

VFPreference::VFPreference(QString key)
    : m_key(std::move(key))
{
}

VFPreference *VFPreference::preferenceForKey(const QString &key)
{
    return VFPreferenceRegistry::instance().preference(key, nullptr);
}

VFPreference *VFPreference::preferenceForKey(const QString &key, const QVariant &defaultValue)
{
    store().registerDefaultIfAbsent(key, defaultValue);
    return preferenceForKey(key);
}

VFPreference *VFPreference::preferenceForKey(const QString &key, const VFEnumNameTable &enumeration)
{
    return VFPreferenceRegistry::instance().preference(key, &enumeration);
}

void VFPreference::registerDefaults(const QVariantMap &defaults)
{
    store().registerDefaults(defaults);
}

NotificationToken VFPreference::addObserverForPreference(VFPreference *preference,
                                                         std::function<void(VFPreference *)> block)
{
    if (!preference || !block)
        return {};
    // The raw pointer captured here relies on the registry never dropping an object.
    return store().addObserver(preference->key(), [preference, block = std::move(block)] { block(preference); });
}

void VFPreference::setStorageFile(const QString &iniFilePath)
{
    store().setStorageFile(iniFilePath);
}

QVariant VFPreference::objectValue() const
{
    const QVariant value = store().value(m_key);
    // With nothing stored or registered, the table's own default stands in, as a name, the form
    // setEnumeratedValue() stores.
    if (!value.isValid() && m_enumeration)
        return m_enumeration->nameForEnum(m_enumeration->defaultEnumValue());
    return value;
}

void VFPreference::setObjectValue(const QVariant &value)
{
    store().setValue(m_key, value);
}

bool VFPreference::boolValue() const
{
    return convertedValue<bool>(m_key, false, toBool);
}

void VFPreference::setBoolValue(bool value)
{
    store().setValue(m_key, value);
}

qint64 VFPreference::integerValue() const
{
    return convertedValue<qint64>(m_key, 0, toInteger);
}

void VFPreference::setIntegerValue(qint64 value)
{
    store().setValue(m_key, value);
}

double VFPreference::doubleValue() const
{
    return convertedValue<double>(m_key, 0.0, toDouble);
}

void VFPreference::setDoubleValue(double value)
{
    store().setValue(m_key, value);
}

QString VFPreference::stringValue() const
{
    return objectValue().toString();
}

void VFPreference::setStringValue(const QString &value)
{
    store().setValue(m_key, value);
}

int VFPreference::enumeratedValue() const
{
    if (!m_enumeration)
        return int(integerValue());
    // The stored value is looked up as a name even if it is a number, for example one written
    // before the table was attached.
    return m_enumeration->enumForName(objectValue().toString());
}

bool VFPreference::setEnumeratedValue(int value, Error *error)
{
    if (!m_enumeration) {
        setIntegerValue(value);
        return true;
    }
    // An empty name means the table lacks this value, and the store is left unchanged. Storing
    // names lets the enumeration be renumbered without changing what saved settings mean.
    const QString name = m_enumeration->nameForEnum(value);
    if (name.isEmpty())
        return setError(error, Error(VFPreferenceErrors::Domain, VFPreferenceErrors::EnumValueUnknown,
                                     QStringLiteral("The preference \"%1\" has no value %2.").arg(m_key).arg(value)));
    store().setValue(m_key, name);
    return true;
}

VFColorValue VFPreference::colorValue() const
{
    return convertedValue<VFColorValue>(m_key, VFColorValue{}, toColor);
}

void VFPreference::setColorValue(const VFColorValue &value)
{
    // Stored clamped, so what is written always reads back as a colour.
    const auto clamped = [](double component) { return std::isfinite(component) ? std::clamp(component, 0.0, 1.0) : 0.0; };
    // A component of 1.5 becomes 1 and -0.2 becomes 0. Infinity and NaN both become 0, since
    // clamping alone would let NaN through.
    const VFColorValue stored{clamped(value.red), clamped(value.green), clamped(value.blue), clamped(value.alpha)};
    store().setValue(m_key, stored.toString());
}

QVariant VFPreference::defaultObjectValue() const
{
    const QVariant value = store().registeredDefault(m_key);
    if (!value.isValid() && m_enumeration)
        return m_enumeration->nameForEnum(m_enumeration->defaultEnumValue());
    return value;
}

bool VFPreference::hasNonDefaultValue() const
{
    // Tests for a stored value without comparing it with the default.
    return store().hasStoredValue(m_key);
}

void VFPreference::restoreDefaultValue()
{
    // Removing the value, not writing the default over it, lets later reads follow whatever
    // default is registered then.
    store().removeValue(m_key);
}
