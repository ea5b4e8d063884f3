#pragma once
// What a palette drag carries: the dragged palettes and the group and column they come from.

#include "Palette.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QUuid>

#include <optional>

class QMimeData;

struct TAVLOUI_EXPORT PaletteDragData
{
    /// The pasteboard type of the payload (the application's own, never another program's).
    static constexpr const char *mimeType = "application/x-vantatavlo-palette-drag";

    PaletteList palettes;
    QUuid group;
    QUuid container;

    /// "palettes", "group", "container"; every palette must read.
    QByteArray toJson() const;
    /// None (after logging why) when the data is no payload.
    static std::optional<PaletteDragData> fromJson(const QByteArray &data);
    /// The payload of a drop, or none ("problem with drag item: tab data is nil", "problem
    /// decoding tab data").
    static std::optional<PaletteDragData> fromMimeData(const QMimeData *mime);
};

/// The JSON of a drag of `palettes` out of `group` in `container`.
TAVLOUI_EXPORT std::optional<QByteArray> encodedPaletteDragData(const QUuid &container, const QUuid &group,
                                                                const PaletteList &palettes);
