#pragma once
// A graphic picked in a stencil palette, named so that it is found again after its stencil was
// read anew: its unique number, the number of its canvas (a stencil's sections number their
// graphics each on their own) and the file of the document its canvas belongs to (none for a
// document without a file).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <optional>

class Graphic;

struct VANTATAVLOAPP_EXPORT SelectedStencilGraphic
{
    qint64 graphicID = -1;
    std::optional<QString> stencilURL;
    std::optional<int> canvasID;

    static SelectedStencilGraphic of(const Graphic &graphic);
    /// The same graphic; a record that names no canvas (made from a bookmark) matches it on any.
    bool operator==(const SelectedStencilGraphic &other) const
    {
        return graphicID == other.graphicID && stencilURL == other.stencilURL
            && (!canvasID || !other.canvasID || *canvasID == *other.canvasID);
    }
};
