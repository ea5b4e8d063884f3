#pragma once
// User preferences: one shared object per key over the application's settings file.
//
// A read answers the stored value, or the key's registered default when nothing is stored (or the
// stored value has the wrong type). Defaults are registered in memory at start-up and never
// written, so the settings file holds only what the user changed. A write is stored at once.
// Every write of a key - any setter, restoreDefaultValue(), or VFPreferenceWrapper::setObject()
// for the same key - is followed by a call of that key's observers.
//
// preferenceForKey() and the getters are safe from any thread; writes and observers belong to the
// main thread (observers run on the writing thread).

#include <Vanta/NotificationToken.h>
#include <Vanta/PreferenceErrors.h>
#include <Vanta/VFColorValue.h>
#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VantaExport.h>

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

class Error;

class VANTA_EXPORT VFPreference
{
public:
    /// The process-wide preference object of `key`; the same object for every call with the key,
    /// valid for the life of the process.
    static VFPreference *preferenceForKey(const QString &key);
    /// The same, registering `defaultValue` as the key's default unless it has one already.
    static VFPreference *preferenceForKey(const QString &key, const QVariant &defaultValue);
    /// An enumerated preference: it stores the name of the chosen value and reads a missing or
    /// unrecognised name as the table's default value. The first table given for a key stays.
    static VFPreference *preferenceForKey(const QString &key, const VFEnumNameTable &enumeration);

    /// Registers defaults (in memory; they replace earlier defaults of the same keys). Observers
    /// of a key with nothing stored hear of a changed default.
    static void registerDefaults(const QVariantMap &defaults);

    /// Runs `block` after every change of `preference`'s key until the token goes away.
    [[nodiscard]] static NotificationToken addObserverForPreference(VFPreference *preference,
                                                                    std::function<void(VFPreference *)> block);

    /// Stores preferences in the INI file at `iniFilePath` from now on (tests); an empty path
    /// returns to the user's settings (organisation "vantaworks", application "VantaTavlo").
    static void setStorageFile(const QString &iniFilePath);

    const QString &key() const { return m_key; }
    /// The name table of an enumerated preference, or null.
    const VFEnumNameTable *enumeration() const { return m_enumeration ? &*m_enumeration : nullptr; }

    /// The stored value, else the default; an invalid QVariant when there is neither.
    QVariant objectValue() const;
    /// Stores `value`; an invalid QVariant removes the stored value (as restoreDefaultValue()).
    void setObjectValue(const QVariant &value);

    bool boolValue() const;
    void setBoolValue(bool value);
    qint64 integerValue() const;
    void setIntegerValue(qint64 value);
    double doubleValue() const;
    void setDoubleValue(double value);
    QString stringValue() const;
    void setStringValue(const QString &value);

    /// The raw value of the stored name (enumerated preferences), or the table's default for a
    /// missing or unknown name. Without a table: integerValue().
    int enumeratedValue() const;
    /// Stores the name of `value`. Refuses (false, with an error) a value the table does not name.
    /// Without a table the number itself is stored.
    bool setEnumeratedValue(int value, Error *error = nullptr);

    /// The stored colour (see VFColorValue for its form), else the default colour, else opaque
    /// black; a stored text that is not a colour counts as absent.
    VFColorValue colorValue() const;
    /// Stores the colour with each component clamped to 0...1 (a component that is not a number: 0).
    void setColorValue(const VFColorValue &value);

    /// The registered default; for an enumerated preference without one, the default's name.
    QVariant defaultObjectValue() const;
    /// Whether the settings file holds a value for the key.
    bool hasNonDefaultValue() const;
    /// Removes the stored value, so reads answer the default again.
    void restoreDefaultValue();

private:
    explicit VFPreference(QString key);
    friend struct VFPreferenceRegistry;

    QString m_key;
    std::optional<VFEnumNameTable> m_enumeration;
};
