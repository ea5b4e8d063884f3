#pragma once
// The shapes every installation has, in picker order (internal to the shape registry).

#include "Shape.h"

#include <utility>
#include <vector>

namespace BuiltinShapes {

std::vector<ShapePtr> make();
/// Other names older documents use for built-in shapes: (alias, name).
std::vector<std::pair<QString, QString>> aliases();
/// The name shown to the user, or empty for a name that is not built in.
QString displayName(const QString &shapeName);

} // namespace BuiltinShapes
