#pragma once
// The small enumerations of the window's view model, and the preferences and preference keys
// the window's palettes and lists read.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

#include <optional>

class VFEnumNameTable;
class VFPreference;

/// The canvas tools; the application maps its tool classes to these values.
enum class ToolType : int {
    Selection = 0,
    Shape = 1,
    Connection = 2,
    Line = 3,
    Text = 4,
    Pen = 5,
    PointEditor = 6,
    Artboard = 7,
    Diagramming = 8,
    StyleBrush = 9,
    RubberStamp = 10,
    Magnet = 11,
    Zoom = 12,
    Hand = 13,
    Browse = 14,
    Divider = 15, ///< a separator entry of the tool palette
};

/// Where the graphic inspectors take their objects from.
enum class GraphicInspectorSource : unsigned {
    CanvasSelection = 0, ///< the selection, else the current tool's prototype graphic
    ThemeEditor = 1,     ///< the style selected in the theme editor
};

/// The size of palette controls.
enum class VTPaletteControlSize : int { Mini = 0, Small = 1, Regular = 2, Large = 3 };

/// The preview written into exported EPS files.
enum class VTEPSPreviewType : int { None = 0, DOSTIFF = 1, DOSWMF = 2, EPSI = 3 };

/// Each enumeration from its raw value; a value outside the range gives none.
TAVLOUI_EXPORT std::optional<ToolType> toolTypeFromRawValue(int raw);
TAVLOUI_EXPORT std::optional<GraphicInspectorSource> graphicInspectorSourceFromRawValue(unsigned raw);
TAVLOUI_EXPORT std::optional<VTPaletteControlSize> paletteControlSizeFromRawValue(int raw);
TAVLOUI_EXPORT std::optional<VTEPSPreviewType> epsPreviewTypeFromRawValue(int raw);

/// The names preferences store for the control sizes ("mini" ... "large", default "regular")
/// and the EPS previews ("none", "DOS_TIFF", "DOS_WMF", "EPSI", default "none").
TAVLOUI_EXPORT const VFEnumNameTable &paletteControlSizeNames();
TAVLOUI_EXPORT const VFEnumNameTable &epsPreviewTypeNames();

/// Stored Bool preferences of the canvas and layer lists (read with the default true).
inline const QString ShowCanvasPageSizePreferenceKey = QStringLiteral("ShowCanvasPageSizes");
inline const QString ShowCanvasDimensionsPreferenceKey = QStringLiteral("ShowCanvasDimensions");
inline const QString CanvasViewDisplayThumbnailsPreference = QStringLiteral("CanvasViewDisplayThumbnails");
inline const QString LayerViewDisplayThumbnailsPreference = QStringLiteral("LayerViewDisplayThumbnails");
/// Read by the application's canvas view only.
inline const QString ControlPointSizePreference = QStringLiteral("ControlPointSize");
