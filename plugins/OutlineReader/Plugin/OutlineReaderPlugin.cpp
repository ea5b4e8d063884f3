// The OutlineReader plug-in's root object: it makes the outliner import filter, and the
// reader and builder of the application's outliner paste.

#include <OutlineReader/Format/OutlinerPasteboardServices.h>
#include <OutlineReader/Format/VTTreelaneFilter.h>

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

class OutlineReaderPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "OutlineReader.json")
    Q_INTERFACES(VFPluginFactory)

public:
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className == QLatin1String("VTTreelaneFilter"))
            return std::make_unique<VTTreelaneFilter>();
        if (className == OutlinerPasteboard::ConverterClassName)
            return std::make_unique<OutlinerPasteboardConverter>();
        if (className == OutlinerPasteboard::ImporterClassName)
            return std::make_unique<OutlinerPasteboardImporter>();
        return nullptr;
    }
};

#include "OutlineReaderPlugin.moc"
