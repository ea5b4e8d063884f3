// The document icon's miniatures of the first canvas: three squares of 128, 32 and 16 pixels,
// the drawing centred in each one's content area (measured from the bottom edge), and empty
// miniatures for graphics too small to show.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/UndoManager.h>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

/// The centre of the image's visible pixels; none when every pixel is transparent.
std::optional<QPointF> visibleCentre(const QImage &image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return std::nullopt;
    return QPointF((left + right + 1) / 2.0, (top + bottom + 1) / 2.0);
}

struct IconDocument
{
    IconDocument(const QRectF &frame)
    {
        ensureApplication();
        VFWithoutUndo(document.undoManager(), [&] {
            VTModel *canvas = document.portfolio()->addModel();
            canvas->setCanvasSize(QSizeF(1000, 1000));
            auto shape = ShapedGraphic::make(frame);
            shape->setFillStyle(shape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(0, 0, 1)));
            canvas->addGraphic(shape);
        });
    }
    VTTavloDocument document;
};

TEST(PreviewIconTest, TheDrawingIsCentredInEachContentArea)
{
    // A wide graphic well inside the canvas: centred horizontally on 64.5, 16 and 8, and
    // vertically on the middle of the content area counted from the bottom.
    IconDocument fixture(QRectF(300, 300, 300, 100));
    const VTAbstractDocument::PreviewImages images = fixture.document.documentPreviewImages();
    const struct
    {
        const QImage *image;
        int side;
        QPointF centre;
        double tolerance;
    } cases[] = {
        {&images.large, 128, QPointF(64.5, 128 - (11 + 79 / 2.0)), 1.5},
        {&images.medium, 32, QPointF(16, 32 - (3 + 20 / 2.0)), 1.0},
        {&images.small, 16, QPointF(8, 16 - (2 + 10 / 2.0)), 1.0},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(c.image->size(), QSize(c.side, c.side));
        const std::optional<QPointF> centre = visibleCentre(*c.image);
        ASSERT_TRUE(centre) << c.side;
        EXPECT_NEAR(centre->x(), c.centre.x(), c.tolerance) << c.side;
        EXPECT_NEAR(centre->y(), c.centre.y(), c.tolerance) << c.side;
    }
    // The large miniature stays inside its 79-point content square.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (qAlpha(images.large.pixel(x, y)) > 0) {
                ASSERT_TRUE(x >= 25 && x < 104 && y >= 128 - 90 && y < 128 - 11) << x << "," << y;
            }
    EXPECT_FALSE(fixture.document.documentPreviewIcon().isNull());
}

TEST(PreviewIconTest, TooSmallOrNoGraphicsGiveEmptyMiniaturesOfEverySize)
{
    // 1 point wide on a 1000-point drawing: well under 2 points at the large scale.
    IconDocument tiny(QRectF(0, 0, 1, 1));
    VFWithoutUndo(tiny.document.undoManager(), [&] {
        tiny.document.portfolio()->models().front()->addGraphic(ShapedGraphic::make(QRectF(900, 900, 1, 1)));
    });
    VTTavloDocument empty;
    VFWithoutUndo(empty.undoManager(), [&] { empty.portfolio()->addModel(); });
    for (VTAbstractDocument *document : {static_cast<VTAbstractDocument *>(&tiny.document),
                                         static_cast<VTAbstractDocument *>(&empty)}) {
        const VTAbstractDocument::PreviewImages images = document->documentPreviewImages();
        EXPECT_EQ(images.large.size(), QSize(128, 128));
        EXPECT_EQ(images.medium.size(), QSize(32, 32));
        EXPECT_EQ(images.small.size(), QSize(16, 16));
        EXPECT_FALSE(visibleCentre(images.large));
        EXPECT_FALSE(visibleCentre(images.small));
    }
}

} // namespace
