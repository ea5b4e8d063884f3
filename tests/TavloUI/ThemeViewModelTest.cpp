// The window's canvas styles view model: what it gathers from the selected canvases, the
// operations on the canvas's graphics (editable ones only, one undo step each), its cached
// previews, and the canvas styles editor and theme picker built on it.

#include "support/InspectorTestSupport.h"

#include <TavloUI/Inspectors/CanvasAppearance/ThemeSection.h>
#include <TavloUI/Inspectors/Themes/StyleTypeIdentifiers.h>
#include <TavloUI/Inspectors/Themes/ThemeEditor.h>
#include <TavloUI/Inspectors/Themes/ThemeFileNames.h>
#include <TavloUI/Inspectors/Themes/ThemePicker.h>
#include <TavloUI/Inspectors/Themes/ThemeStyleButton.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <set>

namespace {

/// A window controller whose canvas selection is the view model's, and that records saves.
class SelectingController : public FakeWindowController
{
public:
    SelectingController(QStringList &trace, TavloViewModel &viewModel) : FakeWindowController(trace), m_trace(trace), m_viewModel(viewModel) {}
    GraphicList selectedGraphics() const override { return m_viewModel.currentSelection()->orderedSelectedGraphics(); }
    void clearAndSelectGraphics(const GraphicList &graphics) override { m_viewModel.currentSelection()->clearAndSelectGraphics(graphics); }
    void endEditing() override { m_trace << QStringLiteral("endEditing"); }
    bool isCanvasEditingText() const override { return editingText; }
    bool editingText = false;
    void toggleThemeEditor() override { m_trace << QStringLiteral("toggleThemeEditor"); }
    void saveThemeAs(const QString &name, const QString &folder) override
    {
        m_trace << QStringLiteral("saveThemeAs %1 in %2").arg(name, QDir(folder).dirName());
    }

private:
    QStringList &m_trace;
    TavloViewModel &m_viewModel;
};

class ThemeViewModelTest : public ::testing::Test, protected InspectorFixture
{
protected:
    ThemeViewModelTest()
    {
        viewModel->setTavloWindowController(&selecting);
        theme = std::make_shared<VTModel>();
        VFWithoutUndo(&undo, [&] {
            theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
            theme->addThemeGraphic(LineGraphic::make({QPointF(0, 0), QPointF(40, 0)}), ThemeStyle::line());
            theme->addThemeGraphic(LineGraphic::make({QPointF(0, 10), QPointF(40, 10)}), ThemeStyle::connection());
            for (int i = 0; i < 3; ++i)
                theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40 * (i + 1), 40, 20)), ThemeStyle::variant(i));
            canvas->setThemeScope(1);
            canvas->setTheme(theme);
        });
        shape = addShape(canvas);
        other = addShape(canvas, QRectF(50, 0, 10, 10));
        VFWithoutUndo(&undo, [&] {
            theme->applyToGraphic(*shape);
            theme->applyToGraphic(*other);
        });
        undo.removeAllActions();
        model = viewModel->themeViewModel.get();
        model->updatePalette();
    }
    ~ThemeViewModelTest() override { viewModel->setTavloWindowController(nullptr); }

    PlistDictionary saved() { return plist(*shape); }
    static QStringList titles(const QMenu &menu)
    {
        QStringList shown;
        for (QAction *action : menu.actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown;
    }

    SelectingController selecting {trace, *viewModel};
    VTModelPtr theme;
    GraphicPtr shape;
    GraphicPtr other;
    std::shared_ptr<ThemeViewModel> model;
};

TEST(StyleTypeIdentifiers, TheDeclaredTypesOfStylesAndThemes)
{
    EXPECT_EQ(&UTType::theme(), &UTType::theme());
    EXPECT_EQ(UTType::theme().identifier, QStringLiteral("com.vantaworks.vantatavlo.theme"));
    EXPECT_NE(UTType::shapeStyle().identifier, UTType::lineStyle().identifier);
    EXPECT_EQ(UTType::shapeStyle().identifier, QStringLiteral("com.vantaworks.VantaTavlo.ShapeStyle"));
    EXPECT_EQ(UTType::textStyle().identifier, QStringLiteral("com.vantaworks.VantaTavlo.TextStyle"));
    EXPECT_EQ(UTType::themeVariant().identifier, QStringLiteral("com.vantaworks.VantaTavlo.ThemeVariant"));
    EXPECT_TRUE(ThemeFileNames::themeFilePath(QStringLiteral("Sea"), QStringLiteral("/f")).endsWith(QStringLiteral("Sea.ttheme")));
}

TEST_F(ThemeViewModelTest, TheSelectedStyleNamesAndGivesItsGraphic)
{
    ASSERT_TRUE(model->themeValue().isOne());
    EXPECT_EQ(model->inspectedThemes().size(), 1u);
    EXPECT_EQ(model->canvasScope().wrappedValue(), MultipleValues<VTThemeScope>::one(1));
    const struct
    {
        ThemeStyle style;
        const char *title;
        const char *descriptionStart;
        GraphicPtr graphic;
    } rows[] = {
        {ThemeStyle::shape(), "Shape", "This is the default style for newly-drawn shapes.", theme->solidGraphic()},
        {ThemeStyle::line(), "Line", "This is the default style for newly-drawn standalone lines.", theme->lineGraphic()},
        {ThemeStyle::connection(), "Connection", "This is the default style for newly-drawn connection lines.",
         theme->connectionLineGraphic()},
        {ThemeStyle::variant(0), "Variant 1", "Variant styles inherit", theme->variants().at(0)},
        {ThemeStyle::variant(2), "Variant 3", "Variant styles inherit", theme->variants().at(2)},
        {ThemeStyle::variant(3), "", "Variant styles inherit", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        model->setThemeStyleSelection(row.style);
        EXPECT_EQ(model->inspectedThemeGraphicTitle(), QString::fromLatin1(row.title));
        EXPECT_TRUE(model->inspectedThemeGraphicDescription().startsWith(QString::fromLatin1(row.descriptionStart)));
        EXPECT_EQ(model->selectedStyleGraphics(), row.graphic ? GraphicList {row.graphic} : GraphicList {});
        if (row.graphic) {
            EXPECT_EQ(model->themeStyle(*row.graphic), row.style);
        }
    }
    // The graphic inspectors edit the selected style while the editor is their source.
    model->setThemeStyleSelection(ThemeStyle::line());
    viewModel->setInspectorSource(GraphicInspectorSource::ThemeEditor);
    EXPECT_EQ(std::make_shared<GraphicInspectorViewModel>(viewModel.get())->inspectedGraphics(), GraphicList {theme->lineGraphic()});
    model->clearThemeStyleSelection();
    EXPECT_TRUE(model->inspectedThemeGraphicTitle().isEmpty());
    EXPECT_FALSE(model->themeStyle(*shape)) << "a canvas graphic is no style";

    // Two canvases with different themes: no single theme.
    auto second = std::make_shared<VTModel>();
    VFWithoutUndo(&undo, [&] {
        second->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        canvases[1]->setThemeScope(1);
        canvases[1]->setTheme(second);
    });
    viewModel->setSelectedCanvases({shared(canvas), shared(canvases[1])});
    model->updatePalette();
    EXPECT_TRUE(model->themeValue().isMultiple());
    EXPECT_EQ(model->inspectedThemes().size(), 2u);
    model->setThemeStyleSelection(ThemeStyle::variant(0));
    EXPECT_TRUE(model->inspectedThemeGraphicTitle().isEmpty());
    EXPECT_TRUE(model->selectedStyleGraphics().empty());
    EXPECT_FALSE(model->themeVariants());
}

// Variant 2 onto a shape, a line and a locked shape: the editable ones take it in one undo step,
// only magnetic graphics carry the index, the locked one is left alone.
TEST_F(ThemeViewModelTest, ApplyingAVariantReachesOnlyEditableGraphicsInOneStep)
{
    const auto line = addLine(canvas);
    const GraphicPtr locked = addShape(canvas, QRectF(80, 80, 5, 5));
    const GraphicPtr onLockedLayer = addShapeOnLockedLayer();
    VFWithoutUndo(&undo, [&] { locked->setIsLocked(true); });
    select({shape, line, locked, onLockedLayer});
    const PlistDictionary before = saved();
    const GraphicPtr lockedReference = locked->referenceGraphic();

    edit([&] { model->applyToCanvasSelection(ThemeStyle::shape()); });
    EXPECT_EQ(undoSteps(), 0) << "role styles are not applied";

    edit([&] { model->applyToCanvasSelection(ThemeStyle::variant(1)); });
    EXPECT_EQ(shape->referenceGraphic(), theme->variants().at(1));
    EXPECT_EQ(shape->themeVariantIndex(), 1);
    EXPECT_EQ(line->referenceGraphic(), theme->variants().at(1));
    EXPECT_EQ(line->themeVariantIndex(), Graphic::noThemeVariant);
    EXPECT_EQ(locked->referenceGraphic(), lockedReference);
    EXPECT_EQ(onLockedLayer->themeVariantIndex(), Graphic::noThemeVariant);
    EXPECT_EQ(model->canvasSelectedVariantThemedGraphics(), GraphicList {shape});
    EXPECT_EQ(undoSteps(), 1);
    undo.undo();
    EXPECT_EQ(saved(), before) << "undo restores exactly";
    undo.redo();

    // By unique ID: the third variant gives index 2, to magnetic graphics only.
    select({shape, other, line});
    edit([&] { model->setSelectedCanvasGraphics(theme->variants().at(2)->uniqueID()); });
    EXPECT_EQ(shape->themeVariantIndex(), 2);
    EXPECT_EQ(other->referenceGraphic(), theme->variants().at(2));
    EXPECT_NE(line->referenceGraphic(), theme->variants().at(2));
    model->setSelectedCanvasGraphics(-12345);
    EXPECT_EQ(shape->themeVariantIndex(), 2) << "an unknown ID changes nothing";

    // Back to base: the variant-themed shapes only; the line, though referencing a variant, keeps no index.
    edit([&] { model->resetSelectedVariantThemedGraphicsToBase(); });
    for (const GraphicPtr &g : {shape, other}) {
        EXPECT_EQ(g->themeVariantIndex(), Graphic::noThemeVariant);
        EXPECT_EQ(g->referenceGraphic(), theme->solidGraphic());
    }
    EXPECT_EQ(line->referenceGraphic(), theme->variants().at(1));

    // A read-only document takes nothing.
    select({shape});
    viewModel->setReadOnly(true);
    const int steps = undoSteps();
    edit([&] {
        model->applyToCanvasSelection(ThemeStyle::variant(0));
        model->resetGraphicsOnCanvas();
    });
    EXPECT_EQ(shape->themeVariantIndex(), Graphic::noThemeVariant);
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(ThemeViewModelTest, ResettingTheCanvasLeavesHiddenLayersByOption)
{
    GraphicPtr hidden = ShapedGraphic::make(QRectF(0, 50, 5, 5));
    VFWithoutUndo(&undo, [&] {
        VTLayer *layer = canvas->addLayerAtIndex(int(canvas->layers().size()));
        canvas->addGraphic(hidden, layer);
        theme->applyToGraphic(*hidden);
        layer->setVisible(false);
        for (const GraphicPtr &g : {shape, hidden})
            g->setFillStyle(g->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0)));
        other->setFollowTheme(false);
    });
    ASSERT_TRUE(shape->hasStyleOverrides() && hidden->hasStyleOverrides());
    model->resetCanvasIncludesHiddenLayers = false;
    edit([&] { model->resetGraphicsOnCanvas(); });
    EXPECT_FALSE(shape->hasStyleOverrides());
    EXPECT_TRUE(hidden->hasStyleOverrides());
    EXPECT_FALSE(other->followTheme());
    EXPECT_EQ(undoSteps(), 1);

    model->resetCanvasIncludesHiddenLayers = true;
    model->setResetAppliesToUnthemedGraphics(true);
    edit([&] { model->resetGraphicsOnCanvas(); });
    EXPECT_FALSE(hidden->hasStyleOverrides());
    EXPECT_TRUE(other->followTheme());
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(ThemeViewModelTest, RevertTextsCountTheCanvasesARevertReaches)
{
    EXPECT_EQ(model->revertThemeTitle(), QStringLiteral("Revert Theme to Original State?"));
    EXPECT_EQ(model->revertThemeMessage(), QStringLiteral("This will discard any customizations you have made to this theme."));
    // A shared document theme followed by the three canvases.
    auto shared = std::make_shared<VTModel>();
    VFWithoutUndo(&undo, [&] {
        shared->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        shared->setIsDocumentTheme(true);
        canvas->setThemeScope(0);
        for (VTModel *c : canvases)
            c->setThemeScope(0);
        canvas->setTheme(shared);
    });
    model->updatePalette();
    ASSERT_TRUE(canvas->theme() && canvas->theme()->isDocumentTheme());
    EXPECT_EQ(model->revertThemeTitle(), QStringLiteral("This will affect 3 canvases."));
    EXPECT_EQ(model->revertThemeMessage(),
              QStringLiteral("This will discard any customizations you have made to the shared document theme."));
}

TEST_F(ThemeViewModelTest, ReplacingTheThemeNeedsOneScope)
{
    auto next = std::make_shared<VTModel>();
    VFWithoutUndo(&undo, [&] { next->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape()); });
    viewModel->setSelectedCanvases({shared(canvas), shared(canvases[1])});
    model->updatePalette();
    ASSERT_TRUE(model->canvasScope().wrappedValue().isMultiple());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(model->replace(next));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the picker says why, the log does not";
    EXPECT_EQ(canvas->theme(), theme);

    viewModel->setSelectedCanvases({shared(canvas)});
    model->updatePalette();
    ASSERT_TRUE(model->replace(next));
    const VTModelPtr chosen = canvas->theme();
    ASSERT_TRUE(chosen);
    EXPECT_NE(chosen, next) << "a theme from outside the document comes in as a copy";
    EXPECT_EQ(chosen->originalState(), next);
    EXPECT_EQ(chosen->portfolio(), &portfolio);
    EXPECT_EQ(model->themeValue(), MultipleValues<VTModelPtr>::one(chosen));

    // A theme another canvas of the document follows is shared, not copied.
    VFWithoutUndo(&undo, [&] {
        canvases[1]->setThemeScope(1);
        canvases[1]->setTheme(theme);
    });
    ASSERT_TRUE(model->replace(theme));
    EXPECT_EQ(canvas->theme(), theme);
}

// One render per style until its graphic changes; the base shape's change drops the variants'
// too; the strip preview is kept for one width; every refresh drops them all.
TEST_F(ThemeViewModelTest, PreviewsAreCachedUntilTheirGraphicChanges)
{
    EXPECT_TRUE(model->cachedThemePreviews().empty());
    EXPECT_FALSE(model->stylePreview(ThemeStyle::shape()).isNull());
    model->stylePreview(ThemeStyle::line());
    EXPECT_EQ(model->cachedThemePreviews().size(), 2u);
    ASSERT_TRUE(theme->variants().at(0)->inheritsAllStyles());
    EXPECT_FALSE(model->stylePreview(ThemeStyle::variant(0)).isNull());
    EXPECT_FALSE(model->cachedThemePreviews().count(ThemeStyle::variant(0))) << "a variant like its base is not drawn";
    VFWithoutUndo(&undo, [&] {
        const auto &v = theme->variants().at(1);
        v->setFillStyle(v->fillStyle()->styleWithColor(VTColor::srgb(0, 0, 1)));
    });
    model->stylePreview(ThemeStyle::variant(1));
    ASSERT_EQ(model->cachedThemePreviews().size(), 3u);
    VFWithoutUndo(&undo, [&] {
        const GraphicPtr base = theme->solidGraphic();
        base->setFillStyle(base->fillStyle()->styleWithColor(VTColor::srgb(0, 1, 0)));
    });
    EXPECT_FALSE(model->cachedThemePreviews().count(ThemeStyle::shape()));
    EXPECT_FALSE(model->cachedThemePreviews().count(ThemeStyle::variant(1)));
    EXPECT_TRUE(model->cachedThemePreviews().count(ThemeStyle::line()));

    const int renders = model->themePreviewRenderCount();
    const QImage strip = model->themePreview(300);
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.deviceIndependentSize(), QSizeF(300, 56));
    model->themePreview(300);
    EXPECT_EQ(model->themePreviewRenderCount(), renders + 1);
    model->themePreview(301);
    EXPECT_EQ(model->themePreviewRenderCount(), renders + 2);
    model->updatePalette();
    EXPECT_TRUE(model->cachedThemePreviews().empty());
    model->themePreview(301);
    EXPECT_EQ(model->themePreviewRenderCount(), renders + 3);

    const auto odd = ShapedGraphic::make(QRectF(10.4, 5.6, 20, 20));
    EXPECT_EQ(ThemeViewModel::generatePreview(*odd).deviceIndependentSize(), QSizeF(odd->drawingBounds().toAlignedRect().size()));
}

TEST_F(ThemeViewModelTest, TheCanvasFillIsTheThemeBackgroundsColour)
{
    const auto fill = model->backgroundGraphicViewModel();
    const GraphicPtr background = theme->canvasBackgroundGraphic();
    VFWithoutUndo(&undo, [&] { background->setFillStyle(background->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(0, 0, 1))); });
    model->updatePalette();
    EXPECT_EQ(fill->canvasFillColor().wrappedValue(), MultipleValues<VTColor>::one(VTColor::srgb(0, 0, 1)));
    edit([&] { fill->canvasFillColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(1, 0, 0))); });
    EXPECT_EQ(background->fillStyle()->firstSwatchColor(), VTColor::srgb(1, 0, 0));
    VFWithoutUndo(&undo, [&] { background->setFillStyle(background->fillStyle()->styleWithDraws(false)); });
    model->updatePalette();
    EXPECT_EQ(fill->canvasFillColor().wrappedValue(), MultipleValues<VTColor>::one(VTColor::clearColor()));
}

// The editor's tiles: a click selects the style and turns the inspectors to it; the menus.
TEST_F(ThemeViewModelTest, TheEditorsTilesAndMenus)
{
    select({shape});
    ThemeEditor editor(model);
    editor.resize(900, 160);
    editor.show();
    ASSERT_EQ(editor.variantButtons()->buttons().size(), 3);
    ThemeStyleButton *lineTile = nullptr;
    for (ThemeStyleButton *tile : editor.styleButtons())
        if (tile->style() == ThemeStyle::line())
            lineTile = tile;
    ASSERT_TRUE(lineTile);
    selecting.editingText = true;
    QTest::mouseClick(lineTile, Qt::LeftButton);
    EXPECT_EQ(model->themeStyleSelection(), ThemeStyle::line());
    EXPECT_TRUE(lineTile->isMarkedSelected());
    EXPECT_TRUE(viewModel->currentSelection()->selectedGraphics().empty());
    EXPECT_TRUE(trace.contains(QStringLiteral("endEditing")));
    EXPECT_EQ(viewModel->inspectorSource(), GraphicInspectorSource::ThemeEditor);
    QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(editor.width() - 3, 3));
    EXPECT_FALSE(model->themeStyleSelection()) << "a click beside the tiles";
    editor.closeButton()->click();
    EXPECT_TRUE(trace.contains(QStringLiteral("toggleThemeEditor")));

    const struct
    {
        ThemeStyle style;
        QStringList items;
        QStringList copyTo;
    } rows[] = {
        {ThemeStyle::variant(1),
         {"Revert to Base Shape Style", "Apply Variant 2 to Canvas Selection", "Select All Graphics Which Use This Style", "Copy To"},
         {"Base Shape Style", "Style Variant 1", "Style Variant 3"}},
        {ThemeStyle::shape(), {"Select All Graphics Which Use This Style", "Copy To"}, {"Style Variant 1", "Style Variant 2", "Style Variant 3"}},
        {ThemeStyle::connection(), {"Select All Graphics Which Use This Style", "Copy To"}, {"Base Line Style"}},
        {ThemeStyle::line(), {"Select All Graphics Which Use This Style", "Copy To"}, {"Base Connection Style"}},
        {ThemeStyle::text(), {"Select All Graphics Which Use This Style", "Copy To"}, {"Base Label Style"}},
        {ThemeStyle::label(), {"Select All Graphics Which Use This Style", "Copy To"}, {"Base Text Style"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.items.front().toStdString());
        QMenu menu;
        ThemeButtonMenu::fill(menu, model, row.style);
        EXPECT_EQ(titles(menu), row.items);
        auto *copyTo = menu.findChild<QMenu *>(QStringLiteral("copyTo"));
        ASSERT_TRUE(copyTo);
        EXPECT_EQ(titles(*copyTo), row.copyTo);
    }
    // "Style Variant 3" of variant 2's menu writes variant 2's style into variant 3.
    VFWithoutUndo(&undo, [&] {
        const auto &v = theme->variants().at(1);
        v->setFillStyle(v->fillStyle()->styleWithColor(VTColor::srgb(0, 0, 1)));
    });
    QMenu menu;
    ThemeButtonMenu::fill(menu, model, ThemeStyle::variant(1));
    edit([&] { menu.findChild<QMenu *>(QStringLiteral("copyTo"))->actions().at(2)->trigger(); });
    EXPECT_EQ(theme->variants().at(2)->fillStyle()->color(), VTColor::srgb(0, 0, 1));
    EXPECT_EQ(undoSteps(), 1);
    // Select All Graphics Which Use This Style: the canvas's graphics of the base shape style.
    QMenu shapeMenu;
    ThemeButtonMenu::fill(shapeMenu, model, ThemeStyle::shape());
    shapeMenu.findChild<QAction *>(QStringLiteral("selectUsers"))->trigger();
    const GraphicList selected = viewModel->currentSelection()->selectedGraphics();
    EXPECT_EQ(std::set<GraphicPtr>(selected.begin(), selected.end()), (std::set<GraphicPtr> {shape, other}));
}

// Save Theme As: a bad name is refused with a message and nothing saved; an existing file is
// replaced only when the user agrees.
TEST_F(ThemeViewModelTest, SavingTheThemeChecksTheNameAndAsksBeforeReplacing)
{
    QTemporaryDir folder;
    SaveThemeAsSheet sheet(model, QStringLiteral("Theme Name:"), std::vector<ThemeSaveFolder> {{QStringLiteral("Mine"), folder.path()}}, 0,
                           nullptr);
    ASSERT_TRUE(sheet.locationPicker());
    EXPECT_EQ(sheet.locationPicker()->currentText(), QStringLiteral("Mine")) << "the only folder is chosen";
    for (const QString &bad : {QString(), QStringLiteral("Sea / Sky"), QStringLiteral("..")}) {
        sheet.nameField()->setText(bad);
        EXPECT_FALSE(sheet.save()) << bad.toStdString();
        EXPECT_FALSE(sheet.error().isEmpty());
    }
    EXPECT_FALSE(trace.join(QLatin1Char(' ')).contains(QStringLiteral("saveThemeAs")));

    SaveThemeAsSheet unplaced(model, QStringLiteral("Theme Name:"), std::nullopt, 0, nullptr);
    EXPECT_FALSE(unplaced.locationPicker());
    unplaced.nameField()->setText(QStringLiteral("Harbour"));
    EXPECT_FALSE(unplaced.save()) << "no folder to save to";

    QFile existing(ThemeFileNames::themeFilePath(QStringLiteral("Harbour"), folder.path()));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QStringList asked;
    sheet.confirmReplace = [&](const QString &path) {
        asked << QFileInfo(path).fileName();
        return asked.size() > 1;
    };
    sheet.nameField()->setText(QStringLiteral(" Harbour "));
    EXPECT_FALSE(sheet.save()) << "the user keeps the file";
    EXPECT_TRUE(sheet.save());
    EXPECT_EQ(asked, (QStringList {QStringLiteral("Harbour.ttheme"), QStringLiteral("Harbour.ttheme")}));
    EXPECT_EQ(trace.filter(QStringLiteral("saveThemeAs")), QStringList {QStringLiteral("saveThemeAs Harbour in ") + QDir(folder.path()).dirName()});
}

// The canvas styles section of the canvas appearance palette: its menu's states follow the
// inspected canvases, its editor button the editor's visibility.
TEST_F(ThemeViewModelTest, TheCanvasStylesSectionFollowsTheCanvases)
{
    ThemeSection section(viewModel.get(), model);
    auto item = [&](const char *name) {
        section.fillMenu();
        return section.actionMenu()->findChild<QAction *>(QString::fromLatin1(name));
    };
    EXPECT_EQ(section.editorButton()->text(), QStringLiteral("Show Editor"));
    EXPECT_TRUE(section.mixedLabel()->isHidden());
    EXPECT_TRUE(item("saveAsTheme")->isEnabled());
    EXPECT_EQ(item("toggleCanvasStylesEditor")->text(), QStringLiteral("Edit Canvas Styles"));
    EXPECT_FALSE(item("removeOverrides")->isEnabled()) << "nothing overrides the canvas styles";
    VFWithoutUndo(&undo, [&] { shape->setFillStyle(shape->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0))); });
    EXPECT_TRUE(item("removeOverrides")->isEnabled());

    model->setIsThemeEditorVisible(true);
    EXPECT_EQ(section.editorButton()->text(), QStringLiteral("Hide Editor"));
    EXPECT_EQ(item("toggleCanvasStylesEditor")->text(), QStringLiteral("Close Canvas Styles Editor"));
    section.editorButton()->click();
    EXPECT_TRUE(trace.contains(QStringLiteral("toggleThemeEditor")));

    // Two canvases of different canvas styles, one without overrides.
    auto second = std::make_shared<VTModel>();
    VFWithoutUndo(&undo, [&] {
        second->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        canvases[1]->setThemeScope(1);
        canvases[1]->setTheme(second);
    });
    viewModel->setSelectedCanvases({shared(canvas), shared(canvases[1])});
    model->updatePalette();
    EXPECT_FALSE(section.mixedLabel()->isHidden());
    EXPECT_FALSE(item("saveAsTheme")->isEnabled());
    EXPECT_FALSE(item("removeOverrides")->isEnabled()) << "one of the canvases has no overrides";
}

TEST(ThemePalettePage, PagesOfSix)
{
    std::vector<VTModelPtr> themes;
    for (int i = 0; i < 13; ++i)
        themes.push_back(std::make_shared<VTModel>());
    const struct
    {
        int count;
        int pages;
        int shownOnLast;
    } rows[] = {{0, 1, 0}, {6, 1, 6}, {7, 2, 1}, {13, 3, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.count);
        VTModelPtr chosen;
        ThemePalettePage page(std::vector<VTModelPtr>(themes.begin(), themes.begin() + row.count), [&] { return chosen; },
                              [&](const VTModelPtr &t) { chosen = t; }, {});
        EXPECT_FALSE(page.canGoBack());
        int pages = 1;
        while (page.canGoForward()) {
            page.goForward();
            ++pages;
        }
        EXPECT_EQ(pages, row.pages);
        EXPECT_EQ(page.currentPage(), ThemePickerPaging::lastPage(row.count));
        const std::vector<VTModelPtr> shown = page.shownThemes();
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const VTModelPtr &t) { return bool(t); }), row.shownOnLast);
        page.goForward();
        EXPECT_EQ(page.currentPage(), ThemePickerPaging::lastPage(row.count)) << "never past the last page";
        if (row.count == 7) {
            page.goBack();
            EXPECT_EQ(page.shownThemes().front(), themes.front());
        }
    }
}

} // namespace
