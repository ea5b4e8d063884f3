#pragma once
// A shape that behaves as a line: a shaped graphic (a connector drawn as a shape, as
// imported drawings have them) whose two ends may be glued to other graphics the way a
// line's are. Its points run along its outline from tail to head; the shape keeps its form
// when a glued graphic moves (it is not re-routed as a line is).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTConnection.h>

#include <QtCore/QPointF>

#include <memory>
#include <vector>

/// What graphics that connect like lines offer, whatever they are drawn as.
class TAVLOSHAPES_EXPORT LinelikeConnectingGraphic
{
public:
    virtual ~LinelikeConnectingGraphic() = default;
    virtual const VTConnection &head() const = 0;
    virtual const VTConnection &tail() const = 0;
    virtual void setHead(const VTConnection &head) = 0; // W
    virtual void setTail(const VTConnection &tail) = 0; // W
    /// The points from tail to head, in canvas coordinates.
    virtual std::vector<QPointF> pathPoints() const = 0;
};

class TAVLOSHAPES_EXPORT ConnectedGraphic : public ShapedGraphic, public LinelikeConnectingGraphic
{
public:
    ConnectedGraphic() = default;
    ~ConnectedGraphic() override;

    /// A connected graphic that looks like `shaped`: its shape, bounds, styles, text, image
    /// and magnets, without its identity, place or connections. `shaped` is left as it is;
    /// putting the new graphic in its place is the caller's.
    static std::shared_ptr<ConnectedGraphic> connectedGraphicFromShapedGraphic(const ShapedGraphic &shaped);

    /// "ConnectedGraphic".
    QString className() const override;
    /// A copy with free ends (as copies of lines made outside their canvas).
    GraphicPtr copy() const override;
    /// Its outline follows the graphics it is glued to.
    bool canKeepBodyPicture() const override { return false; }

    const VTConnection &head() const override { return m_head; }
    const VTConnection &tail() const override { return m_tail; }
    /// Glues an end ("Connect" / "Disconnect"); an end cannot be glued to the graphic itself.
    void setHead(const VTConnection &head) override;
    void setTail(const VTConnection &tail) override;
    GraphicPtr headGraphic() const { return m_head.target(); }
    GraphicPtr tailGraphic() const { return m_tail.target(); }
    /// The end points of the outline's segments in drawing order (the first is the tail, the
    /// last the head), in canvas coordinates.
    std::vector<QPointF> pathPoints() const override;

    void connectedTargetWillBeRemoved(Graphic *target) override;

protected:
    ConnectedGraphic(const ConnectedGraphic &other);

private:
    friend struct ConnectedGraphicCoding;
    explicit ConnectedGraphic(const ShapedGraphic &shaped);

    /// Without undo or notices (readers).
    void setEndRaw(bool head, const VTConnection &connection);
    void setEnd(bool head, const VTConnection &connection);

    VTConnection m_head;
    VTConnection m_tail;
};

using ConnectedGraphicPtr = std::shared_ptr<ConnectedGraphic>;
