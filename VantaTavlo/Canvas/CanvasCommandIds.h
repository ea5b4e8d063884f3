#pragma once
// Identifiers of the commands only the canvas view answers. They are the names the document
// window forwards to the canvas ("canvas." and the command), so the window's menus, toolbar
// and the context menu reach them alike.

#include <QtCore/QString>

namespace CanvasCommandIds {

// Tables: the argument-free commands act on the cell being typed in, else the one selected.
inline const QString InsertTableRow = QStringLiteral("canvas.insertTableRow");
inline const QString InsertTableColumn = QStringLiteral("canvas.insertTableColumn");
inline const QString SelectTableRow = QStringLiteral("canvas.selectRow");
inline const QString SelectTableColumn = QStringLiteral("canvas.selectColumn");
// Automatic layout of the whole canvas or of the selection.
inline const QString AutoLayout = QStringLiteral("canvas.autoLayout");
inline const QString AutoLayoutSelection = QStringLiteral("canvas.autoLayoutSelection");

// The selection moved to a layer (the argument: its index among the canvas's layers, shared
// ones included) or to a canvas (the argument: its index in the document).
inline const QString MoveSelectionToLayer = QStringLiteral("canvas.moveSelectionToLayer");
inline const QString MoveSelectionToCanvas = QStringLiteral("canvas.moveSelectionToCanvas");
// The canvas styles editor above the canvas, shown or hidden.
inline const QString EditCanvasTheme = QStringLiteral("canvas.editCanvasTheme");

// The graphic a context menu was opened on, copied, or cut from the rest of the selection.
inline const QString CopyTarget = QStringLiteral("canvas.copyTarget");
inline const QString CutTarget = QStringLiteral("canvas.cutTarget");
// The graphics similar to that graphic, or its descendants (its neighbours below it).
inline const QString SelectSimilarToTarget = QStringLiteral("canvas.selectSimilarGraphicsToTarget");
inline const QString SelectNeighborsToTarget = QStringLiteral("canvas.selectNeighborGraphicsToTarget");
// That graphic alone ungrouped, locked, unlocked, hidden, shown or moved in the stacking
// order, whatever else is selected; without it they do nothing.
inline const QString UngroupTarget = QStringLiteral("canvas.ungroupTarget");
inline const QString LockTarget = QStringLiteral("canvas.lockTarget");
inline const QString UnlockTarget = QStringLiteral("canvas.unlockTarget");
inline const QString HideTarget = QStringLiteral("canvas.hideTarget");
inline const QString ShowTarget = QStringLiteral("canvas.showTarget");
inline const QString BringTargetToFront = QStringLiteral("canvas.bringTargetToFront");
inline const QString BringTargetForward = QStringLiteral("canvas.bringTargetForward");
inline const QString SendTargetToBack = QStringLiteral("canvas.sendTargetToBack");
inline const QString SendTargetBackward = QStringLiteral("canvas.sendTargetBackward");
// The single copied graphic's style saved under a name among the favourite styles.
inline const QString SaveStyle = QStringLiteral("canvas.saveStyle");
inline const QString SaveTextStyle = QStringLiteral("canvas.saveTextStyle");
// The document's guides shown or hidden; the title says which way it goes.
inline const QString ToggleManualGuides = QStringLiteral("canvas.toggleManualGuides");
// The inspector HUD over the selection shown or hidden, also when the user chose never to see
// it; the title says which way it goes.
inline const QString ToggleHUD = QStringLiteral("canvas.toggleHUD");

} // namespace CanvasCommandIds
