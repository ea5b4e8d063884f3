/*
 * Keeps a line's two ends and its route as plain fields, and reaches them through four callbacks
 * that install() registers. The callbacks cast without a check, so each graphic passed to them
 * must be a TestLine.
 */
#pragma once
// A minimal line for model tests: glued to a tail and a head graphic, remembering the last
// route it was given. install() makes the layout code see it through LayoutManagerLineAccess.

#include "TestGraphic.h"

#include <TavloShapes/Layout/LayoutManagerLineAccess.h>

class TestLine : public Graphic
{
public:
    QString className() const override { return QStringLiteral("TestLine"); }
    GraphicPtr copy() const override { return GraphicPtr(new TestLine(*this)); }
    void draw(QPainter &, const VTDrawingViewProperties &) const override {}
    bool isConsideredALine() const override { return true; }

    static std::shared_ptr<TestLine> make(const GraphicPtr &tail, const GraphicPtr &head)
    {
        auto line = std::make_shared<TestLine>();
        line->tail = tail;
        line->head = head;
        return line;
    }

    static void install()
    {
        LayoutManagerLineAccess access;
        // Gives null for an end that is unset or gone. The owner from lock() ends with the
        // statement, so the raw pointer is good only while something else owns the graphic.
        access.tail = [](const Graphic &g) { return static_cast<const TestLine &>(g).tail.lock().get(); };
        access.head = [](const Graphic &g) { return static_cast<const TestLine &>(g).head.lock().get(); };
        access.connect = [](Graphic &g, Graphic *tail, Graphic *head) {
            auto &line = static_cast<TestLine &>(g);
            // weak_from_this() is empty unless a shared_ptr owns the graphic, so ends must come
            // from make().
            line.tail = tail ? tail->weak_from_this() : std::weak_ptr<Graphic>();
            line.head = head ? head->weak_from_this() : std::weak_ptr<Graphic>();
        };
        access.reroute = [](Graphic &g, const QList<QPointF> &points) { static_cast<TestLine &>(g).route = points; };
        LayoutManagerLineAccess::install(access);
    }

    TestLine() = default;
    // Weak, so a line does not keep its ends alive.
    std::weak_ptr<Graphic> tail;
    std::weak_ptr<Graphic> head;
    QList<QPointF> route;

private:
    TestLine(const TestLine &other) = default;
};
