#pragma once
// How a stencil palette shows a stencil's objects. The raw values are stored (in stencil files
// and in the user's preferences), so a value outside the three known ones is kept as it is.

#include <QtCore/QtGlobal>

enum class VTStencilViewMode : qint64 {
    grid = 0,   ///< a grid of object previews
    list = 1,   ///< a list of objects
    canvas = 2, ///< the stencil's canvas itself
};
