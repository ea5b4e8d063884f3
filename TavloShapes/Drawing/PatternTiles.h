#pragma once
// The two-colour pattern tiles of pattern colours: 23 small hatches, dots, lines and
// checks that a fill repeats across its shape, each 8 by 8 points.

#include <TavloShapes/TavloShapesExport.h>

#include <QtGui/QColor>
#include <QtGui/QImage>

namespace PatternTiles {

inline constexpr int TileSide = 8;

/// The tile of pattern `index` (1...23): `foreground` on its marks, `background` between
/// them; a null image for an index outside the patterns.
TAVLOSHAPES_EXPORT QImage tile(int index, const QColor &foreground, const QColor &background);

/// Whether the pattern marks the pixel (x, y) of its tile (false outside the patterns).
TAVLOSHAPES_EXPORT bool marks(int index, int x, int y);

} // namespace PatternTiles
