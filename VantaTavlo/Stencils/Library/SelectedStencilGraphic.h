#pragma once
// A graphic picked in a stencil palette, named so that it is found again after its stencil was
// read anew: its unique number and the file of the document its canvas belongs to (none for a
// document without a file).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <optional>

class Graphic;

struct VANTATAVLOAPP_EXPORT SelectedStencilGraphic
{
    qint64 graphicID = -1;
    std::optional<QString> stencilURL;

    static SelectedStencilGraphic of(const Graphic &graphic);
    bool operator==(const SelectedStencilGraphic &other) const = default;
};
