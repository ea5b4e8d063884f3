#include "support/ModelFixture.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/GraphicTranslation.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSNamedStyle.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A canvas with two layers, two shapes, a line glued between them and a group of a third shape.
struct DocumentFixture : ModelFixture
{
    VTSelection selection {&center};
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(100, 0, 40, 20));
    std::shared_ptr<ShapedGraphic> member = ShapedGraphic::make(QRectF(0, 100, 30, 30));
    std::shared_ptr<Group> group;
    LineGraphicPtr line = LineGraphic::make({QPointF(40, 10), QPointF(100, 10)});
    VTLayer *second = nullptr;
    VSNamedStylePtr heading;

    explicit DocumentFixture(bool readOnly)
    {
        VFWithoutUndo(&undo, [&] {
            group = std::make_shared<Group>(GraphicList {member});
            canvas->addGraphics({a, b, line, group});
            line->setTail(VTConnection(a, 0));
            line->setHead(VTConnection(b, 0));
            second = canvas->addLayerAtIndex(1);
            canvas->setGridInfo(GridInfo::make());
            portfolio.addModel();
            heading = portfolio.styleContext().addNamedStyle(QStringLiteral("Heading"));
        });
        selection.setGraphModel(canvas);
        selection.clearAndSelectGraphics({a, b});
        portfolio.setReadOnly(readOnly);
        resetCounts();
    }

    // Everything a change could reach: every canvas as saved, their order, the document's data.
    PlistDictionary snapshot()
    {
        PlistDictionary all;
        PlistArray canvases;
        PropertyListExportContext context(&portfolio);
        for (const VTModelPtr &model : portfolio.models())
            canvases.push_back(ModelCoding::propertyListRepresentation(*model, context));
        all.insert(QStringLiteral("canvases"), canvases);
        all.insert(QStringLiteral("userData"), portfolio.userData());
        all.insert(QStringLiteral("stencils"), portfolio.documentStencils().join(QLatin1Char('\n')));
        all.insert(QStringLiteral("magnets"), portfolio.viewFlag(VTPortfolio::ViewFlag::MagnetsVisible));
        all.insert(QStringLiteral("textStyles"), portfolio.styleContext().propertyListRepresentation());
        all.insert(QStringLiteral("sharedTheme"), QString::number(quintptr(portfolio.sharedTheme().get())));
        return all;
    }
};

struct EditCase
{
    const char *name;
    std::function<void(DocumentFixture &)> change;
};

// Each row is one way a person (through a palette, a sidebar row, a menu, a drop, a script)
// changes a document: a graphic's, a layer's, a canvas's or the document's own setter, or a
// command of the canvas.
std::vector<EditCase> editCases()
{
    return {
        {"graphic name", [](DocumentFixture &f) { f.a->setGraphicName(QStringLiteral("renamed")); }},
        {"graphic visibility", [](DocumentFixture &f) { f.a->setIsVisible(false); }},
        {"graphic lock", [](DocumentFixture &f) { f.a->setIsLocked(true); }},
        {"graphic bounds", [](DocumentFixture &f) { f.a->setBounds(QRectF(5, 5, 50, 50)); }},
        {"graphic move", [](DocumentFixture &f) { f.a->moveBy(QPointF(10, 0)); }},
        {"graphic notes", [](DocumentFixture &f) { f.a->setNotes(AttributedString(QStringLiteral("note"))); }},
        {"graphic text", [](DocumentFixture &f) { f.a->setTextContents(AttributedString(QStringLiteral("text"))); }},
        {"graphic text style", [](DocumentFixture &f) { f.a->textStyle()->setValue(QVariant(30.0), VSStyleAttribute::fontSize(), true); }},
        {"graphic fill", [](DocumentFixture &f) { f.a->setFillStyle(f.a->fillStyle()->styleWithFirstSwatchColor(VTColor::srgb(1, 0, 0))); }},
        {"shape", [](DocumentFixture &f) { f.a->setShape(Shape::shapeWithShapeName(QStringLiteral("Circle")), f.a->bounds()); }},
        {"line points", [](DocumentFixture &f) { f.line->setPoints({QPointF(0, 0), QPointF(300, 300)}); }},
        {"line end", [](DocumentFixture &f) { f.line->setHead(VTConnection()); }},
        {"line reversed", [](DocumentFixture &f) { f.line->reverseLine(); }},
        {"group members", [](DocumentFixture &f) { f.group->setGraphics({}); }},
        {"group moved", [](DocumentFixture &f) { f.group->moveBy(QPointF(0, 40)); }},
        {"graphics moved together", [](DocumentFixture &f) { GraphicTranslation::moveGraphicsBy({f.a, f.line, f.group}, QPointF(3, 4)); }},
        {"layer name", [](DocumentFixture &f) { f.second->setName(QStringLiteral("renamed")); }},
        {"layer visibility", [](DocumentFixture &f) { f.second->setVisible(false); }},
        {"layer lock", [](DocumentFixture &f) { f.second->setLocked(true); }},
        {"graphic added", [](DocumentFixture &f) { f.canvas->addGraphic(ShapedGraphic::make(QRectF(0, 0, 9, 9))); }},
        {"graphic removed", [](DocumentFixture &f) { f.canvas->removeGraphic(f.b); }},
        {"graphic reordered", [](DocumentFixture &f) { f.canvas->moveGraphic(f.a, 0, f.second); }},
        {"layer added", [](DocumentFixture &f) { f.canvas->newLayer(); }},
        {"layer removed", [](DocumentFixture &f) { f.canvas->removeLayer(f.second); }},
        {"canvas title", [](DocumentFixture &f) { f.canvas->setSheetTitle(QStringLiteral("renamed")); }},
        {"canvas size", [](DocumentFixture &f) { f.canvas->setCanvasSize(QSizeF(2000, 2000)); }},
        {"canvas margins", [](DocumentFixture &f) { f.canvas->setLeftMargin(f.canvas->leftMargin() + 20); }},
        {"canvas page orientation", [](DocumentFixture &f) { f.canvas->setPageOrientation(f.canvas->pageOrientation() == 0 ? 1 : 0); }},
        {"canvas sizing", [](DocumentFixture &f) { f.canvas->setCanvasSizingMode(VTCanvasSizingMode::Infinite); }},
        {"canvas pages", [](DocumentFixture &f) { f.canvas->setHorizontalPages(3, 2); }},
        {"canvas row alignment", [](DocumentFixture &f) { f.canvas->setSpaceBetweenObjectsInRow(f.canvas->spaceBetweenObjectsInRow() + 7); }},
        {"canvas ruler origin", [](DocumentFixture &f) { f.canvas->setRulerOrigin(QPointF(33, 44)); }},
        {"canvas guide", [](DocumentFixture &f) { f.canvas->addGuide(VTManualGuide::make(true, 120)); }},
        {"canvas's own canvas styles", [](DocumentFixture &f) { f.canvas->setThemeScope(1); }},
        {"canvas grid", [](DocumentFixture &f) { f.canvas->gridInfo()->setShowsGrid(!f.canvas->gridInfo()->showsGrid()); }},
        {"canvas added", [](DocumentFixture &f) { f.portfolio.addModel(); }},
        {"canvas deleted", [](DocumentFixture &f) { f.portfolio.deleteModel(f.portfolio.models().back().get()); }},
        {"canvas moved", [](DocumentFixture &f) { f.portfolio.moveModel(f.canvas, 1); }},
        {"named text style added", [](DocumentFixture &f) { f.portfolio.styleContext().addNamedStyle(QStringLiteral("Body")); }},
        {"named text style removed", [](DocumentFixture &f) { f.portfolio.styleContext().removeNamedStyle(f.heading); }},
        {"named text style renamed", [](DocumentFixture &f) { f.heading->setName(QStringLiteral("Title"), true); }},
        {"named text style changed", [](DocumentFixture &f) { f.heading->setValue(QVariant(30.0), VSStyleAttribute::fontSize(), true); }},
        {"document's canvas styles", [](DocumentFixture &f) { f.portfolio.setSharedTheme(std::make_shared<VTModel>()); }},
        {"document data", [](DocumentFixture &f) { f.portfolio.setUserData({{QStringLiteral("kMDItemSubject"), QStringLiteral("x")}}); }},
        {"document view flag", [](DocumentFixture &f) {
             f.portfolio.setViewFlag(VTPortfolio::ViewFlag::MagnetsVisible,
                                     !f.portfolio.viewFlag(VTPortfolio::ViewFlag::MagnetsVisible));
         }},
        {"group command", [](DocumentFixture &f) { f.canvas->groupSelection(f.selection); }},
        {"delete command", [](DocumentFixture &f) { f.canvas->deleteSelection(f.selection); }},
        {"lock command", [](DocumentFixture &f) { f.canvas->lockGraphics({f.a}); }},
        {"layers hidden command", [](DocumentFixture &f) { f.canvas->setLayersVisible({f.second}, false); }},
        {"any command", [](DocumentFixture &f) {
             CommandSupport::runCommand(*f.canvas, QStringLiteral("Paste"),
                                        [&] { f.canvas->addGraphic(ShapedGraphic::make(QRectF(0, 0, 9, 9))); });
         }},
    };
}

TEST(ReadOnlyRule, EveryChangeOfAReadOnlyDocumentIsRefusedAndLeavesNothingToUndo)
{
    for (const EditCase &row : editCases()) {
        SCOPED_TRACE(row.name);
        {
            // The row changes a writable document, so its refusal below means something.
            DocumentFixture writable(false);
            const PlistDictionary before = writable.snapshot();
            writable.step([&] { row.change(writable); });
            EXPECT_NE(writable.snapshot(), before);
            EXPECT_TRUE(writable.undo.canUndo());
        }
        DocumentFixture f(true);
        const PlistDictionary before = f.snapshot();
        const ReadOnlyRule::RefusalWatch watch;
        f.step([&] { row.change(f); });
        EXPECT_EQ(f.snapshot(), before);
        EXPECT_FALSE(f.undo.canUndo()) << "a refusal leaves no undo step";
        EXPECT_TRUE(watch.refused());
        EXPECT_GE(f.counts.value(QString::fromLatin1(ReadOnlyRule::RefusedChangeNotification)), 1);
    }
}

// A gesture's live preview changes the document with undo registration off and records one
// step when it ends: in a read-only document the preview changes nothing either. What the
// application itself changes with registration off (loading, stripping a stencil's script
// actions) is no person's edit and still happens.
TEST(ReadOnlyRule, ALivePreviewIsRefusedTooButNotTheApplicationsOwnChanges)
{
    const auto previewing = [](UndoManager &undo, const std::function<void()> &change) {
        ReadOnlyRule::beginPreview(&undo);
        change();
        ReadOnlyRule::endPreview(&undo);
    };
    for (const EditCase &row : editCases()) {
        SCOPED_TRACE(row.name);
        {
            DocumentFixture writable(false);
            const PlistDictionary before = writable.snapshot();
            previewing(writable.undo, [&] { row.change(writable); });
            EXPECT_NE(writable.snapshot(), before) << "the preview shows in a writable document";
        }
        DocumentFixture f(true);
        const PlistDictionary before = f.snapshot();
        const ReadOnlyRule::RefusalWatch watch;
        previewing(f.undo, [&] { row.change(f); });
        EXPECT_EQ(f.snapshot(), before);
        EXPECT_TRUE(f.undo.isUndoRegistrationEnabled()) << "registration is on again after the refusal";
        EXPECT_FALSE(f.undo.canUndo());
        EXPECT_TRUE(watch.refused());
    }
    DocumentFixture f(true);
    const ReadOnlyRule::RefusalWatch watch;
    VFWithoutUndo(&f.undo, [&] { f.a->setGraphicName(QStringLiteral("upkeep")); });
    EXPECT_EQ(f.a->graphicName(), QStringLiteral("upkeep"));
    EXPECT_FALSE(watch.refused());
}

TEST(ReadOnlyRule, RefusedCommandsAnswerNoAndRunNothing)
{
    DocumentFixture f(true);
    bool ran = false;
    EXPECT_FALSE(CommandSupport::runCommand(*f.canvas, QStringLiteral("Paste"), [&] { ran = true; }));
    EXPECT_FALSE(CommandSupport::runCommand(f.portfolio, QStringLiteral("Copy Canvas"), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(f.canvas->removeLayer(f.second));
    EXPECT_FALSE(f.portfolio.deleteModel(f.portfolio.models().back().get()));
}

TEST(ReadOnlyRule, GraphicsOutsideADocumentAndAWritableDocumentStillChange)
{
    DocumentFixture f(true);
    // A graphic being built for a paste or a drop belongs to no document yet.
    auto loose = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    loose->setGraphicName(QStringLiteral("loose"));
    EXPECT_EQ(loose->graphicName(), QStringLiteral("loose"));
    // Made writable again, the document takes changes as before.
    f.portfolio.setReadOnly(false);
    const ReadOnlyRule::RefusalWatch watch;
    f.step([&] { f.a->setGraphicName(QStringLiteral("renamed")); });
    EXPECT_EQ(f.a->graphicName(), QStringLiteral("renamed"));
    EXPECT_TRUE(f.undo.canUndo());
    EXPECT_FALSE(watch.refused());
}

} // namespace
