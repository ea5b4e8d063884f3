#pragma once
// Graphics for style tests: a line-like test graphic (carries line styles), and helpers that
// give a graphic an unusual style of every kind.

#include <TavloShapes/Graphics/Graphic.h>

class TestLineGraphic : public Graphic
{
public:
    QString className() const override { return QStringLiteral("TestLineGraphic"); }
    GraphicPtr copy() const override { return GraphicPtr(new TestLineGraphic(*this)); }
    void draw(QPainter &, const VTDrawingViewProperties &) const override {}
    bool isConsideredALine() const override { return true; }

    static std::shared_ptr<TestLineGraphic> make() { return std::make_shared<TestLineGraphic>(); }
    TestLineGraphic() = default;

private:
    TestLineGraphic(const TestLineGraphic &other) = default;
};

/// Sets a style of every kind the graphic carries, each away from the defaults.
void giveUnusualStyles(Graphic &graphic);
