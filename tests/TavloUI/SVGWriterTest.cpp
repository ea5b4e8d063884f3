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
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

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

TEST_F(SVGWriterTest, CopiesOfManyGraphicsComeInOrderAndKeepNothingOfTheDocument)
{
    // Many graphics are copied on several threads; instances of a master and texts with tags
    // among them are copied on this thread. Whichever way, the copies are those a small list gives.
    canvas->setSheetTitle(QStringLiteral("Plan"));
    const auto master = ShapedGraphic::make(QRectF(0, 0, 16, 12), QStringLiteral("Rectangle"));
    master->setTextContents(AttributedString(QStringLiteral("master")));
    document->portfolio()->makeReferenceGraphicsModel()->addGraphic(master);
    std::vector<GraphicPtr> instances, tagged;
    for (int i = 0; i < GraphicCount; ++i) {
        GraphicPtr made = graphic(i);
        auto *shape = dynamic_cast<ShapedGraphic *>(made.get());
        if (shape && i % 500 == 0) {
            canvas->addGraphic(made);
            made->setReferenceGraphic(master);
            instances.push_back(made);
            continue;
        }
        if (shape && i % 700 == 1) {
            shape->setTextContents(AttributedString(QStringLiteral("<%Canvas%> %1").arg(i)));
            tagged.push_back(made);
        }
        canvas->addGraphic(made);
    }
    ASSERT_FALSE(instances.empty());
    ASSERT_FALSE(tagged.empty());
    const GraphicList originals = canvas->allGraphics();
    const RenderItems items = RenderSnapshot::take(originals);
    ASSERT_EQ(items.size(), originals.size());
    GraphicPtr privateMaster;
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const Graphic &copy = *items[i].graphic;
        ASSERT_NE(&copy, originals[i].get());
        EXPECT_EQ(typeid(copy), typeid(*originals[i]));
        EXPECT_EQ(copy.geometricBounds(), originals[i]->geometricBounds());
        EXPECT_EQ(copy.model(), nullptr);
        if (const GraphicPtr reference = copy.referenceGraphic()) {
            EXPECT_NE(reference, master) << "a copy takes its look from the document's master";
            if (!privateMaster)
                privateMaster = reference;
            EXPECT_EQ(reference, privateMaster) << "the copies of one master's instances share one copy of it";
        }
        if (const auto *solid = dynamic_cast<const SolidGraphic *>(&copy)) {
            EXPECT_FALSE(solid->displayText().text().contains(QLatin1String("<%")));
        }
    }
    EXPECT_TRUE(privateMaster);
    EXPECT_EQ(master->referenceInstances().size(), instances.size()) << "copies are listed with the document's master";

    // The same drawing as copies made a few at a time, on this thread alone.
    const size_t half = originals.size() / 2;
    RenderItems inTwo = RenderSnapshot::take(GraphicList(originals.begin(), originals.begin() + qsizetype(half)));
    const RenderItems rest = RenderSnapshot::take(GraphicList(originals.begin() + qsizetype(half), originals.end()));
    inTwo.insert(inTwo.end(), rest.begin(), rest.end());
    EXPECT_TRUE(SVGWriter::svgDataFor(items, canvas, Area) == SVGWriter::svgDataFor(inTwo, canvas, Area));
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
