#pragma once
// Colours gathered over a selection (MultipleValues<VTColor>) are told apart by what they show.

#include <TavloShapes/Color/VTColor.h>

#include <QtCore/QHashFunctions>
#include <QtGui/QColor>

inline size_t qHash(const VTColor &color, size_t seed = 0)
{
    return qHash(quint64(color.toQColor().rgba64()), seed);
}
