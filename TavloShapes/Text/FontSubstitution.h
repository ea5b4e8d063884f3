#pragma once
// Maps the font family names stored in documents onto the families installed here.

#include "TextAttributes.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtGui/QFont>

/// The installed family to draw a stored family (or font) name with. Names of fonts that other
/// systems ship ("Helvetica Neue", "HelveticaNeue", "Helvetica", "Times", "Courier", ...) map to
/// an installed sans-serif, serif or monospace family; an installed family maps to itself; other
/// names are returned unchanged for the font system to match. The stored name itself is never
/// changed: callers keep it in the model and write it back. Needs a QGuiApplication.
TAVLOSHAPES_EXPORT QString substituteFontFamily(const QString &storedName);

/// The font to draw a run with: substituted family, size in points, weight, italic, the forced
/// case and kerning.
TAVLOSHAPES_EXPORT QFont fontForAttributes(const CharacterAttributes &attributes);
