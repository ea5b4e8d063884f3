/*
 * Supplies just the overrides that let a Graphic be created, placed and copied.
 */
#pragma once
// A minimal concrete graphic for model tests: a rectangle that draws nothing.

#include <TavloShapes/Graphics/Graphic.h>

class TestGraphic : public Graphic
{
public:
    explicit TestGraphic(const QRectF &bounds = QRectF(0, 0, 10, 10)) { setBoundsRaw(bounds); }
    QString className() const override { return QStringLiteral("TestGraphic"); }
    // The copy constructor is private, so std::make_shared could not reach it; new works here
    // because this is a member.
    GraphicPtr copy() const override { return GraphicPtr(new TestGraphic(*this)); }
    void draw(QPainter &, const VTDrawingViewProperties &) const override {}

    static std::shared_ptr<TestGraphic> make(const QRectF &bounds = QRectF(0, 0, 10, 10))
    {
        return std::make_shared<TestGraphic>(bounds);
    }

private:
    TestGraphic(const TestGraphic &other) = default;
};
