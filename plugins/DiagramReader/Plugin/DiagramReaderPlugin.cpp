// The DiagramReader plug-in's root object: it makes the Diagram2 import filter.

#include <DiagramReader/Format/VTDiagramFilter.h>

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

// Creates objects by class name for the plug-in host. Each matching request gets a new filter
// owned by the caller, which suits a filter that serves one import; other names give null.
class DiagramReaderPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "DiagramReader.json")
    Q_INTERFACES(VFPluginFactory)

public:
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className != QLatin1String("VTDiagramFilter"))
            return nullptr;
        return std::make_unique<VTDiagramFilter>();
    }
};

#include "DiagramReaderPlugin.moc"
