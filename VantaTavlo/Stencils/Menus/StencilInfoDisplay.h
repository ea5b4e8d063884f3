#pragma once
// What the stencil palette shows information about, shared by every view of a window's
// palette: one stencil object, or one stencil (its document and its selection record). The
// menus set it; the palette's views watch it and show the matching information popover.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Stencils/Library/StencilSelection.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Property.h>

#include <optional>

class GraphDocument;

class VANTATAVLOAPP_EXPORT StencilInfoDisplay
{
public:
    /// The stencil object whose information is shown, or null.
    Property<GraphicPtr> displayInfoGraphic;
    /// The stencil document whose information is shown and edited, or null.
    Property<GraphDocument *> displayInfoDocument{nullptr};
    /// The stencil whose information is shown.
    Property<std::optional<StencilSelection>> stencilInfoToDisplay;

    /// Shows the information of `document`, the stencil of `selection` (null and nothing: none).
    void displayInfo(GraphDocument *document, const std::optional<StencilSelection> &selection)
    {
        displayInfoDocument.set(document);
        stencilInfoToDisplay.set(selection);
    }
};
