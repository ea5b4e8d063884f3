/*
 * Joins a plain graphic and the magnet behaviour in one object. The magnet half reaches the
 * graphic half through magneticOwner(), and the outline chosen at construction decides the path.
 */
#pragma once
// A magnetic graphic for line and magnet tests: a rectangle or an ellipse filling its bounds,
// with magnets, coded under "MagneticTestShape". Drawing is left out.

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>

#include <QtGui/QPainterPath>

class MagneticTestShape : public Graphic, public VTMagneticGraphic
{
public:
    enum class Outline { Rectangle, Ellipse };

    explicit MagneticTestShape(const QRectF &bounds = QRectF(0, 0, 10, 10), Outline outline = Outline::Rectangle)
        : m_outline(outline)
    {
        setBoundsRaw(bounds);
    }
    static std::shared_ptr<MagneticTestShape> make(const QRectF &bounds, Outline outline = Outline::Rectangle)
    {
        return std::make_shared<MagneticTestShape>(bounds, outline);
    }

    QString className() const override { return QStringLiteral("MagneticTestShape"); }
    // Uses new because the copy constructor is private, where std::make_shared could not call it.
    GraphicPtr copy() const override { return GraphicPtr(new MagneticTestShape(*this)); }
    void draw(QPainter &, const VTDrawingViewProperties &) const override {}
    bool allowConnections() const override { return VTMagneticGraphic::allowConnections(); }
    // The path is built from the untransformed bounds and then mapped, so a rotated shape yields a
    // rotated outline.
    QPainterPath outlinePath() const override
    {
        QPainterPath path;
        if (m_outline == Outline::Ellipse)
            path.addEllipse(bounds());
        else
            path.addRect(bounds());
        return transform().map(path);
    }
    Outline outline() const { return m_outline; }

protected:
    Graphic &magneticOwner() override { return *this; }
    const Graphic &magneticOwner() const override { return *this; }

private:
    // Private, so that outside code copies through copy() and gets a shared pointer.
    MagneticTestShape(const MagneticTestShape &other) = default;
    Outline m_outline;
};
