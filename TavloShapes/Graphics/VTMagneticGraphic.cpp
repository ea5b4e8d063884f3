/*
 * Holds the magnets of a graphic and finds where they lie. They are stored in unit coordinates, so
 * they follow the graphic's bounds when these change; a location goes through the bounds and the
 * owner's transform, and for the canvas through the enclosing transform too. The methods that edit
 * magnets build a changed list and hand it to setMagnets(), the one place that registers undo,
 * tells observers and reports the change to the owner.
 */
#include "VTMagneticGraphic.h"

#include "Graphic.h"
#include "VTConnectionGeometry.h"
#include "VTMagnetSet.h"

#include <TavloShapes/UndoStrings.h>

#include <QtCore/QLineF>

MagnetHost::~MagnetHost() = default;

VTMagneticGraphic::VTMagneticGraphic() = default;

// The generation counter is not copied, so those observing the original's magnets are not told of
// changes to the copy.
VTMagneticGraphic::VTMagneticGraphic(const VTMagneticGraphic &other)
    : MagnetHost()
    , m_magnets(other.m_magnets)
    , m_allowConnections(other.m_allowConnections.get())
{
}

VTMagneticGraphic::~VTMagneticGraphic() = default;

void VTMagneticGraphic::setMagnets(const std::vector<ConnectionMagnet> &magnets)
{
    if (magnets == m_magnets)
        return;
    Graphic &owner = magneticOwner();
    const std::vector<ConnectionMagnet> old = m_magnets;
    owner.willChange();
    m_magnets = magnets;
    owner.registerUndo(
        [old](Graphic &g) {
            if (auto *host = dynamic_cast<VTMagneticGraphic *>(&g))
                host->setMagnets(old);
        },
        UndoStrings::tr("Change Magnets"));
    // The counter exists only once observeMagnets() has been called; its value means nothing
    // beyond being a new one.
    if (m_magnetGeneration)
        m_magnetGeneration->set(m_magnetGeneration->get() + 1);
    // Lines glued to magnets move with them.
    owner.didChange(GraphicChangeKind::Geometry);
}

namespace {

/// A unit-square location in the space `owner`'s bounds lie in.
QPointF pointForUnitLocation(const Graphic &owner, const QPointF &unit)
{
    // With bounds from (0, 0) to (100, 40), the unit point (0.5, -0.5) becomes (100, 0) before the
    // transform.
    const QRectF b = owner.bounds();
    return owner.transform().map(QPointF(b.center().x() + unit.x() * b.width(), b.center().y() + unit.y() * b.height()));
}

} // namespace

QPointF VTMagneticGraphic::canvasPointForUnitLocation(const QPointF &unit) const
{
    const Graphic &owner = magneticOwner();
    return owner.enclosingTransform().map(pointForUnitLocation(owner, unit));
}

QPointF VTMagneticGraphic::unitLocationForCanvasPoint(const QPointF &canvasPoint) const
{
    const Graphic &owner = magneticOwner();
    const QRectF b = owner.bounds();
    const QPointF local = (owner.enclosingTransform() * owner.transform()).inverted().map(canvasPoint);
    // Without a width or height there is nothing to divide by, and the answer is the centre, (0,
    // 0).
    if (b.width() <= 0 || b.height() <= 0)
        return {};
    return {(local.x() - b.center().x()) / b.width(), (local.y() - b.center().y()) / b.height()};
}

QPointF VTMagneticGraphic::actualMagnetLocation(int index) const
{
    const Graphic &owner = magneticOwner();
    // The -1 that VTConnection::magnetIndex() gives for the whole graphic lands here too and
    // yields the centre.
    if (index < 0 || size_t(index) >= m_magnets.size())
        return owner.transform().map(owner.bounds().center());
    const ConnectionMagnet &magnet = m_magnets[size_t(index)];
    const QPointF point = pointForUnitLocation(owner, magnet.magnetLocation());
    if (!magnet.atEdge())
        return point;
    // On the outline where the ray from the centre through the magnet leaves it.
    const QPointF centre = owner.transform().map(owner.bounds().center());
    QLineF ray(centre, point);
    if (ray.length() <= 0)
        return point;
    const QRectF extent = owner.geometricBounds();
    // Width plus height is never less than the diagonal, so the far end clears the extent: 30 by
    // 40 gives 71 against a diagonal of 50.
    ray.setLength(extent.width() + extent.height() + 1.0);
    // The search runs inwards from the far end, as the nearest crossing to its first point is
    // returned. Started at the centre, it would stop at the innermost crossing of an outline that
    // the ray meets several times.
    auto crossing = VTConnectionGeometry::intersectionWithOutline(ray.p2(), centre, owner.outlinePath());
    return crossing ? *crossing : point;
}

QPointF VTMagneticGraphic::canvasMagnetLocation(int index) const
{
    return magneticOwner().enclosingTransform().map(actualMagnetLocation(index));
}

int VTMagneticGraphic::magnetTag() const
{
    // Without magnets the outline tells nothing, and tracing it is the costly part.
    if (m_magnets.empty())
        return VTMagnetSet::None;
    return VTMagnetSet::tagForMagnets(m_magnets, unitMagnetOutline());
}

std::vector<ConnectionMagnet> VTMagneticGraphic::magnetsWithTag(int code) const
{
    return VTMagnetSet::magnetsWithTag(code, unitMagnetOutline());
}

void VTMagneticGraphic::setMagnetTag(int code)
{
    // Custom stands for no particular magnets; passed on, it would yield an empty list and remove
    // the present ones.
    if (code == VTMagnetSet::Custom)
        return;
    setMagnets(magnetsWithTag(code));
}

void VTMagneticGraphic::setSpacedMagnets(int count)
{
    setMagnets(VTMagnetSet::spacedMagnets(count));
}

void VTMagneticGraphic::setMagnetLocation(const QPointF &unitLocation, int index)
{
    if (index < 0 || size_t(index) >= m_magnets.size())
        return;
    std::vector<ConnectionMagnet> changed = m_magnets;
    changed[size_t(index)].setMagnetLocation(unitLocation);
    setMagnets(changed);
}

int VTMagneticGraphic::createMagnetAtViewLocation(const QPointF &canvasPoint)
{
    std::vector<ConnectionMagnet> changed = m_magnets;
    changed.emplace_back(unitLocationForCanvasPoint(canvasPoint));
    setMagnets(changed);
    // The new magnet was appended, so it is the last.
    return int(m_magnets.size()) - 1;
}

void VTMagneticGraphic::removeMagnet(int index)
{
    if (index < 0 || size_t(index) >= m_magnets.size())
        return;
    std::vector<ConnectionMagnet> changed = m_magnets;
    changed.erase(changed.begin() + index);
    setMagnets(changed);
}

VTConnection VTMagneticGraphic::createConnectionAtPoint(const QPointF &, int targetInfo) const
{
    // The owner is null here if no shared pointer holds it, and the connection is then unconnected
    // with target info 0.
    GraphicPtr owner = std::const_pointer_cast<Graphic>(magneticOwner().weak_from_this().lock());
    // Target info counts from 1, so the size itself is still valid: with four magnets 4 is kept,
    // while 5 falls back to the whole graphic.
    if (targetInfo < 0 || size_t(targetInfo) > m_magnets.size())
        targetInfo = 0;
    return VTConnection(owner, targetInfo);
}

int VTMagneticGraphic::magnetUnderPoint(const QPointF &point, double knobScale) const
{
    const double reach = magnetRadius * (knobScale > 0 ? knobScale : 1.0);
    int best = -1;
    double bestDistance = reach;
    for (size_t i = 0; i < m_magnets.size(); ++i) {
        const double d = QLineF(canvasMagnetLocation(int(i)), point).length();
        // A magnet exactly at the reach still counts, and of equally near ones the last wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

void VTMagneticGraphic::setAllowConnections(bool allow)
{
    if (allow == m_allowConnections.get())
        return;
    Graphic &owner = magneticOwner();
    owner.willChange();
    m_allowConnections.set(allow);
    owner.registerUndo(
        [old = !allow](Graphic &g) {
            if (auto *host = dynamic_cast<VTMagneticGraphic *>(&g))
                host->setAllowConnections(old);
        },
        UndoStrings::tr("Change Connections"));
    owner.didChange(GraphicChangeKind::Data);
}

NotificationToken VTMagneticGraphic::observeMagnets(std::function<void()> observer)
{
    if (!m_magnetGeneration)
        m_magnetGeneration = std::make_unique<Property<int>>(0);
    return m_magnetGeneration->observe([observer = std::move(observer)](const int &) { observer(); });
}

// The corners run from the top left through the top right, so sets made per segment list the top
// side first, then right, bottom and left.
QPolygonF VTMagneticGraphic::unitMagnetOutline() const
{
    return QPolygonF({QPointF(-0.5, -0.5), QPointF(0.5, -0.5), QPointF(0.5, 0.5), QPointF(-0.5, 0.5)});
}
