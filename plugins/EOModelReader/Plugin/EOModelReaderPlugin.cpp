// The EOModelReader plug-in's root object: it makes the EOModel import filter.

#include <EOModelReader/Format/VTEOModelFilter.h>

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

// Hands out a new filter, owned by the caller, on each request, which suits a filter that serves
// one import. An unknown class name gives null instead of an error.
class EOModelReaderPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "EOModelReader.json")
    Q_INTERFACES(VFPluginFactory)

public:
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className != QLatin1String("VTEOModelFilter"))
            return nullptr;
        return std::make_unique<VTEOModelFilter>();
    }
};

#include "EOModelReaderPlugin.moc"
