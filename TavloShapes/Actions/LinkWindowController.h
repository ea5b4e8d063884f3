#pragma once
// What a link needs from the window it is followed in. The application's window controller
// implements it; links work without one for URLs and files.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

class DocumentJump;
class Error;
class Graphic;
class LayersActionLink;
class QUrl;

class TAVLOSHAPES_EXPORT LinkWindowController
{
public:
    virtual ~LinkWindowController();
    virtual void setActivatedLinkGraphic(Graphic *graphic) = 0;
    virtual void performJump(const DocumentJump &jump) = 0;
    virtual void performHideShowLayers(const LayersActionLink &layers) = 0;
    /// Opens a URL or a file; answers whether it could (false with `error` when it knows why).
    virtual bool openURL(const QUrl &url, Error *error) = 0;
    /// Runs an action of an automation plug-in; answers false with `error` when it cannot.
    virtual bool performPluginAction(const QString &pluginIdentifier, const QString &action, Graphic *graphic,
                                     Error *error) = 0;
    /// Runs a JavaScript action of `graphic` (its text `source`) in the document's context,
    /// after the person agreed where the document asks for that; false with `error` when it did
    /// not run (a declined run may leave `error` empty: nothing to report). Without a window
    /// scripts do not run.
    virtual bool runScriptAction(const QString &source, Graphic *graphic, Error *error);
    virtual void displayError(const Error &error) = 0;
};
