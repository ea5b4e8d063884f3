#pragma once
// The size of selection handles the user chose under "ControlPointSize" (0 small, 1 medium,
// 2 large): handles are drawn and hit at it.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

namespace HandleSize {

inline const QString ControlPointSizeKey = QStringLiteral("ControlPointSize");

/// The side of a selection handle in screen points; the knob scale (canvas points per screen
/// point) makes it canvas points. Medium handles have Graphic::preferredHandleSize.
TAVLOSHAPES_EXPORT double preferredSide();

} // namespace HandleSize
