/*
 * Writes the themes of a document to a property list, reads them into an empty document and checks
 * that graphics point at the theme they follow again. A shared theme travels under the document's
 * own SharedCanvasTheme key, while a canvas with its own theme carries it inside its sheet as
 * CanvasTheme, chosen by ThemeScope. The second test edits a written list by hand, to show that a
 * theme the reader cannot use is dropped while the load as a whole still succeeds. Loads run
 * without undo on the receiving document.
 */
#include "support/ModelFixture.h"
#include "support/PlistPrinting.h"
#include "support/ThemeTestStyles.h"

#include <TavloShapes/FileFormat/PortfolioCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

using namespace ThemeTestStyles;

namespace {

// A theme of graphics that can be written, with a shape style of the grey `shapeGray`.
VTModelPtr makeTheme(double shapeGray)
{
    auto theme = std::make_shared<VTModel>();
    auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    shape->setFillStyle(grayFill(shapeGray));
    theme->addThemeGraphic(shape, ThemeStyle::shape());
    theme->addThemeGraphic(LineGraphic::make({{0, 0}, {10, 0}}), ThemeStyle::connection());
    theme->addThemeGraphic(LineGraphic::make({{0, 10}, {10, 10}}), ThemeStyle::line());
    theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 20, 40, 20)), ThemeStyle::text());
    theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40, 40, 20)), ThemeStyle::label());
    theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 60, 40, 20)), ThemeStyle::variant(0));
    return theme;
}

// An empty document to read into.
struct EmptyDocument
{
    // The order of these members matters: the undo manager takes the center's address, and the
    // portfolio, declared last, is destroyed first while both objects it points to still live.
    NotificationCenter center;
    UndoManager undo {&center};
    VTPortfolio portfolio;

    EmptyDocument()
    {
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
    }
};

PlistDictionary documentPlist(VTPortfolio &portfolio)
{
    PlistDictionary plist;
    PropertyListExportContext context(&portfolio);
    PortfolioCoding::addPropertyListRepresentation(portfolio, plist, context);
    return plist;
}

} // namespace

TEST(CanvasThemeCoding, SharedAndOwnThemesComeBackLinkedToTheGraphics)
{
    ModelFixture f;
    VTModel *second = nullptr;
    auto first = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto other = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphic(first);
        second = f.portfolio.addModel();
        second->addGraphic(other);
        // The scope decides where setTheme puts a theme, so the second canvas changes its scope
        // before it is given one. Set at scope 0, the 0.6 theme would take the place of the shared
        // 0.2 theme.
        f.canvas->setTheme(makeTheme(0.2)); // scope 0: the document's shared theme
        second->setThemeScope(1);
        second->setTheme(makeTheme(0.6));
    });
    // The graphic was added before its canvas had a theme, so this proves the fill reached it
    // before anything is written.
    ASSERT_TRUE(showsGrayFill(*other, 0.6));
    const PlistDictionary written = documentPlist(f.portfolio);
    ASSERT_TRUE(written.value(QStringLiteral("SharedCanvasTheme")).isDictionary());

    EmptyDocument g;
    PropertyListImportContext in(written);
    Error error;
    VFWithoutUndo(&g.undo, [&] { ASSERT_TRUE(PortfolioCoding::loadPropertyListRepresentation(g.portfolio, written, in, &error)); });
    // A failed ASSERT inside the lambda leaves only the lambda. This one stops the test before
    // models()[1] is indexed.
    ASSERT_EQ(g.portfolio.models().size(), 2u);
    const VTModelPtr shared = g.portfolio.sharedTheme();
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->isTheme());
    const VTModelPtr readFirst = g.portfolio.models()[0], readSecond = g.portfolio.models()[1];
    EXPECT_EQ(readFirst->themeScope(), 0);
    EXPECT_EQ(readFirst->theme(), shared);
    // Identity is what counts here: a look-alike copy of the theme's graphic would pass the fill
    // check but would not be linked to the theme.
    EXPECT_EQ(readFirst->graphics().front()->referenceGraphic(), shared->solidGraphic());
    EXPECT_TRUE(showsGrayFill(*readFirst->graphics().front(), 0.2));
    EXPECT_EQ(readSecond->themeScope(), 1);
    ASSERT_TRUE(readSecond->theme());
    EXPECT_NE(readSecond->theme(), shared);
    EXPECT_EQ(readSecond->graphics().front()->referenceGraphic(), readSecond->theme()->solidGraphic());
    EXPECT_TRUE(showsGrayFill(*readSecond->graphics().front(), 0.6));
    EXPECT_FALSE(g.undo.canUndo());

    // Written again, the document reads back to the same property list (the first write may
    // still lack identifiers that reading assigns).
    const PlistDictionary rewritten = documentPlist(g.portfolio);
    EmptyDocument h;
    PropertyListImportContext again(rewritten);
    VFWithoutUndo(&h.undo, [&] { ASSERT_TRUE(PortfolioCoding::loadPropertyListRepresentation(h.portfolio, rewritten, again, &error)); });
    EXPECT_EQ(documentPlist(h.portfolio), rewritten);
}

TEST(CanvasThemeCoding, UnreadableAndNestedThemesAreLeftOut)
{
    ModelFixture f;
    PlistDictionary written = documentPlist(f.portfolio);
    PlistArray sheets = written.arrayValue(QStringLiteral("Sheets"));
    ASSERT_FALSE(sheets.empty());
    PlistDictionary canvas = sheets.front().toDictionary();
    // A theme whose own canvas claims yet another theme of its own.
    PlistDictionary nested = canvas;
    nested.insert(QStringLiteral("ThemeScope"), 1);
    // Takes the canvas as it was written, before it gets a theme itself. The chain ends three
    // deep: the sheet at scope 2, its theme at scope 1, and a plain canvas inside that.
    nested.insert(QStringLiteral("CanvasTheme"), canvas);
    canvas.insert(QStringLiteral("ThemeScope"), 2);
    canvas.insert(QStringLiteral("CanvasTheme"), nested);
    sheets.front() = Plist(canvas);
    written.insert(QStringLiteral("Sheets"), sheets);
    written.insert(QStringLiteral("SharedCanvasTheme"), QStringLiteral("not a theme"));

    EmptyDocument g;
    PropertyListImportContext in(written);
    Error error;
    VFWithoutUndo(&g.undo, [&] { ASSERT_TRUE(PortfolioCoding::loadPropertyListRepresentation(g.portfolio, written, in, &error)); });
    EXPECT_FALSE(g.portfolio.sharedTheme());
    const VTModelPtr read = g.portfolio.models().front();
    EXPECT_EQ(read->themeScope(), 2);
    ASSERT_TRUE(read->theme());
    // The stored theme said scope 1, so 0 shows that its ThemeScope was not taken over.
    EXPECT_EQ(read->theme()->themeScope(), 0) << "a theme's own theme keys are not followed";
}
