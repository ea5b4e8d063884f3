// The plug-in's root object: makes the two Visio import filters for the bundle registry.

#include <XML/VTVisioBinaryFilter.h>
#include <XML/VTVisioXMLFilter.h>

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

class VisioReaderPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "VisioReader.json")
    Q_INTERFACES(VFPluginFactory)

public:
    // Names match exactly, case included, and another name gives a null pointer. Each match makes
    // a new object that the caller owns. A further filter needs its own branch here.
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className == QLatin1String("VTVisioXMLFilter"))
            return std::make_unique<VTVisioXMLFilter>();
        if (className == QLatin1String("VTVisioBinaryFilter"))
            return std::make_unique<VTVisioBinaryFilter>();
        return nullptr;
    }
};

#include "VisioReaderPlugin.moc"
