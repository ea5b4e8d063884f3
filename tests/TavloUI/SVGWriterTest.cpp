// The SVG of many graphics, drawn a share at a time on several threads, is the document they
// make drawn in one go: the same elements in the same order, each layer with its opacity, a
// hidden layer left out; and graphics with definitions are numbered through the document.

#include "support/RenderTestDocument.h"
#include "support/TestStyles.h"

#include <TavloUI/Rendering/RenderItems.h>
#include <TavloUI/Rendering/SVGWriter.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// More than the writer draws in one go, in a grid of this many columns.
constexpr int GraphicCount = 3000;
constexpr int Columns = 60;
const QRectF Area(0, 0, Columns * 20, (GraphicCount / Columns + 1) * 20);

/// The elements of a document: what lies between the opening and the closing svg tags.
QByteArray elementsOf(const QByteArray &svg)
{
    const qsizetype start = svg.indexOf(">\n", svg.indexOf("<svg")) + 2;
    return svg.mid(start, svg.lastIndexOf("</svg>") - start);
}

RenderItems itemsOf(const RenderItems &items, size_t first, size_t last)
{
    return RenderItems(items.begin() + qsizetype(first), items.begin() + qsizetype(last));
}

class SVGWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        document = std::make_unique<GraphDocument>();
        canvas = document->portfolio()->addModel();
        canvas->setCanvasSize(Area.size());
    }

    /// Shapes with texts in several colours and lines, the `index`th at its place of the grid.
    GraphicPtr graphic(int index, bool gradient = false)
    {
        const QPointF at((index % Columns) * 20, (index / Columns) * 20);
        if (index % 3 == 2)
            return makeTestLine({at, at + QPointF(15, 15)}, 1 + index % 4);
        auto shape = ShapedGraphic::make(QRectF(at, QSizeF(16, 12)), index % 2 ? QStringLiteral("Circle") : QStringLiteral("Rectangle"));
        giveFillAndStroke(*shape, VTColor::srgb((index % 7) / 7.0, 0.5, (index % 5) / 5.0), 1);
        if (gradient)
            giveGradient(*shape, VTColor::srgb(1, 1, 0), VTColor::srgb(0.9, 0.1, 0.1));
        shape->setTextContents(AttributedString(QStringLiteral("n%1").arg(index)));
        return shape;
    }

    std::unique_ptr<GraphDocument> document;
    VTModel *canvas = nullptr;
};

TEST_F(SVGWriterTest, ManyGraphicsGiveTheElementsTheyGiveInSmallerDocuments)
{
    // Three layers: a half-transparent one in front, then a hidden one, then the first one.
    VTLayer *first = canvas->layers().front().get();
    VTLayer *hidden = canvas->addLayerAtIndex(0);
    VTLayer *front = canvas->addLayerAtIndex(0);
    hidden->setVisible(false);
    front->setOpacity(0.5);
    for (int i = 0; i < GraphicCount; ++i)
        canvas->addGraphic(graphic(i), i < GraphicCount / 3 ? first : i < GraphicCount / 2 ? hidden : front);

    const RenderItems items = RenderSnapshot::take(canvas->allGraphics());
    ASSERT_EQ(items.size(), size_t(GraphicCount));
    RenderSnapshot::measureDrawingBounds(items);
    const QByteArray whole = SVGWriter::svgDataFor(items, canvas, Area);

    // Drawn from the back: the back half's elements come first. Each half is small enough to
    // be drawn in one go.
    const size_t half = items.size() / 2;
    const QByteArray frontHalf = SVGWriter::svgDataFor(itemsOf(items, 0, half), canvas, Area);
    const QByteArray backHalf = SVGWriter::svgDataFor(itemsOf(items, half, items.size()), canvas, Area);
    const auto head = [](const QByteArray &svg) { return svg.left(svg.indexOf(">\n", svg.indexOf("<svg")) + 2); };
    EXPECT_EQ(head(whole), head(frontHalf));
    const QByteArray elements = elementsOf(whole);
    EXPECT_TRUE(elements == elementsOf(backHalf) + elementsOf(frontHalf)) << "the document differs from its halves";
    EXPECT_TRUE(whole.endsWith("</svg>\n"));
    // The hidden layer's graphics are left out, the front layer's are drawn half transparent.
    EXPECT_EQ(elements.count("</g>"), GraphicCount - (GraphicCount / 2 - GraphicCount / 3));
    EXPECT_TRUE(elements.contains("opacity=\"0.5\""));
}

TEST_F(SVGWriterTest, DefinitionsOfManyGraphicsAreNumberedThroughTheDocument)
{
    int gradients = 0;
    for (int i = 0; i < GraphicCount; ++i) {
        const GraphicPtr made = graphic(i, i % 100 == 0);
        gradients += i % 100 == 0 && dynamic_cast<ShapedGraphic *>(made.get()) != nullptr;
        canvas->addGraphic(made);
    }
    const RenderItems items = RenderSnapshot::take(canvas->allGraphics());
    const QByteArray svg = SVGWriter::svgDataFor(items, canvas, Area);

    // Every gradient has an identifier of its own, in the order of the elements using them.
    const QRegularExpression defined(QStringLiteral("<(?:linear|radial)Gradient id=\"grad(\\d+)\""));
    const QRegularExpression used(QStringLiteral("url\\(#grad(\\d+)\\)"));
    QList<int> definedNumbers, usedNumbers;
    for (auto match = defined.globalMatch(QString::fromUtf8(svg)); match.hasNext();)
        definedNumbers.append(match.next().captured(1).toInt());
    for (auto match = used.globalMatch(QString::fromUtf8(svg)); match.hasNext();)
        usedNumbers.append(match.next().captured(1).toInt());
    ASSERT_EQ(definedNumbers.size(), gradients);
    EXPECT_EQ(usedNumbers, definedNumbers);
    for (qsizetype i = 1; i < definedNumbers.size(); ++i)
        EXPECT_LT(definedNumbers[i - 1], definedNumbers[i]);
}

} // namespace
