#pragma once
// The root object of every plug-in library. The bundle registry asks it for objects of
// the classes the plug-in's metadata names; each kind of plug-in (import filters,
// preference panes) defines its own interface, which callers reach with qobject_cast.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

#define VFPluginFactory_iid "com.vantaworks.foundation.VFPluginFactory/1.0"

class VFPluginFactory
{
public:
    virtual ~VFPluginFactory() = default;

    /// A new object of the named class, owned by the caller; null for a name the plug-in
    /// does not provide. Constructors stay cheap: the work happens when the object is used.
    virtual std::unique_ptr<QObject> createObject(const QString &className) = 0;
};

Q_DECLARE_INTERFACE(VFPluginFactory, VFPluginFactory_iid)
