// Stencil canvas previews: the graphics shown, the copy drawn with another document's theme,
// and the colour behind the previews.

#include "support/ViewTestSupport.h"

#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>
#include <TavloUI/ViewModel/ThemedModel.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/UndoManager.h>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const FillStyleElement> grayFill(double white)
{
    return FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(white));
}

/// A theme canvas whose background fills with `white`.
VTModelPtr themeWithBackground(double white)
{
    auto theme = std::make_shared<VTModel>();
    theme->addLayerAtIndex(0);
    theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 10, 10)), ThemeStyle::shape());
    const auto background = ShapedGraphic::make(QRectF(0, 20, 10, 10));
    PlistDictionary role;
    role.insert(VTModel::themeMetadataKey(), Plist(QStringLiteral("background")));
    background->setUserData(role);
    background->setFillStyle(grayFill(white));
    theme->addGraphic(background);
    return theme;
}

class GraphicCollectionViewModelTest : public ::testing::Test
{
protected:
    GraphicCollectionViewModelTest()
    {
        ensureApplication();
        stencil.withoutUndo([&] {
            visible = stencil.addShape(QRectF(0, 0, 20, 20));
            VTLayer *nonPrinting = stencil.canvas->addLayerAtIndex(1);
            nonPrinting->setPrintable(false);
            onNonPrinting = stencil.addShape(QRectF(30, 0, 20, 20), nonPrinting);
            VTLayer *hidden = stencil.canvas->addLayerAtIndex(2);
            stencil.addShape(QRectF(60, 0, 20, 20), hidden);
            hidden->setVisible(false);
        });
        // The document the stencil is drawn for, with a theme whose shapes are grey.
        document.withoutUndo([&] {
            theme = std::make_shared<VTModel>();
            auto style = ShapedGraphic::make(QRectF(0, 0, 10, 10));
            style->setFillStyle(grayFill(0.25));
            theme->addLayerAtIndex(0);
            theme->addThemeGraphic(style, ThemeStyle::shape());
            document.portfolio().setSharedTheme(theme);
        });
    }
    VTModelPtr stencilCanvas() { return stencil.canvas->shared_from_this(); }

    ScopedPreferences preferences;
    DocumentFixture stencil;
    DocumentFixture document;
    GraphicPtr visible;
    GraphicPtr onNonPrinting;
    VTModelPtr theme;
};

TEST_F(GraphicCollectionViewModelTest, VisibleGraphicsFollowTheNonPrintingPreference)
{
    GraphicCollectionViewModel first(stencilCanvas());
    GraphicCollectionViewModel second(stencilCanvas());
    EXPECT_EQ(first.visibleGraphics.get(), GraphicList {visible});
    GraphicCollectionViewModel::showNonPrintingGraphicsObservablePreference()->setValue(true);
    EXPECT_EQ(first.visibleGraphics.get(), (GraphicList {visible, onNonPrinting}));
    EXPECT_EQ(second.visibleGraphics.get(), (GraphicList {visible, onNonPrinting}));
    GraphicCollectionViewModel::showNonPrintingGraphicsObservablePreference()->setValue(false);
    EXPECT_EQ(second.visibleGraphics.get(), GraphicList {visible});
}

TEST_F(GraphicCollectionViewModelTest, AThemedCopyDrawsTheStencilWithTheDocumentsTheme)
{
    GraphicCollectionViewModel plain(stencilCanvas());
    EXPECT_EQ(plain.themedGraphic(visible), visible);

    // A theme of no document gives no copy.
    GraphicCollectionViewModel orphan(stencilCanvas(), std::make_shared<VTModel>(), nullptr);
    EXPECT_FALSE(orphan.themedModel());

    GraphicCollectionViewModel themed(stencilCanvas(), theme, nullptr);
    ASSERT_TRUE(themed.themedModel());
    const GraphicPtr twin = themed.themedGraphic(visible);
    ASSERT_NE(twin, visible);
    EXPECT_EQ(twin->uniqueID(), visible->uniqueID());
    EXPECT_EQ(twin->fillStyle()->color(), VTColor::gray(0.25));
    EXPECT_NE(visible->fillStyle()->color(), VTColor::gray(0.25)) << "the stencil itself is untouched";
    EXPECT_EQ(themed.themedModel()->stubPortfolio()->models().size(), 0u);

    // An edit of the theme reaches the copy.
    document.withoutUndo([&] { theme->solidGraphic()->setFillStyle(grayFill(0.75)); });
    EXPECT_EQ(themed.themedGraphic(visible)->fillStyle()->color(), VTColor::gray(0.75));

    // Another theme: the previews are drawn again in it; the same one again changes nothing.
    int redraws = 0;
    const NotificationToken told = themed.observeWillChange([&] { ++redraws; });
    themed.previewCache().setObject(*visible, QImage(4, 4, QImage::Format_ARGB32));
    themed.setTheme(theme);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(themed.previewCache().count(), 1u);
    DocumentFixture other;
    VTModelPtr otherTheme;
    other.withoutUndo([&] {
        otherTheme = std::make_shared<VTModel>();
        otherTheme->addLayerAtIndex(0);
        otherTheme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 10, 10)), ThemeStyle::shape());
        other.portfolio().setSharedTheme(otherTheme);
    });
    themed.setTheme(otherTheme);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(themed.previewCache().count(), 0u);
    themed.setTheme(theme);

    // Clearing the theme drops the copy but keeps the cached previews.
    themed.previewCache().setObject(*visible, QImage(4, 4, QImage::Format_ARGB32));
    themed.setTheme(nullptr);
    EXPECT_FALSE(themed.themedModel());
    EXPECT_EQ(themed.previewCache().count(), 1u);
    EXPECT_EQ(themed.themedGraphic(visible), visible);
}

TEST_F(GraphicCollectionViewModelTest, ThePreviewBackgroundIsTheBackgroundsColour)
{
    const GraphicPtr background = stencil.canvas->canvasBackgroundGraphic();
    stencil.withoutUndo([&] { background->setFillStyle(grayFill(0.5)); });
    GraphicCollectionViewModel collection(stencilCanvas());
    EXPECT_EQ(collection.stencilBackgroundColor(), VTColor::gray(0.5).toQColor());

    // A gradient is measured at its centre.
    const VTColor red = VTColor::srgb(1, 0, 0);
    auto gradient = ShapedGraphic::make(QRectF(0, 0, 200, 100));
    gradient->setFillStyle(FillStyleElement::defaultElement()->styleWithFillType(VTFillType::RadialGradient)->styleWithColor(red));
    const QColor centre = previewColorOfBackgroundGraphic(gradient, QSizeF(64, 64));
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.blue(), 60);
    EXPECT_EQ(centre.alpha(), 255);
}

// A stencil whose background follows its own theme, set to match the canvas it is shown over,
// is drawn on that canvas's background, whatever fill choosing it gave the stencil.
TEST_F(GraphicCollectionViewModelTest, ABackgroundThatInheritsTakesTheColourOfTheCanvasShownOver)
{
    const GraphicPtr background = stencil.canvas->canvasBackgroundGraphic();
    stencil.withoutUndo([&] { stencil.portfolio().setSharedTheme(themeWithBackground(0.75)); });
    ASSERT_TRUE(background->isReferenceInstance());
    document.withoutUndo([&] { document.portfolio().setSharedTheme(themeWithBackground(0.25)); });
    const VTModelPtr shownOver = document.portfolio().sharedTheme();
    {
        GraphicCollectionViewModel collection(stencilCanvas(), shownOver, nullptr);
        EXPECT_EQ(collection.stencilBackgroundColor(), VTColor::gray(0.75).toQColor()) << "its own, by default";
    }
    // As "Match the Current Canvas" sets it: the flag on a copy of the fill.
    stencil.withoutUndo([&] { background->setFillStyle(background->fillStyle()->styleWithInherits(true)); });
    GraphicCollectionViewModel collection(stencilCanvas(), shownOver, nullptr);
    EXPECT_EQ(collection.stencilBackgroundColor(), VTColor::gray(0.25).toQColor());
}

} // namespace
