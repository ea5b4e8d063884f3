#pragma once
// The user defaults the drawing views read. The presentation preferences pane writes the
// four presentation keys; the views read them at every drawing.

#include <QtCore/QString>

namespace DrawingViewPreferences {
inline const QString PresentationHighlightBehavior = QStringLiteral("PresentationHighlightBehavior");
inline const QString PresentationHighlightColor = QStringLiteral("PresentationHighlightColor");
inline const QString PresentationHighlightWidth = QStringLiteral("PresentationHighlightWidth");
inline const QString PresentationHighlightBadge = QStringLiteral("PresentationHighlightBadge");
/// `VTClickThroughUnfilledPreferenceKey`: clicks on unfilled interiors fall through (the key
/// the canvas preferences pane writes).
inline const QString VTClickThroughUnfilledPreferenceKey = QStringLiteral("ClickThroughUnfilledObjects");
/// Debugging switch: the first selected graphic under the point wins every hit test.
inline const QString ClickThroughTest = QStringLiteral("VBZ199739ClickThruTest");
} // namespace DrawingViewPreferences
