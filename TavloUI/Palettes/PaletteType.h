#pragma once
// The closed list of inspector palette kinds. A kind carries what does not depend on the window:
// its stable identifier (the raw value, used by every stored layout and drag payload), its
// English title (localised for display), its icon, its minimum width, the edges padded around
// its content and whether it offers the reduced ("medium") layout.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QIcon>

#include <optional>

enum class PaletteType {
    none,
    align,
    color,
    documentData,
    fill,
    font,
    image,
    line,
    metadata,
    stencils,
    stroke,
    grid,
    unit,
    margins,
    position,
    layers,
    layout,
    outlining,
    geometry,
    canvas,
    shape,
    canvasSize,
    canvasAppearance,
    action,
    shadow,
    tool,
    canvasImage,
    canvasMetadata,
    stencilURL,
    documentStencil,
    label,
    selection,
    styles,
    references,
    autoresizing,
    smart,
    shapeAndFill,
    lineStroke,
    unlock,
    fontOnly,
    fontSize,
    fontEmphasis,
    editingTextPosition,
    canvasAppearanceConnections,
    canvasAppearanceLines,
};

/// Where a kind's icon comes from.
enum class PaletteImageSource { systemSymbol, framework, frameworkHierarchical };

/// The edges of a palette's content that get the standard padding.
enum class PaletteEdges { all, bottom };

namespace PaletteTypes {

/// All 45 kinds in declaration order.
TAVLOUI_EXPORT const QList<PaletteType> &allCases();
/// The kinds the context palette can show, in the order its menu lists them.
TAVLOUI_EXPORT const QList<PaletteType> &smartPaletteTypes();

/// The case name.
TAVLOUI_EXPORT QString rawValue(PaletteType type);
/// The kind whose raw value is exactly `raw` (case-sensitive, whole string); none otherwise.
TAVLOUI_EXPORT std::optional<PaletteType> fromRawValue(const QString &raw);

/// The English title, the localisation key.
TAVLOUI_EXPORT const char *englishTitle(PaletteType type);
/// The title in the user's language (the English title where no translation exists).
TAVLOUI_EXPORT QString title(PaletteType type);
TAVLOUI_EXPORT QString imageName(PaletteType type);
TAVLOUI_EXPORT PaletteImageSource imageSource(PaletteType type);
/// The icon for menus and buttons; absent when a framework image is missing from the resources.
TAVLOUI_EXPORT std::optional<QIcon> platformImage(PaletteType type);
/// The icon for the palette chrome: the platform image, or a glyph drawn from the title.
TAVLOUI_EXPORT QIcon image(PaletteType type);
/// Minimum width in points.
TAVLOUI_EXPORT double minimumWidth(PaletteType type);
TAVLOUI_EXPORT PaletteEdges paddedEdges(PaletteType type);
/// Whether the chrome offers a full/medium switch for the kind.
TAVLOUI_EXPORT bool hasMediumMode(PaletteType type);

} // namespace PaletteTypes
