/*
 * Tests how a canvas takes its look from a theme, which is itself a canvas model whose graphics
 * each stand for a role or a variant. A graphic that follows the theme refers to the theme's
 * graphic for its role and takes from it the kinds of style it does not override, so an edit to
 * the theme shows on the canvas without being applied again. makeTheme builds such a model and
 * ThemeFixture a canvas to try it on. Changes that are to be undone run through step, and the undo
 * calls are counted against those steps, so splitting or adding a step shifts what a later undo
 * reaches.
 */
#include "support/CanvasFixture.h"
#include "support/DocumentTestSupport.h"
#include "support/MagneticTestShape.h"
#include "support/StyleTestGraphics.h"
#include "support/TestGraphic.h"
#include "support/ThemeTestStyles.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTMagnetSet.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Themes/ThemeCoding.h>
#include <TavloShapes/Themes/ThemeManager.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <functional>

using namespace ThemeTestStyles;

namespace {

// A theme with a grey shape style (0.2, stroke 1.5), lines of width 2 and 3, and two variants
// of the shape style: the first unchanged, the second with a fill of 0.8.
VTModelPtr makeTheme(double shapeGray = 0.2)
{
    // The grey level is a parameter so that two themes can be told apart by fill alone, as when a
    // theme of 0.2 is swapped for one of 0.7.
    auto theme = std::make_shared<VTModel>();
    auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    shape->setFillStyle(grayFill(shapeGray));
    shape->setStrokeStyle(strokeOfWidth(1.5));
    theme->addThemeGraphic(shape, ThemeStyle::shape());
    auto connection = TestLineGraphic::make();
    connection->setStrokeStyle(strokeOfWidth(2));
    theme->addThemeGraphic(connection, ThemeStyle::connection());
    auto line = TestLineGraphic::make();
    line->setStrokeStyle(strokeOfWidth(3));
    theme->addThemeGraphic(line, ThemeStyle::line());
    theme->addThemeGraphic(TestGraphic::make(), ThemeStyle::text());
    theme->addThemeGraphic(TestGraphic::make(), ThemeStyle::label());
    // No style is set on this one, so it takes everything from the shape style.
    theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40, 40, 20)), ThemeStyle::variant(0));
    auto second = ShapedGraphic::make(QRectF(0, 80, 40, 20));
    theme->addThemeGraphic(second, ThemeStyle::variant(1));
    // Set after the graphic has joined the theme, so it counts as an override of the shape style's
    // fill. The stroke is left alone and still comes through as 1.5.
    second->setFillStyle(grayFill(0.8));
    return theme;
}

// Holds a canvas with four graphics in different relations to a theme: two that follow, one that
// has opted out with a fill of 0.5, and a line that takes another role. No theme is set yet; each
// test applies one itself. The graphic called overriding starts out just like following and gets
// its override, if any, in the test.
struct ThemeFixture : CanvasFixture
{
    VTModelPtr theme = makeTheme();
    std::shared_ptr<ShapedGraphic> following = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    std::shared_ptr<ShapedGraphic> overriding = ShapedGraphic::make(QRectF(20, 0, 10, 10));
    std::shared_ptr<ShapedGraphic> unthemed = ShapedGraphic::make(QRectF(40, 0, 10, 10));
    std::shared_ptr<TestLineGraphic> line = TestLineGraphic::make();
    int themeNotices = 0;
    NotificationToken token;

    ThemeFixture()
    {
        // Kept out of the undo history, so the first undo in a test reverts the test's own last
        // step and not this preparation.
        VFWithoutUndo(&undo, [&] {
            canvas->addGraphics({following, overriding, unthemed, line});
            unthemed->setFollowTheme(false);
            unthemed->setFillStyle(grayFill(0.5));
            // Scope 1 gives the canvas a theme of its own. With scope 0, setTheme would set the
            // theme that the portfolio shares among its canvases.
            canvas->setThemeScope(1);
        });
        // Registered after the scope is set, so the counter starts at zero and counts only what
        // the test does.
        token = center.addObserver(QString::fromLatin1(ModelNotifications::ThemeDidChangeNotification), nullptr,
                                   [this](const Notification &) { ++themeNotices; });
    }
};

TEST(ThemeTest, StyleGraphicsByRoleAndVariant)
{
    VTModelPtr theme = makeTheme();
    ASSERT_TRUE(theme->solidGraphic() && theme->connectionLineGraphic() && theme->lineGraphic()
                && theme->textGraphic() && theme->labelGraphic());
    EXPECT_EQ(theme->styleGraphic(ThemeStyle::line()), theme->lineGraphic());
    const auto variants = theme->variants();
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_EQ(variants[0]->referenceGraphic(), theme->solidGraphic()) << "variants inherit from the shape style";
    EXPECT_TRUE(variants[0]->inheritsAllStyles());
    EXPECT_TRUE(variants[1]->overridesStyle(StyleOverride::Fill));
    // The variant overrides its fill only, so this width is read through its reference to the
    // shape style.
    EXPECT_EQ(strokeWidth(*variants[1]), 1.5);
    // Asking for a variant past the end gives nothing. Falling back to the shape style happens
    // only when the theme is applied to a graphic.
    EXPECT_FALSE(theme->styleGraphic(ThemeStyle::variant(2)));

    // Replacing a role's graphic keeps one graphic per role.
    auto newLine = TestLineGraphic::make();
    theme->addThemeGraphic(newLine, ThemeStyle::line());
    EXPECT_EQ(theme->lineGraphic(), newLine);
    // Five roles and two variants make seven; had the old line graphic stayed behind, there would
    // be eight.
    EXPECT_EQ(theme->graphics().size(), 7u);
}

// A style graphic found once is remembered; every change that can make another graphic the
// first of its role (or none) must be seen on the next question.
TEST(ThemeTest, TheStyleGraphicFoundFollowsEveryChangeOfTheCanvas)
{
    const PlistDictionary connectionRole {{VTModel::themeMetadataKey(), QStringLiteral("connection")}};
    GraphDocument document;
    VTModel *canvas = document.portfolio()->addModel();
    UndoManager *undo = document.undoManager();
    // Both layers go in at index 0, so the second pushes the first back: a graphic on the front
    // layer is found before one on the back layer.
    VTLayer *back = canvas->addLayerAtIndex(0);
    VTLayer *front = canvas->addLayerAtIndex(0);
    ASSERT_TRUE(front && back);
    const auto shape = [] { return ShapedGraphic::make(QRectF(0, 0, 10, 10)); };
    const GraphicPtr plain = shape();
    const GraphicPtr styled = shape();
    const GraphicPtr inFront = shape();
    // Carries the role before it is on the canvas, so that inserting it is the only change its row
    // makes. The graphic called styled gains the role while already on the canvas.
    inFront->setUserData(connectionRole);
    VFWithoutUndo(undo, [&] { canvas->addGraphics({plain, styled}, back); });
    struct Step
    {
        const char *row;
        std::function<void()> change;
        GraphicPtr found;
    };
    // The rows run in order and each starts from the state the previous one left, so they cannot
    // be reordered. The undo row, for example, relies on the layer removal being the last thing
    // recorded.
    const std::vector<Step> steps = {
        {"no graphic names the role", [] {}, nullptr},
        {"a graphic's user data names it", [&] { styled->setUserData(connectionRole); }, styled},
        {"graphics naming no role come and go", [&] {
             // Twenty graphics go in ahead of the remembered one. They name no role, so the answer
             // must stay the same although its position has changed.
             for (int i = 0; i < 20; ++i)
                 canvas->addGraphic(shape(), front);
         }, styled},
        {"one naming it goes in front", [&] { canvas->insertGraphics({inFront}, 0, front); }, inFront},
        {"that one leaves", [&] { canvas->removeGraphic(inFront); }, styled},
        {"its layer is deleted", [&] { canvas->removeLayer(back); }, nullptr},
        {"undo brings the layer back", [&] { undo->undo(); }, styled},
        {"its user data no longer names it", [&] { styled->setUserData({}); }, nullptr},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.row);
        // Asked before the change too, so the answer was remembered.
        (void)canvas->connectionLineGraphic();
        // Closing the group on both sides of the change gives each row an undo group of its own;
        // without it, undo could take back earlier rows together with the layer removal.
        undo->closeAutomaticGroup();
        step.change();
        undo->closeAutomaticGroup();
        EXPECT_EQ(canvas->connectionLineGraphic(), step.found);
        EXPECT_FALSE(canvas->lineGraphic()) << "no graphic names another role";
    }
}

TEST(ThemeTest, ApplyingAThemeRestylesFollowingGraphicsAndLeavesOthers)
{
    ThemeFixture f;
    f.step([&] { f.canvas->setTheme(f.theme); });
    EXPECT_EQ(f.canvas->theme(), f.theme);
    EXPECT_EQ(f.themeNotices, 1);
    EXPECT_EQ(f.following->referenceGraphic(), f.theme->solidGraphic());
    EXPECT_TRUE(showsGrayFill(*f.following, 0.2));
    EXPECT_EQ(f.line->referenceGraphic(), f.theme->lineGraphic());
    EXPECT_EQ(strokeWidth(*f.line), 3);
    EXPECT_FALSE(f.unthemed->isReferenceInstance());
    EXPECT_TRUE(showsGrayFill(*f.unthemed, 0.5));
    // The graphic that opted out has a fill of its own, but it does not follow the theme and so
    // does not count as overriding it.
    EXPECT_FALSE(f.canvas->anyGraphicOverridesTheme());

    // Setting a style on a graphic that follows the theme makes an override of that kind alone;
    // here the fill is cut loose and the stroke is not.
    f.step([&] { f.overriding->setFillStyle(grayFill(0.9)); });
    EXPECT_TRUE(f.canvas->anyGraphicOverridesTheme());
    // Editing the theme reaches the graphics that follow it, not the overrides.
    f.step([&] { f.theme->solidGraphic()->setFillStyle(grayFill(0.3)); });
    EXPECT_TRUE(showsGrayFill(*f.following, 0.3));
    EXPECT_TRUE(showsGrayFill(*f.overriding, 0.9));
    EXPECT_EQ(strokeWidth(*f.overriding), 1.5) << "kinds not overridden still follow";

    // Another theme: followers take it, overrides stay.
    VTModelPtr other = makeTheme(0.7);
    f.step([&] { f.canvas->setTheme(other); });
    EXPECT_EQ(f.themeNotices, 2);
    EXPECT_TRUE(showsGrayFill(*f.following, 0.7));
    EXPECT_TRUE(showsGrayFill(*f.overriding, 0.9));

    // Four steps were made, so four undos empty the history. This one brings back the first theme;
    // the next three revert the theme's fill of 0.3, the override of 0.9 and the first setTheme.
    // The edit inside the theme counts too, as it is recorded in the same history.
    f.undo.undo();
    EXPECT_EQ(f.canvas->theme(), f.theme);
    EXPECT_EQ(f.following->referenceGraphic(), f.theme->solidGraphic());
    f.undo.undo();
    f.undo.undo();
    f.undo.undo();
    EXPECT_EQ(f.canvas->theme(), nullptr);
    EXPECT_FALSE(f.following->isReferenceInstance());
}

TEST(ThemeTest, RemovingTheThemeKeepsTheLook)
{
    ThemeFixture f;
    f.step([&] { f.canvas->setTheme(f.theme); });
    // The graphic loses its reference here, so it has to take over the inherited values as its
    // own; otherwise the fill of 0.2 checked below would be gone.
    f.step([&] { f.canvas->setTheme(nullptr); });
    EXPECT_FALSE(f.following->isReferenceInstance());
    EXPECT_TRUE(showsGrayFill(*f.following, 0.2));
    // Setting the theme and clearing it are announced once each.
    EXPECT_EQ(f.themeNotices, 2);
}

TEST(ThemeTest, VariantsAndTheirFallBack)
{
    ThemeFixture f;
    f.step([&] {
        // The indexes are chosen while no theme is set; they are kept on the graphics and take
        // effect when setTheme runs.
        f.following->setThemeVariantIndex(1);
        f.overriding->setThemeVariantIndex(5); // past the end: the base style
        f.canvas->setTheme(f.theme);
    });
    const auto variants = f.theme->variants();
    EXPECT_EQ(f.following->referenceGraphic(), variants[1]);
    EXPECT_TRUE(showsGrayFill(*f.following, 0.8));
    EXPECT_EQ(strokeWidth(*f.following), 1.5) << "through the variant to the shape style";
    // Passing false leaves the graphic's variant out of account, so the shape style comes back
    // even though index 1 is chosen.
    EXPECT_EQ(f.theme->themeGraphicForGraphic(*f.following, false), f.theme->solidGraphic());
    EXPECT_EQ(f.overriding->referenceGraphic(), f.theme->solidGraphic());

    // Back to the base style, as the variant commands do it.
    f.step([&] {
        // The index is cleared before the theme is applied, because applying picks the theme
        // graphic by the index it finds.
        f.following->setThemeVariantIndex(Graphic::noThemeVariant);
        f.theme->applyToGraphic(*f.following);
    });
    EXPECT_EQ(f.following->referenceGraphic(), f.theme->solidGraphic());
    EXPECT_TRUE(showsGrayFill(*f.following, 0.2));
}

TEST(ThemeTest, ResetAndFollowAgain)
{
    ThemeFixture f;
    f.step([&] { f.canvas->setTheme(f.theme); });
    f.step([&] { f.overriding->setFillStyle(grayFill(0.9)); });
    // What the canvas reset does: follow, drop overrides, apply.
    f.step([&] {
        for (const GraphicPtr &graphic : f.canvas->graphics()) {
            // Has to come before applyToModel, which passes over graphics that do not follow the
            // theme; the opted-out one would otherwise keep its 0.5.
            graphic->setFollowTheme(true);
            graphic->resetInheritance();
        }
        f.theme->applyToModel(*f.canvas);
    });
    EXPECT_TRUE(showsGrayFill(*f.overriding, 0.2));
    EXPECT_TRUE(showsGrayFill(*f.unthemed, 0.2));
    EXPECT_FALSE(f.canvas->anyGraphicOverridesTheme());
    // The whole reset was one step, so a single undo restores the override of 0.9, the opted-out
    // fill of 0.5 and the cleared follow flag together.
    f.undo.undo();
    EXPECT_TRUE(showsGrayFill(*f.overriding, 0.9));
    EXPECT_TRUE(showsGrayFill(*f.unthemed, 0.5));
    EXPECT_FALSE(f.unthemed->followTheme());
}

TEST(ThemeTest, SharedThemeAndScopes)
{
    CanvasFixture f;
    VTModel *second = nullptr;
    auto a = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto b = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(&f.undo, [&] {
        second = f.portfolio.addModel();
        f.canvas->addGraphic(a);
        second->addGraphic(b);
    });
    // A set records which canvases announced a change, however often each did so.
    QSet<const void *> senders;
    NotificationToken token = f.center.addObserver(QString::fromLatin1(ModelNotifications::ThemeDidChangeNotification),
                                                   nullptr, [&](const Notification &n) { senders.insert(n.sender); });
    VTModelPtr shared = makeTheme();
    f.step([&] { f.canvas->setTheme(shared); }); // scope 0: the portfolio's theme
    EXPECT_EQ(f.portfolio.sharedTheme(), shared);
    EXPECT_TRUE(shared->isDocumentTheme());
    EXPECT_EQ(second->theme(), shared);
    // One setTheme changes the theme of both canvases, so each must announce it for itself.
    EXPECT_EQ(senders, (QSet<const void *> {f.canvas, second}));
    EXPECT_EQ(b->referenceGraphic(), shared->solidGraphic());

    // A canvas of its own starts from a copy of the shared styles.
    senders.clear();
    f.step([&] { second->setThemeScope(1); });
    ASSERT_TRUE(second->theme());
    EXPECT_NE(second->theme(), shared);
    // The copy remembers which theme it was made from, while being a separate model that can be
    // edited alone.
    EXPECT_EQ(second->theme()->originalState(), shared);
    // The graphic must be moved over to the copy; if it still referred to the shared style, the
    // edit below would not reach it.
    EXPECT_EQ(b->referenceGraphic(), second->theme()->solidGraphic());
    EXPECT_TRUE(showsGrayFill(*b, 0.2));
    EXPECT_EQ(senders, (QSet<const void *> {second}));
    f.step([&] { second->theme()->solidGraphic()->setFillStyle(grayFill(0.6)); });
    EXPECT_TRUE(showsGrayFill(*b, 0.6));
    EXPECT_TRUE(showsGrayFill(*a, 0.2)) << "the shared theme is untouched";

    // Holding the pointer keeps the copy alive through the undos, so the comparison after the redo
    // is between the same objects and not between reused addresses.
    const VTModelPtr own = second->theme();
    // The first undo reverts the fill of 0.6, the second the change of scope. The step that set
    // the shared theme stays done, so the graphic goes back to that theme's shape style.
    f.undo.undo();
    f.undo.undo();
    EXPECT_EQ(second->themeScope(), 0);
    EXPECT_EQ(b->referenceGraphic(), shared->solidGraphic());
    // Redo brings back the same canvas styles, so the redone edit shows.
    f.undo.redo();
    f.undo.redo();
    // Redo must not make a second copy: the redone fill belongs to this very model and would be
    // lost on a new one.
    EXPECT_EQ(second->theme(), own);
    EXPECT_TRUE(showsGrayFill(*b, 0.6));
}

TEST(ThemeTest, IgnoringTheThemeKeepsTheLook)
{
    ThemeFixture f;
    f.step([&] { f.canvas->setTheme(f.theme); });
    // As when a theme is removed, the graphic keeps the look it had by taking the values over.
    f.step([&] { f.following->setFollowTheme(false); });
    EXPECT_FALSE(f.following->isReferenceInstance());
    EXPECT_TRUE(showsGrayFill(*f.following, 0.2));
    f.step([&] { f.theme->solidGraphic()->setFillStyle(grayFill(0.4)); });
    EXPECT_TRUE(showsGrayFill(*f.following, 0.2)) << "no longer following";
    // Applying the theme again must not win back a graphic that opted out. It runs outside step
    // and must leave nothing to undo, since the two undos below are meant for the theme edit and
    // the follow flag.
    f.theme->applyToModel(*f.canvas);
    EXPECT_FALSE(f.following->isReferenceInstance());
    f.undo.undo();
    f.undo.undo();
    EXPECT_TRUE(f.following->followTheme());
    EXPECT_EQ(f.following->referenceGraphic(), f.theme->solidGraphic());
}

TEST(ThemeTest, ThemesRoundTripThroughPropertyLists)
{
    // The theme contains graphics of test classes, which can be read back only if coders for them
    // are registered first.
    DocumentTestSupport::registerTestGraphicCoder();
    GraphicCoding::registerCoder({QStringLiteral("TestLineGraphic"), [] { return TestLineGraphic::make(); }, {}, {}});
    VTModelPtr theme = makeTheme();
    PropertyListExportContext exportContext;
    const PlistDictionary first = ThemeCoding::propertyListRepresentation(*theme, exportContext);
    PropertyListImportContext importContext(first);
    Error error;
    VTModelPtr back = ThemeCoding::themeWithPropertyListRepresentation(first, importContext, nullptr, &error);
    ASSERT_TRUE(back) << error.localizedDescription().toStdString();
    EXPECT_TRUE(back->isTheme());
    ASSERT_EQ(back->variants().size(), 2u);
    EXPECT_EQ(back->variants()[1]->referenceGraphic(), back->solidGraphic());
    EXPECT_TRUE(back->variants()[1]->overridesStyle(StyleOverride::Fill));
    EXPECT_TRUE(back->connectionLineGraphic() && back->labelGraphic());
    // A fresh context, as for the first export, so both start from the same state and their
    // results can be compared.
    PropertyListExportContext again;
    // Comparing the whole second export with the first also catches a loss in reading that none of
    // the checks above names.
    EXPECT_EQ(ThemeCoding::propertyListRepresentation(*back, again), first);
}

TEST(ThemeTest, ThemeStyleValues)
{
    // Takes each role from number to style and back, and from style to name and back, so the three
    // ways of naming a role must agree.
    for (int i = 0; i < ThemeStyle::roleCount; ++i) {
        SCOPED_TRACE(i);
        auto style = ThemeStyle::roleStyle(i);
        ASSERT_TRUE(style);
        EXPECT_EQ(int(style->role()), i);
        EXPECT_EQ(ThemeStyle::fromRoleName(style->roleName()), style);
    }
    EXPECT_FALSE(ThemeStyle::roleStyle(5));
    // A variant cannot be named without its index: the bare word gives nothing, and with index 3
    // it gives that variant.
    EXPECT_FALSE(ThemeStyle::fromRoleName(QStringLiteral("variant")));
    EXPECT_FALSE(ThemeStyle::fromRoleName(QStringLiteral("box")));
    EXPECT_EQ(ThemeStyle::fromRoleName(QStringLiteral("variant"), 3), ThemeStyle::variant(3));
    EXPECT_EQ(ThemeStyle::roleName(ThemeStyle::Role::Connection), QStringLiteral("connection"));
    // Graphic roles and theme styles number the roles differently.
    EXPECT_EQ(ThemeStyle::forGraphicRole(GraphicRole(2)), ThemeStyle::label());
    EXPECT_EQ(ThemeStyle::forGraphicRole(GraphicRole(4)), ThemeStyle::connection());
    // Four entries, one repeated, leave three. Hash and equality must both take the variant index
    // into account, or the two variants would merge.
    QSet<ThemeStyle> set {ThemeStyle::shape(), ThemeStyle::variant(0), ThemeStyle::variant(1), ThemeStyle::shape()};
    EXPECT_EQ(set.size(), 3);
    EXPECT_NE(ThemeStyle::variant(0), ThemeStyle::shape());
}

TEST(ThemeTest, BuiltInThemesLoad)
{
    ThemeManager manager;
    Error error;
    ASSERT_TRUE(manager.configureWithBuiltInThemesFrom(
        QStringLiteral(VT_SOURCE_DIR "/resources/themes/") + ThemeManager::builtInThemesFileName, &error))
        << error.localizedDescription().toStdString();
    ASSERT_EQ(manager.builtInThemes().size(), 3u);
    // The default is the first theme in the file, so reordering the file changes the default as
    // well as the list checked below.
    EXPECT_EQ(manager.defaultTheme(), manager.builtInThemes().front());
    QStringList titles;
    for (const VTModelPtr &theme : manager.builtInThemes()) {
        SCOPED_TRACE(theme->sheetTitle().toStdString());
        titles << theme->sheetTitle();
        EXPECT_TRUE(theme->isTheme());
        EXPECT_TRUE(ThemeManager::isPickable(*theme));
        EXPECT_TRUE(theme->solidGraphic() && theme->connectionLineGraphic() && theme->lineGraphic()
                    && theme->textGraphic() && theme->labelGraphic());
        EXPECT_GE(theme->variants().size(), 2u);
        for (const auto &variant : theme->variants()) {
            EXPECT_EQ(variant->referenceGraphic(), theme->solidGraphic());
            // Every shipped variant must differ from its shape style at least by having its own
            // fill.
            EXPECT_TRUE(variant->overridesStyle(StyleOverride::Fill));
        }
    }
    EXPECT_EQ(titles, (QStringList {QStringLiteral("Plain"), QStringLiteral("Harbour"), QStringLiteral("Graphite")}));
    EXPECT_EQ(manager.themeNamed(QStringLiteral("Harbour")), manager.builtInThemes()[1]);

    // A canvas gets a copy; the listed theme stays as shipped.
    CanvasFixture f;
    auto shape = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(shape); });
    // Putting the listed theme itself on a canvas would let edits made there change the list,
    // hence the copy, which keeps a link to its source.
    VTModelPtr copy = manager.builtInThemes()[1]->themeCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->originalState(), manager.builtInThemes()[1]);
    // The scope was left at 0, so the copy becomes the portfolio's shared theme, and the shape
    // follows it through that.
    f.canvas->setTheme(copy);
    EXPECT_EQ(shape->referenceGraphic(), copy->solidGraphic());
}

TEST(ThemeTest, ThemeFilesThatCannotBeReadAreReported)
{
    ThemeManager manager;
    Error error;
    // The same missing path is tried twice: for the built-in themes it is a failure with an error,
    // for the custom ones below it counts as having none.
    EXPECT_FALSE(manager.configureWithBuiltInThemesFrom(QStringLiteral(VT_SOURCE_DIR "/resources/themes/none.ttheme"),
                                                        &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_TRUE(manager.builtInThemes().empty());
    EXPECT_TRUE(manager.loadCustomThemes(QStringLiteral(VT_SOURCE_DIR "/resources/themes/none.ttheme"), &error))
        << "no custom themes file: no custom themes";
    EXPECT_TRUE(manager.customThemes().empty());
    // With no built-in themes loaded there is nothing to take as default, so callers have to
    // expect null.
    EXPECT_FALSE(manager.defaultTheme());
}

TEST(ThemeTest, CanvasAppearanceSettingsNotifyAndUndo)
{
    CanvasFixture f;
    auto settings = f.canvas->appearanceSettings();
    // The canvas must hand out the same object each time, because the observer below listens for
    // this one sender only.
    ASSERT_EQ(settings, f.canvas->appearanceSettings());
    int notices = 0;
    NotificationToken token = f.center.addObserver(
        QString::fromLatin1(ModelNotifications::CanvasAppearanceSettingsDidChange), settings.get(),
        [&](const Notification &) { ++notices; });
    int operations = 0;
    // Called after a change with the canvas that the settings belong to.
    settings->setAfterChangeOperation([&](VTModel &canvas) {
        EXPECT_EQ(&canvas, f.canvas);
        ++operations;
    });
    f.step([&] { settings->setDefaultMagnetSet(4); });
    f.step([&] { settings->setCanvasFillStyle(grayFill(0.1)); });
    // Equal to the current value, so it must post nothing, call nothing and record nothing; an
    // extra undo entry would keep the two undos below from reaching the first step.
    f.step([&] { settings->setDefaultMagnetSet(4); }); // unchanged: nothing
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(operations, 2);
    EXPECT_EQ(settings->defaultMagnetSet(), 4);

    auto shape = MagneticTestShape::make(QRectF(0, 0, 10, 10));
    // Copies the default magnet set onto the graphic, whose tag then reads 4.
    settings->updateMagneticGraphic(*shape);
    EXPECT_EQ(shape->magnetTag(), 4);

    f.undo.undo();
    f.undo.undo();
    EXPECT_EQ(settings->defaultMagnetSet(), VTMagnetSet::None);
    // Two changes and two undos: undoing a setting announces it just as making the change did.
    EXPECT_EQ(notices, 4);
}

} // namespace
