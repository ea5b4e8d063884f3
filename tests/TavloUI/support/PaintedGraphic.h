/*
 * Gives rendering tests a graphic whose pixels and drawing order can be worked out by hand.
 * Graphics given the same log write to one vector: draw adds the name and drawShadow adds it after
 * "shadow ", so the entries show the order across all of them. Without a log they just paint.
 */
#pragma once
// A graphic that fills its frame with one colour, casts a shadow of a chosen kind 4 points
// down and right, and records its drawing calls in a shared log.

#include <TavloShapes/Graphics/Graphic.h>

#include <QtGui/QColor>
#include <QtGui/QPainter>

#include <memory>
#include <string>
#include <vector>

class PaintedGraphic : public Graphic
{
public:
    using Log = std::shared_ptr<std::vector<std::string>>;

    PaintedGraphic(const QRectF &bounds, QColor colour, std::string name = {}, Log log = {}, int shadow = 1)
        : m_colour(colour)
        , m_name(std::move(name))
        , m_log(std::move(log))
        , m_shadow(shadow)
    {
        setBoundsRaw(bounds);
    }
    static std::shared_ptr<PaintedGraphic> make(const QRectF &bounds, QColor colour, std::string name = {}, Log log = {},
                                                int shadow = 1)
    {
        return std::make_shared<PaintedGraphic>(bounds, colour, std::move(name), std::move(log), shadow);
    }

    QString className() const override { return QStringLiteral("PaintedGraphic"); }
    // The copy shares the original's log, so its drawing calls land in the same vector.
    GraphicPtr copy() const override { return std::make_shared<PaintedGraphic>(*this); }
    // Includes the shadow's offset: a frame of (0, 0, 10, 10) gives (0, 0, 14, 14), even when the
    // shadow type is 0.
    QRectF drawingBounds() const override { return frame().united(frame().translated(4, 4)); }
    int shadowType() const override { return m_shadow; }
    void draw(QPainter &painter, const VTDrawingViewProperties &) const override
    {
        if (m_log)
            m_log->push_back(m_name);
        painter.fillRect(frame(), m_colour);
    }
    void drawShadow(QPainter &painter, const VTDrawingViewProperties &) const override
    {
        // Returns before logging, so type 0 leaves neither pixels nor an entry.
        if (m_shadow == 0)
            return;
        if (m_log)
            m_log->push_back("shadow " + m_name);
        painter.fillRect(frame().translated(4, 4), QColor(0, 0, 0, 128));
    }
    PaintedGraphic(const PaintedGraphic &other) = default;

private:
    QColor m_colour;
    std::string m_name;
    Log m_log;
    int m_shadow;
};
