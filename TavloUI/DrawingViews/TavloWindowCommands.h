#pragma once
// What a canvas view asks of its document window's controller: showing a magnet as the target
// of a connection, opening the reference-graphics editor, and replacing a reference graphic by
// an instance of it. The application's window controller implements it; tests use a stand-in.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

class ConnectionMagnet;
class QWidget;

class TAVLOUI_EXPORT TavloWindowCommands
{
public:
    virtual ~TavloWindowCommands();
    /// Animates `magnet` of `graphic` as the target of the connection being made.
    virtual void animateTargetWith(const ConnectionMagnet *magnet, Graphic *graphic) = 0;
    /// Opens the reference-graphics editor focused on `graphics`, in this window or a new one.
    virtual void newReferenceGraphicsEditorWithFocusOn(const GraphicList &graphics, bool newWindow) = 0;
    /// Makes `instance` the new form of `reference` in the document; answers the graphic to
    /// select afterwards, or null when nothing was replaced.
    virtual GraphicPtr replaceReference(const GraphicPtr &reference, const GraphicPtr &instance) = 0;
    /// The window that questions about the window's document are asked over, or null.
    virtual QWidget *commandWindow() const = 0;
};
