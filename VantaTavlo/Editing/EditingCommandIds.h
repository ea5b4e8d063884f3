#pragma once
// Identifiers of the clipboard, duplicate and guide commands of the front window's canvas.

#include "Shell/CommandIds.h"

#include <QtCore/QString>

namespace EditingCommandIds {

// The Edit menu's own clipboard commands.
inline const QString &Cut = CommandIds::Cut;
inline const QString &Copy = CommandIds::Copy;
inline const QString &Paste = CommandIds::Paste;
inline const QString &Duplicate = CommandIds::Duplicate;
inline const QString CopyAsPDF = QStringLiteral("edit.copyAsPDF");
inline const QString CopyAsPNG = QStringLiteral("edit.copyAsPNG");
inline const QString CopyAsTIFF = QStringLiteral("edit.copyAsTIFF");
inline const QString CopyAsSVG = QStringLiteral("edit.copyAsSVG");
inline const QString CopyAsVantaLink = QStringLiteral("edit.copyAsVantaLink");
inline const QString CopyAsJavaScript = QStringLiteral("edit.copyAsJavaScript");
inline const QString PasteInPlace = QStringLiteral("edit.pasteInPlace");
inline const QString PasteAsOutline = QStringLiteral("edit.pasteAsOutline");
inline const QString PasteAbove = QStringLiteral("edit.pasteAbove");
inline const QString PasteAsPlainText = QStringLiteral("edit.pasteAsPlainText");
inline const QString PasteWithOriginalStyle = QStringLiteral("edit.pasteWithOriginalStyle");
/// The argument is the layer's index among the canvas's layers; the title is its name.
inline const QString PasteOnLayer = QStringLiteral("edit.pasteOnLayer");
inline const QString PlaceImage = QStringLiteral("edit.placeImage");

inline const QString ShowGuides = QStringLiteral("view.guides.show");
inline const QString LockGuides = QStringLiteral("view.guides.lock");
inline const QString SmartGuides = QStringLiteral("view.guides.smart");
inline const QString DistanceGuides = QStringLiteral("view.guides.distance");
inline const QString SmartAndDistanceGuides = QStringLiteral("view.guides.smartAndDistance");
inline const QString NewHorizontalGuide = QStringLiteral("view.guides.newHorizontal");
inline const QString NewVerticalGuide = QStringLiteral("view.guides.newVertical");
inline const QString ClearGuides = QStringLiteral("view.guides.clear");
inline const QString ClearUnreachableGuides = QStringLiteral("view.guides.clearUnreachable");
inline const QString ResetGuideColor = QStringLiteral("view.guides.resetColor");
inline const QString SelectGuides = QStringLiteral("view.guides.select");
inline const QString AlignGuidesToGrid = QStringLiteral("view.guides.alignToGrid");

// Directional commands; the argument of the add commands is the direction (0 left, 1 up,
// 2 right, 3 down).
inline const QString SelectGraphicAbove = QStringLiteral("edit.selectGraphicAbove");
inline const QString SelectGraphicBelow = QStringLiteral("edit.selectGraphicBelow");
inline const QString SelectGraphicLeft = QStringLiteral("edit.selectGraphicLeft");
inline const QString SelectGraphicRight = QStringLiteral("edit.selectGraphicRight");
inline const QString AddGraphicInDirection = QStringLiteral("arrange.addGraphicInDirection");
inline const QString AddConnectedGraphicInDirection = QStringLiteral("arrange.addConnectedGraphicInDirection");
inline const QString AddChild = QStringLiteral("arrange.tree.addChild");
inline const QString AddSibling = QStringLiteral("arrange.tree.addSibling");
inline const QString AddParent = QStringLiteral("arrange.tree.addParent");
inline const QString AddSpouse = QStringLiteral("arrange.tree.addSpouse");
inline const QString AddAunt = QStringLiteral("arrange.tree.addAunt");
inline const QString IndentItem = QStringLiteral("arrange.tree.indentItem");
inline const QString OutdentItem = QStringLiteral("arrange.tree.outdentItem");
// A copy of one graphic as its sibling, parent or child, joined to the tree by lines: the
// graphic a context menu is open on, else the last selected one, else the one typed in.
inline const QString AddSiblingToGraphic = QStringLiteral("arrange.tree.addSiblingToGraphic");
inline const QString AddParentToGraphic = QStringLiteral("arrange.tree.addParentToGraphic");
inline const QString AddChildToGraphic = QStringLiteral("arrange.tree.addChildToGraphic");

// Structure commands of the Arrange menu.
inline const QString HideGraphics = QStringLiteral("arrange.hideGraphics");
inline const QString ShowGraphics = QStringLiteral("arrange.showGraphics");
inline const QString UnionShapes = QStringLiteral("arrange.unionShapes");
inline const QString SubtractShapes = QStringLiteral("arrange.subtractShapes");
inline const QString IntersectShapes = QStringLiteral("arrange.intersectShapes");
inline const QString UncombineShapes = QStringLiteral("arrange.uncombineShapes");
inline const QString FlattenTransforms = QStringLiteral("arrange.flattenTransforms");
inline const QString ConvertLineToShape = QStringLiteral("arrange.convertLineToShape");
inline const QString RemovePoints = QStringLiteral("arrange.removePoints");
inline const QString ConvertTextToShapes = QStringLiteral("arrange.convertTextToShapes");
inline const QString SizeToFitImage = QStringLiteral("arrange.sizeToFitImage");
inline const QString MakeNaturalSize = QStringLiteral("arrange.makeNaturalSize");
inline const QString GridCenters = QStringLiteral("arrange.gridCenters");
inline const QString SizeToGrid = QStringLiteral("arrange.sizeToGrid");
inline const QString AlignToGrid = QStringLiteral("arrange.alignToGrid");
inline const QString GroupAsSubgraph = QStringLiteral("arrange.groupAsSubgraph");
inline const QString CollapseSubgraph = QStringLiteral("arrange.collapseSubgraph");
inline const QString ExpandSubgraph = QStringLiteral("arrange.expandSubgraph");
inline const QString MakeTable = QStringLiteral("arrange.makeTable");
inline const QString MakeArtboard = QStringLiteral("arrange.makeArtboard");
inline const QString DeleteActiveLayer = QStringLiteral("arrange.deleteActiveLayer");

// Symbols (reference graphics) and the canvas theme.
inline const QString CreateReferenceObjects = QStringLiteral("arrange.createSymbol");
inline const QString EditReferenceOfSelection = QStringLiteral("arrange.editSymbol");
inline const QString DuplicateAsReference = QStringLiteral("edit.duplicateAsSymbol");
inline const QString CopyInstanceStyleToReference = QStringLiteral("arrange.copyStyleToSymbol");
/// The argument is the variant's index.
inline const QString ChangeThemeVariant = QStringLiteral("arrange.theme.variant");
inline const QString ResetThemeVariantToBase = QStringLiteral("arrange.theme.baseStyle");
inline const QString ClearThemeOverrides = QStringLiteral("arrange.theme.clearOverrides");
inline const QString ClearTheme = QStringLiteral("arrange.theme.clear");
// Cropping an image on the canvas: Mask Image turns it on and off.
inline const QString EditCropping = QStringLiteral("canvas.editCropping");
inline const QString EndCropEditing = QStringLiteral("canvas.endCropEditing");
// New layers and canvases that take the selection.
inline const QString NewLayerFromSelection = QStringLiteral("arrange.newLayerFromSelection");
inline const QString NewCanvasFromSelection = QStringLiteral("arrange.newCanvasFromSelection");
// Selecting from the graphic a context menu was opened on.
inline const QString SelectRelatedToTarget = QStringLiteral("canvas.selectRelatedGraphicsToTarget");
inline const QString SelectAncestorsToTarget = QStringLiteral("canvas.selectAncestorGraphicsToTarget");
inline const QString SelectDescendantsToTarget = QStringLiteral("canvas.selectDescendentGraphicsToTarget");
// Text alignment, and spreading or offsetting graphics.
inline const QString AlignTextLeft = QStringLiteral("format.alignLeft");
inline const QString AlignTextCenter = QStringLiteral("format.alignCenter");
inline const QString AlignTextRight = QStringLiteral("format.alignRight");
inline const QString AlignTextJustified = QStringLiteral("format.alignJustified");
inline const QString PlaceTextTop = QStringLiteral("format.alignTop");
inline const QString PlaceTextMiddle = QStringLiteral("format.alignMiddle");
inline const QString PlaceTextBottom = QStringLiteral("format.alignBottom");
inline const QString AlignTextMiddleCenter = QStringLiteral("format.alignMiddleCenter");
inline const QString SpreadRow = QStringLiteral("arrange.spreadRow");
inline const QString SpreadColumn = QStringLiteral("arrange.spreadColumn");
inline const QString OffsetHorizontally = QStringLiteral("arrange.offsetHorizontally");
inline const QString OffsetVertically = QStringLiteral("arrange.offsetVertically");
// Point editing of shapes (the title says which way it goes) and hyphenation of texts.
inline const QString ToggleShapePointsEditable = QStringLiteral("arrange.toggleShapePointsEditable");
inline const QString ToggleHyphenation = QStringLiteral("format.toggleHyphenation");

} // namespace EditingCommandIds
