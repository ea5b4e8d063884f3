// Graphics copied with a custom shape keep its outline where they land, also when a shape of
// the same name with another outline is known there.

#include "../TavloShapes/support/TwoOutlines.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloShapes/FileFormat/ShapedGraphicCoding.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Shapes/LoadableShape.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

namespace {

const char *outlineName(const GraphicPtr &graphic)
{
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(graphic.get());
    return shaped && shaped->shape() ? TwoOutlines::outlineName(shaped->shape()->unitFillPath()) : "none";
}

} // namespace

TEST(PasteboardCustomShapes, CopiedGraphicsAndLayersKeepTheirOwnOutline)
{
    ensureApplication();
    const QString name = QStringLiteral("pastedShape-%1").arg(quintptr(&name));
    // The program already knows a triangle of that name (another document brought it) ...
    auto known = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    known->setShape(std::make_shared<LoadableShape>(name, TwoOutlines::triangle()), known->bounds());
    ASSERT_TRUE(LoadableShape::registerExportedShapes(ShapedGraphicCoding::exportShapesForGraphics({known})).isEmpty());
    // ... and the copied graphic's own shape of that name is a notch.
    DocumentFixture source;
    const GraphicPtr copied = source.addShape(QRectF(0, 0, 50, 50));
    source.withoutUndo([&] {
        auto &shaped = static_cast<ShapedGraphic &>(*copied);
        shaped.setShape(std::make_shared<LoadableShape>(name, TwoOutlines::notch()), shaped.bounds());
    });
    ASSERT_STREQ(outlineName(copied), "notch");

    DocumentFixture destination;
    PasteboardHelper graphics;
    Error error;
    ASSERT_TRUE(graphics.unloadFromPropertyList(
        graphics.propertyListDictionaryForGraphics({copied}, source.canvas, QColor(), 1.0), &destination.document,
        destination.canvas, {}, &error))
        << error.toString().toStdString();
    ASSERT_EQ(graphics.graphics().size(), 1u);
    EXPECT_STREQ(outlineName(graphics.graphics().front()), "notch") << "pasted graphics";

    PasteboardHelper layers;
    const auto pasted = layers.unloadLayers(layers.propertyListForLayers({copied->layer()}), *destination.canvas, 0,
                                            false, &error);
    ASSERT_EQ(pasted.size(), 1u) << error.toString().toStdString();
    ASSERT_EQ(pasted.front()->graphicCount(), 1);
    EXPECT_STREQ(outlineName(pasted.front()->graphics().front()), "notch") << "pasted layers";
}
