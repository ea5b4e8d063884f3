#include "SideMagnets.h"

#include <TavloShapes/Graphics/VTMagneticGraphic.h>

namespace SideMagnets {

const std::vector<ConnectionMagnet> &sideMagnets()
{
    static const std::vector<ConnectionMagnet> magnets = {ConnectionMagnet(QPointF(0.5, 0.0)),
                                                          ConnectionMagnet(QPointF(-0.5, 0.0))};
    return magnets;
}

void setSideMagnets(Graphic &graphic)
{
    if (auto *host = dynamic_cast<MagnetHost *>(&graphic))
        host->setMagnets(sideMagnets());
}

} // namespace SideMagnets
