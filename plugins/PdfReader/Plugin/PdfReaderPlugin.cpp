// The PdfReader plug-in's root object: it makes the PDF import filter.

#include <PdfReader/Format/VTPDFFilter.h>

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

class PdfReaderPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "PdfReader.json")
    Q_INTERFACES(VFPluginFactory)

public:
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className != QLatin1String("VTPDFFilter"))
            return nullptr;
        return std::make_unique<VTPDFFilter>();
    }
};

#include "PdfReaderPlugin.moc"
