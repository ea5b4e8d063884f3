/*
 * Writes a canvas to a property list, reads it into a canvas of a second document and compares the
 * two, looking at the background graphic alone. A changed background must come back whole, a
 * default one leaves no entry, and a damaged entry costs one warning and nothing else. Both tests
 * go through the same write and read helpers, and the second document makes sure that nothing is
 * found again through the first one.
 */
#include "support/ModelFixture.h"

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

namespace {

const QString BackgroundKey = QStringLiteral("CanvasBackground");

PlistDictionary written(VTModel &canvas, VTPortfolio &portfolio)
{
    PropertyListExportContext out(&portfolio);
    return ModelCoding::propertyListRepresentation(canvas, out);
}

// Reads `plist` into a new canvas of a second document; its warnings go to `warnings`.
VTModelPtr reread(ModelFixture &g, const PlistDictionary &plist, QStringList *warnings = nullptr)
{
    auto copy = std::make_shared<VTModel>();
    // The canvas joins the portfolio before it is loaded, so the import works on a canvas that
    // already belongs to a document.
    VFWithoutUndo(&g.undo, [&] { g.portfolio.insertModel(copy, 0); });
    PropertyListImportContext in(plist);
    Error error;
    bool read = false;
    VFWithoutUndo(&g.undo, [&] { read = ModelCoding::loadPropertyListRepresentation(*copy, plist, in, &error); });
    EXPECT_TRUE(read);
    if (warnings)
        *warnings = in.warnings();
    return copy;
}

} // namespace

TEST(CanvasBackgroundCoding, AChangedBackgroundSurvivesTheCanvasPropertyListAndADefaultOneIsNotWritten)
{
    ModelFixture f;
    EXPECT_FALSE(written(*f.canvas, f.portfolio).contains(BackgroundKey));

    // A stencil's "Match the Current Canvas" and a canvas colour both live in the background's fill.
    const GraphicPtr background = f.canvas->canvasBackgroundGraphic();
    // The style calls each return a style instead of changing the current one, so the result has
    // to be set on the background again.
    VFWithoutUndo(&f.undo, [&] {
        background->setFillStyle(background->fillStyle()
                                     ->styleWithFirstSwatchColor(VTColor::srgb(0.2, 0.4, 0.6))
                                     ->styleWithInherits(true));
    });
    const PlistDictionary plist = written(*f.canvas, f.portfolio);
    ASSERT_TRUE(plist.value(BackgroundKey).isDictionary());

    ModelFixture g;
    const VTModelPtr copy = reread(g, plist);
    const GraphicPtr read = copy->canvasBackgroundGraphic();
    EXPECT_TRUE(read->fillStyle()->inheritsStyle());
    EXPECT_EQ(copy->canvasColor(), f.canvas->canvasColor());
    // Two canvases that both fell back to white would also be equal, so the colour is checked
    // against white as well.
    EXPECT_NE(copy->canvasColor(), QColor(Qt::white));
    EXPECT_EQ(written(*copy, g.portfolio), plist);
}

TEST(CanvasBackgroundCoding, AnUnreadableBackgroundWarnsAndKeepsTheDefaultAndTheRestOfTheCanvas)
{
    ModelFixture f;
    VFWithoutUndo(&f.undo, [&] { f.canvas->setSheetTitle(QStringLiteral("Kept")); });
    const PlistDictionary plain = written(*f.canvas, f.portfolio);
    const QColor defaultColor = f.canvas->canvasColor();
    // Two entries have the wrong type; the third is a dictionary, but names a class that does not
    // exist.
    const std::vector<Plist> damaged = {Plist(12), Plist(QStringLiteral("x")),
                                        Plist(PlistDictionary{{QStringLiteral("Class"), QStringLiteral("NoSuchGraphic")}})};
    for (const Plist &entry : damaged) {
        PlistDictionary plist = plain;
        plist.insert(BackgroundKey, entry);
        ModelFixture g;
        QStringList warnings;
        const VTModelPtr copy = reread(g, plist, &warnings);
        EXPECT_EQ(warnings.size(), 1);
        EXPECT_EQ(copy->sheetTitle(), QStringLiteral("Kept"));
        EXPECT_EQ(copy->canvasColor(), defaultColor);
        // The failed read must leave no half-built background behind: it still counts as the
        // default and is not written.
        EXPECT_FALSE(written(*copy, g.portfolio).contains(BackgroundKey));
    }
}
