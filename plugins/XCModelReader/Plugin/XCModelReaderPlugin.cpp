// The XCModelReader plug-in's root object: it makes the data-model import filter.

#include <XCModelReader/Format/VTXCDataModelFilter.h>

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

// Makes a new data-model import filter when asked for it by class name, and gives a null pointer
// for any other name. The caller owns the filter it receives.
class XCModelReaderPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "XCModelReader.json")
    Q_INTERFACES(VFPluginFactory)

public:
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className != QLatin1String("VTXCDataModelFilter"))
            return nullptr;
        return std::make_unique<VTXCDataModelFilter>();
    }
};

#include "XCModelReaderPlugin.moc"
