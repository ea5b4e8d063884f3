#pragma once
// The document window's commands for its document's page setup, for saving the canvas theme
// for editing reference objects and for opening palettes by name: File ▸ "Page Setup…",
// Format ▸ "Save Theme As…" and View ▸ Reference Objects, answered by the window.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>

class TavloWindowController;

class VANTATAVLOAPP_EXPORT WindowDocumentServices : public QObject
{
    Q_OBJECT

public:
    /// Adds the commands to the controller and their items to its window's menus; owned by
    /// the controller.
    explicit WindowDocumentServices(TavloWindowController &controller);

    /// The reference objects of the selected instances, in selection order, each once.
    static GraphicList selectedReferences(const TavloWindowController &controller);
};
