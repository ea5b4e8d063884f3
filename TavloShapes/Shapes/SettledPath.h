#pragma once
// A path works out its bounds when first asked and keeps them in the data its copies share.
// Shared outlines (registered shapes and line ends) ask once when they are made, so that the
// bounds are never written later, when graphics built on several threads (see
// FileFormat/GraphicListBuilding.h) compare and measure copies of one outline.

#include <QtGui/QPainterPath>

inline void settlePathBounds(const QPainterPath &path)
{
    (void)path.boundingRect();
    (void)path.controlPointRect();
}
