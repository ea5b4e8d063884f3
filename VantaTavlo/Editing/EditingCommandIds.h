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
inline const QString PasteInPlace = QStringLiteral("edit.pasteInPlace");
inline const QString PasteAsOutline = QStringLiteral("edit.pasteAsOutline");
inline const QString PasteAbove = QStringLiteral("edit.pasteAbove");
inline const QString PasteAsPlainText = QStringLiteral("edit.pasteAsPlainText");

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

} // namespace EditingCommandIds
