// The plug-in's root object: makes the DOT import filter for the bundle registry.

#include "VTDotFilter.h"

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

class DotReaderPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "DotReader.json")
    Q_INTERFACES(VFPluginFactory)

public:
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className == QLatin1String("VTDotFilter"))
            return std::make_unique<VTDotFilter>();
        return nullptr;
    }
};

#include "DotReaderPlugin.moc"
