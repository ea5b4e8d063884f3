#pragma once
// Identifiers of the commands a document window answers itself (view, find, presentation,
// canvases). The canvas editing commands it passes on are in CanvasCommandForwarding.h.

#include <QtCore/QString>

namespace WindowCommandIds {

inline const QString ToggleRulers = QStringLiteral("view.toggleRulers");
inline const QString ToggleExtras = QStringLiteral("view.toggleExtras");
inline const QString ToggleMagnetsVisible = QStringLiteral("view.toggleMagnetsVisible");
inline const QString ToggleLinksVisible = QStringLiteral("view.toggleLinksVisible");
inline const QString ToggleNotesVisible = QStringLiteral("view.toggleNotesVisible");
inline const QString ToggleOriginVisible = QStringLiteral("view.toggleOriginVisible");
inline const QString ToggleReferenceGraphicsBadgesVisible = QStringLiteral("view.toggleReferenceGraphicsBadgesVisible");
inline const QString ToggleToolbar = QStringLiteral("view.toggleToolbar");
inline const QString ToggleStatusBar = QStringLiteral("view.toggleStatusBar");
inline const QString TogglePalettes = QStringLiteral("view.togglePalettes");
inline const QString ToggleLeftPalettes = QStringLiteral("view.toggleLeftPalettes");
inline const QString ToggleRightPalettes = QStringLiteral("view.toggleRightPalettes");
inline const QString ShowPresentation = QStringLiteral("view.showPresentation");
/// Opens the tool palette in a floating window, or closes that window.
inline const QString FloatingTools = QStringLiteral("window.floatingTools");
inline const QString ToggleCanvasTools = QStringLiteral("view.toggleCanvasTools");
/// Hides the tool palette wherever it stands (its sidebar column or its floating window), or shows it.
inline const QString ToggleTools = QStringLiteral("view.toggleTools");
/// Puts the tool palette into a sidebar column (the left sidebar gets one when none holds it).
inline const QString SidebarTools = QStringLiteral("window.sidebarTools");
/// Whether the canvas's automatic layout also styles what it lays out.
inline const QString ToggleAutostyling = QStringLiteral("view.toggleAutostyling");
/// Stops the automatic layout that is running.
inline const QString CancelModalLayout = QStringLiteral("view.cancelModalLayout");
/// Whether a sidebar column shows its palettes as icons once the other columns need the room.
inline const QString ToggleAutoCollapsePalettes = QStringLiteral("window.toggleAutoCollapsePalettes");

inline const QString PreviousCanvas = QStringLiteral("canvas.previousWorksheet");
inline const QString NextCanvas = QStringLiteral("canvas.nextWorksheet");
inline const QString FirstCanvas = QStringLiteral("canvas.scrollToBeginningOfDocument");
inline const QString LastCanvas = QStringLiteral("canvas.scrollToEndOfDocument");
inline const QString DuplicateCanvas = QStringLiteral("canvas.duplicateWorksheet");
inline const QString DeleteCanvas = QStringLiteral("canvas.deleteWorksheet");
/// Argument: the canvas's index among the document's canvases.
inline const QString MoveToCanvas = QStringLiteral("canvas.moveToCanvas");

inline const QString NewLayer = QStringLiteral("layer.newLayer");
inline const QString NewArtboardLayer = QStringLiteral("layer.newArtboardLayer");
inline const QString DuplicateLayer = QStringLiteral("layer.duplicateLayer");
inline const QString MergeLayerDown = QStringLiteral("layer.mergeLayerDown");
inline const QString DeleteLayer = QStringLiteral("layer.deleteLayer");
/// Removes the target layers, shared layers included; the only copy of a shared layer goes
/// after a confirmation.
inline const QString RemoveLayers = QStringLiteral("layer.removeLayersAction");
inline const QString NewSharedLayer = QStringLiteral("layer.newSharedLayer");
inline const QString ConvertLayer = QStringLiteral("layer.convertLayer");
inline const QString ConvertLayerToArtboards = QStringLiteral("layer.convertLayerToArtboards");
inline const QString DeleteAllClones = QStringLiteral("layer.deleteAllClones");
inline const QString ToggleLayerVisible = QStringLiteral("layer.setLayerVisible");
inline const QString ToggleLayerPrintable = QStringLiteral("layer.setLayerPrintable");
inline const QString ToggleLayerLocked = QStringLiteral("layer.setLayerUnlocked");
inline const QString SelectAllInLayer = QStringLiteral("layer.selectAllInLayer");
/// Argument: the layer's index among the canvas's combined layers.
inline const QString MoveToLayer = QStringLiteral("layer.moveToLayerAction");
/// Argument: the layer's index among the canvas's combined layers.
inline const QString SelectLayer = QStringLiteral("layer.selectLayer");

/// The palette of the selection, and the align palette, in a popover beside the selection.
inline const QString InspectSelection = QStringLiteral("window.inspectSelection");
inline const QString AlignSelection = QStringLiteral("window.alignSelection");
/// Opens the layers palette and shows the selection in it (the canvas menu's graphic is the
/// graphic asked about).
inline const QString RevealInLayersPalette = QStringLiteral("window.revealInLayersPalette");
/// The palette of the selected guides, in a popover at the first of them.
inline const QString InspectGuides = QStringLiteral("window.inspectGuides");
/// The layout palette in a popover at a point of the canvas. Argument: the point (canvas
/// coordinates).
inline const QString ConfigureDiagramLayout = QStringLiteral("window.diagramLayout");
/// One of the canvas inspectors in a popover at a point of the canvas. Argument: a list of
/// the inspector's index (see TavloWindowController::canvasInspectorType) and the point.
inline const QString InspectCanvas = QStringLiteral("window.inspectCanvas");

inline const QString ShowFind = QStringLiteral("find.show");
inline const QString FindNext = QStringLiteral("find.next");
inline const QString FindPrevious = QStringLiteral("find.previous");
inline const QString Replace = QStringLiteral("find.replace");
inline const QString ReplaceAll = QStringLiteral("find.replaceAll");
inline const QString ReplaceAllInSelection = QStringLiteral("find.replaceAllInSelection");
inline const QString CheckSpelling = QStringLiteral("find.checkSpelling");
inline const QString ShowGuessPanel = QStringLiteral("find.showGuessPanel");
inline const QString StartSearch = QStringLiteral("find.startSearch");
/// The argument is the scope's tag (1 name, 2 notes, 3 data, 4 text).
inline const QString ChangeSearchParameters = QStringLiteral("find.changeSearchParameters");

inline const QString RunPageLayout = QStringLiteral("file.runPageLayout");
inline const QString SaveThemeAs = QStringLiteral("format.saveThemeAs");
inline const QString EditReferenceObject = QStringLiteral("view.editReferenceObject");
inline const QString EditReferenceObjectInNewWindow = QStringLiteral("view.editReferenceObjectInNewWindow");
inline const QString ReferenceObjectBack = QStringLiteral("view.referenceObjectEditorBackNavigation");
/// The argument is the magnet set's code (the item's tag).
inline const QString MagnetPosition = QStringLiteral("arrange.magnetPosition");
inline const QString CustomMagnetPosition = QStringLiteral("arrange.customMagnetPosition");
/// The argument is the rank's tag (-3 any, -2 first, -1 last, 0 same).
inline const QString ObjectRank = QStringLiteral("arrange.objectRank");
/// Opens or closes the palette of the toolbar item that asks, in a popover under the item.
inline const QString DisplayAlignmentPopover = QStringLiteral("toolbar.displayAlignmentPopover");
inline const QString DisplayAutoresizingPopover = QStringLiteral("toolbar.displayAutoresizingPopover");
inline const QString DisplayCanvasAppearancePopover = QStringLiteral("toolbar.displayCanvasAppearancePopover");
inline const QString DisplayStencilsPopover = QStringLiteral("toolbar.displayStencilsPopover");
/// The argument is the palette kind's raw value ("align", "stencils" ...).
inline const QString OpenPalette = QStringLiteral("window.openPalette");

} // namespace WindowCommandIds
