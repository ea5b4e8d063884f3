#pragma once
// The magnets imported tables and folder entries share: the middles of the right and left
// edges, so lines between rows or entries run from side to side.

#include <TavloShapes/Graphics/ConnectionMagnet.h>

#include <vector>

class Graphic;

namespace SideMagnets {

/// The two magnets, made once.
const std::vector<ConnectionMagnet> &sideMagnets();
/// Gives `graphic` the side magnets when its class has magnets. W
void setSideMagnets(Graphic &graphic);

} // namespace SideMagnets
