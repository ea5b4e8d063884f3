// The PresentationPrefs plug-in's root object: it makes the presentation preferences page.

#include "VTPresentationPreferences.h"

#include <Vanta/VFPluginFactory.h>

#include <QtCore/QObject>

class PresentationPrefsPlugin : public QObject, public VFPluginFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VFPluginFactory_iid FILE "PresentationPrefs.json")
    Q_INTERFACES(VFPluginFactory)

public:
    // The name must match exactly, case included; any other gives null, which the caller has to
    // expect. The page is made without passing a parent, so the returned pointer is what owns it.
    std::unique_ptr<QObject> createObject(const QString &className) override
    {
        if (className != QLatin1String("VTPresentationPreferences"))
            return nullptr;
        return std::make_unique<VTPresentationPreferences>();
    }
};

#include "PresentationPrefsPlugin.moc"
