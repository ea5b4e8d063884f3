#pragma once
// A class inside a plug-in library, named before the library is loaded. The library is
// loaded the first time an object of the class is made.

#include <Vanta/VantaExport.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>

class Error;
class VFBundle;

class VANTA_EXPORT VFBundledClass
{
public:
    VFBundledClass(std::shared_ptr<VFBundle> bundle, QString className, QVariantMap description = {});

    /// A record for class `name` of `bundle`, keeping the registration's description.
    static std::shared_ptr<VFBundledClass> createBundledClassWithName(const QString &name,
                                                                      std::shared_ptr<VFBundle> bundle,
                                                                      const QVariantMap &description);

    const std::shared_ptr<VFBundle> &bundle() const { return m_bundle; }
    const QString &className() const { return m_className; }
    const QVariantMap &description() const { return m_description; }

    /// Whether the plug-in library has been loaded (by this record or another of its bundle).
    bool isLoaded() const;

    /// Loads the library when needed; VantaErrors::PluginLoadFailed on failure.
    bool load(Error *error = nullptr);

    /// A new object of the class, owned by the caller; loads the library on first use.
    /// Null with VantaErrors::PluginLoadFailed when the library cannot be loaded or does
    /// not make objects of this class.
    std::unique_ptr<QObject> create(Error *error = nullptr);

    /// `create` for a plug-in kind's interface; null with an error when the object does not
    /// implement T.
    template<class T>
    std::unique_ptr<T> createAs(Error *error = nullptr)
    {
        std::unique_ptr<QObject> object = create(error);
        if (!object)
            return nullptr;
        if (T *typed = qobject_cast<T *>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        reportWrongInterface(error);
        return nullptr;
    }

private:
    void reportWrongInterface(Error *error) const;

    std::shared_ptr<VFBundle> m_bundle;
    QString m_className;
    QVariantMap m_description;
};
