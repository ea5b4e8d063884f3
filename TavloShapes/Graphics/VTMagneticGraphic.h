#pragma once
// Magnets of a graphic. `MagnetHost` is what lines ask of a graphic they may glue to;
// `VTMagneticGraphic` is its ready-made implementation that a graphic class inherits beside
// `Graphic` (`class SolidGraphic : public Graphic, public VTMagneticGraphic`), answering
// `magneticOwner()` with itself. Magnet lists are values; setters are undoable and post the
// owner's change notices.

#include "ConnectionMagnet.h"
#include "VTConnection.h"

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtCore/QPointF>
#include <QtGui/QPolygonF>

#include <functional>
#include <memory>
#include <vector>

class Graphic;

class TAVLOSHAPES_EXPORT MagnetHost
{
public:
    virtual ~MagnetHost();

    virtual const std::vector<ConnectionMagnet> &magnets() const = 0;
    virtual void setMagnets(const std::vector<ConnectionMagnet> &magnets) = 0; // W
    /// Where magnet `index` (from 0) sits in the space the graphic's bounds lie in (the
    /// canvas unless it is a member of a turned group); the centre for an index out of range.
    /// Line ends glued to the magnet go there.
    virtual QPointF actualMagnetLocation(int index) const = 0;
    /// Whether line ends may glue to the graphic at all.
    virtual bool magnetHostAllowsConnections() const = 0;
};

class TAVLOSHAPES_EXPORT VTMagneticGraphic : public MagnetHost
{
public:
    ~VTMagneticGraphic() override;

    const std::vector<ConnectionMagnet> &magnets() const override { return m_magnets; }
    void setMagnets(const std::vector<ConnectionMagnet> &magnets) override; // W
    QPointF actualMagnetLocation(int index) const override;
    bool magnetHostAllowsConnections() const override { return m_allowConnections.get(); }
    /// actualMagnetLocation() on the canvas, through the groups holding the graphic: where
    /// the magnet is drawn and picked.
    QPointF canvasMagnetLocation(int index) const;

    /// The code of the predefined set the magnets equal (VTMagnetSet), 0 none, -1 custom.
    int magnetTag() const;
    /// The magnets of set `code` for this graphic's outline.
    std::vector<ConnectionMagnet> magnetsWithTag(int code) const;
    /// Replaces the magnets with those of set `code` (-1 changes nothing). W
    void setMagnetTag(int code);
    /// Replaces the magnets with `count` magnets on every side. W
    void setSpacedMagnets(int count);
    void setMagnetLocation(const QPointF &unitLocation, int index); // W
    /// Adds a magnet at a canvas point; answers its index.
    int createMagnetAtViewLocation(const QPointF &canvasPoint); // W
    void removeMagnet(int index); // W

    /// A line end glued to this graphic: `targetInfo` 0 for the whole graphic, n for magnet n.
    /// `point` is where the caller looked; ends take their place from the target info.
    VTConnection createConnectionAtPoint(const QPointF &point, int targetInfo) const;

    /// The index of the magnet within reach of `point` (canvas coordinates), or -1. The reach
    /// is `magnetRadius` times `knobScale` (1 over the view's zoom).
    int magnetUnderPoint(const QPointF &point, double knobScale) const;
    static constexpr double magnetRadius = 5.0;

    /// Observable: whether lines may glue to the graphic.
    bool allowConnections() const { return m_allowConnections.get(); }
    void setAllowConnections(bool allow); // W
    AnyObservableValue<bool> &allowConnectionsProperty() { return m_allowConnections.observable(); }
    /// Observers hear of every change of the magnet list.
    [[nodiscard]] NotificationToken observeMagnets(std::function<void()> observer);

    /// Unit-square location <-> canvas point through the owner's bounds, its transform and
    /// those of the groups holding it.
    QPointF canvasPointForUnitLocation(const QPointF &unitLocation) const;
    QPointF unitLocationForCanvasPoint(const QPointF &canvasPoint) const;

protected:
    VTMagneticGraphic();
    VTMagneticGraphic(const VTMagneticGraphic &other);

    /// The graphic carrying these magnets.
    virtual Graphic &magneticOwner() = 0;
    virtual const Graphic &magneticOwner() const = 0;
    /// The outline in unit coordinates for per-segment sets; default the unit square.
    virtual QPolygonF unitMagnetOutline() const;

    /// Replaces the magnets without undo or notices (readers, copies).
    void setMagnetsRaw(const std::vector<ConnectionMagnet> &magnets) { m_magnets = magnets; }
    void setAllowConnectionsRaw(bool allow) { m_allowConnections.set(allow); }

private:
    friend struct MagnetCoding;

    std::vector<ConnectionMagnet> m_magnets;
    CompactProperty<bool> m_allowConnections {true};
    // Counts the changes of the magnet list for its observers; made when the first one comes.
    std::unique_ptr<Property<int>> m_magnetGeneration;
};
