// The FolderReader plug-in's root object: it makes the folder import filter.

#include <FolderReader/Format/VTFolderFilter.h>

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

class FolderReaderPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "FolderReader.json")
    Q_INTERFACES(VFPluginFactory)

public:
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className != QLatin1String("VTFolderFilter"))
            return nullptr;
        return std::make_unique<VTFolderFilter>();
    }
};

#include "FolderReaderPlugin.moc"
