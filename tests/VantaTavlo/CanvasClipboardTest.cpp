/*
 * Exercises copy, cut, paste and duplicate against the application's real clipboard, with two
 * shapes on a test canvas. A typical test sets a selection or fills the clipboard with hand-made
 * data, runs a command inside a host step so that it can be undone, and then checks the resulting
 * graphics, the undo name and the messages shown to the user. The clipboard is shared by the whole
 * process, so a test that pastes first puts its own content there. Where a paste lands depends on
 * a cascade that remembers earlier pastes and nudges, and on the part of the canvas the host
 * reports as visible, so the order of copies, pastes and changes to that area matters.
 */
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/CanvasClipboard.h"
#include "Editing/ClipboardReader.h"
#include "Preferences/CanvasPreferences.h"

#include <Vanta/VFPreference.h>

#include <TavloUI/Pasteboard/PasteboardMimeData.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {


// The rectangle covers the whole 40 by 30 document, so the pasted shape must have exactly that
// size and a blue fill. The same bytes also serve as plain text and as foreign data that a copy
// must leave unchanged.
const QByteArray smallSVG = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                            "<rect width='40' height='30' fill='blue'/></svg>";

// Two shapes of different sizes let a test tell by size which one was pasted: a is 40 by 20, b is
// 30 by 30.
struct ClipboardFixture : EditingCommandsTest<CanvasClipboard>
{
    CanvasClipboard &clipboard = commands;
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(100, 100, 40, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(200, 150, 30, 30));

    // Added without undo, so that undoing in a test goes back through the test's own steps and
    // leaves these two shapes in place.
    ClipboardFixture() { host.addWithoutUndo({a, b}); }

    // The clipboard takes ownership of the data: pass an object made with new, and do not delete
    // it or keep using it afterwards.
    static void setClipboard(QMimeData *data) { QGuiApplication::clipboard()->setMimeData(data); }

    QRectF boundsOf(const GraphicList &graphics) const
    {
        QRectF bounds;
        for (const GraphicPtr &graphic : graphics)
            bounds = bounds.isNull() ? graphic->geometricBounds() : bounds.united(graphic->geometricBounds());
        return bounds;
    }

    // The distance the tests expect between a graphic and its first pasted or duplicated copy: the
    // minor grid spacing, or the cascade's default when the canvas has no grid.
    double minor() const
    {
        auto grid = host.canvas->gridInfo();
        return grid ? grid->minorGridSpacing() : PasteCascade::DefaultDelta;
    }

    // Runs the paste inside a host step, so that it can be undone as a unit, and passes the pasted
    // graphics out through the captured list.
    GraphicList pasteStep(CanvasClipboard::PasteOptions options = {})
    {
        GraphicList pasted;
        host.step([&] { pasted = clipboard.paste(options); });
        return pasted;
    }
};

TEST_F(ClipboardFixture, CopyOffersTheNativeTypeAndMakesPicturesOnlyWhenAsked)
{
    host.canvasSelection.clearAndSelectGraphics({a});
    clipboard.copy();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(PasteboardTypes::GraphicsPasteboardType));
    for (const QString &type : {PasteboardTypes::PDF, PasteboardTypes::PNG, PasteboardTypes::TIFF})
        EXPECT_TRUE(data->hasFormat(type)) << type.toStdString();
    // The cast works because the clipboard hands back the very object the copy placed on it; that
    // object counts the pictures it has drawn.
    auto *lazy = qobject_cast<const PasteboardMimeData *>(data);
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->renderedImageCount(), 0);
    // Asking whether a format is present drew nothing; fetching the PNG bytes is what draws the
    // picture, so the counter goes from 0 to 1 here.
    const QImage png = QImage::fromData(data->data(PasteboardTypes::PNG), "PNG");
    EXPECT_FALSE(png.isNull());
    EXPECT_EQ(lazy->renderedImageCount(), 1);
}

TEST_F(ClipboardFixture, CopyOfGuidesWritesOnlyTheGuides)
{
    // Starts from an empty clipboard. Guides join graphics already on it, so the native graphics
    // type left by an earlier copy would make the last check fail.
    setClipboard(new QMimeData);
    auto guide = host.canvas->addHorizontalGuide(50);
    host.canvasSelection.clearAndSelectGraphics({a});
    host.canvasSelection.clearAndSelectGuides({guide});
    clipboard.copy();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(data->hasFormat(PasteboardTypes::GuidesPasteboardType));
    EXPECT_FALSE(data->hasFormat(PasteboardTypes::GraphicsPasteboardType));
}

// Guides join the copied graphics, whose pictures are still drawn only when asked for; a
// paste then takes the guides.
TEST_F(ClipboardFixture, GuidesCopiedAfterGraphicsJoinThem)
{
    host.canvasSelection.clearAndSelectGraphics({a});
    clipboard.copy();
    // The second copy finds the graphics of the first one still on the clipboard and adds the
    // guides to them instead of replacing them.
    auto guide = host.canvas->addHorizontalGuide(50);
    host.canvasSelection.clearAndSelectGuides({guide});
    clipboard.copy();
    const auto *data = qobject_cast<const PasteboardMimeData *>(QGuiApplication::clipboard()->mimeData());
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(PasteboardTypes::GuidesPasteboardType));
    EXPECT_TRUE(data->hasFormat(PasteboardTypes::GraphicsPasteboardType));
    // Joining the guides must not fetch the picture formats to carry them over, since that would
    // draw them; the counter is still 0 until the PNG is read below.
    EXPECT_EQ(data->renderedImageCount(), 0);
    EXPECT_FALSE(QImage::fromData(data->data(PasteboardTypes::PNG), "PNG").isNull());
    EXPECT_EQ(data->renderedImageCount(), 1);

    // The canvas takes no second guide where one lies: paste onto a canvas without it.
    VFWithoutUndo(&host.undo, [&] { host.canvas->removeGuide(guide); });
    // With both types on the clipboard the guides win: one guide comes back on the canvas and the
    // number of graphics stays the same.
    const size_t graphics = host.canvas->graphicCount();
    clipboard.paste();
    EXPECT_EQ(host.canvas->horizontalGuides().size(), 1u);
    EXPECT_EQ(host.canvas->graphicCount(), graphics);
}

// Another application's content stays on the clipboard as it was, beside the guides.
TEST_F(ClipboardFixture, GuidesJoinAnotherApplicationsContent)
{
    // Two foreign formats, text and SVG, must both be readable after the guides are copied, the
    // SVG byte for byte.
    auto *foreign = new QMimeData;
    foreign->setText(QStringLiteral("from elsewhere"));
    foreign->setData(QStringLiteral("image/svg+xml"), smallSVG);
    setClipboard(foreign);
    auto guide = host.canvas->addVerticalGuide(30);
    host.canvasSelection.clearAndSelectGuides({guide});
    clipboard.copy();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(data->hasFormat(PasteboardTypes::GuidesPasteboardType));
    EXPECT_EQ(data->text(), QStringLiteral("from elsewhere"));
    EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), smallSVG);
}

TEST_F(ClipboardFixture, CopyAsSVGOffersTheSameDocumentAsSVGAndText)
{
    host.canvasSelection.clearAndSelectGraphics({a, b});
    clipboard.copyAs(CanvasClipboard::PictureType::SVG);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The text is compared with the SVG bytes as UTF-8, so both formats must hold one and the same
    // document. The native type stays out of a copy made as a picture.
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_EQ(data->text().toUtf8(), svg);
    EXPECT_FALSE(data->hasFormat(PasteboardTypes::GraphicsPasteboardType));
}

// Copy, then paste several times with nudges between the pastes: each paste lands one delta
// from the last, and a nudge adds to the delta.
TEST_F(ClipboardFixture, RepeatedPastesCascadeAndLearnFromNudges)
{
    struct Case
    {
        const char *name;
        QPointF nudgeAfterFirst;
    };
    // With a minor spacing of s and a nudge of (5, 0), the first paste moves from (100 + s, 100 +
    // s) to (105 + s, 100 + s). The step becomes (s + 5, s), so the second lands at (110 + 2s, 100
    // + 2s) and the third at (115 + 3s, 100 + 3s).
    const Case cases[] = {{"plain", {0, 0}}, {"nudged right", {5, 0}}, {"nudged up", {0, -3}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Pasted graphics take over the selection, so a is selected again for each case. The new
        // copy also restarts the cascade; otherwise the nudge learned in one case would shift the
        // first paste of the next.
        host.canvasSelection.clearAndSelectGraphics({a});
        clipboard.copy();
        const double s = minor();
        const GraphicList first = pasteStep();
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first.front()->geometricBounds().topLeft(), QPointF(100 + s, 100 + s));
        if (!c.nudgeAfterFirst.isNull()) {
            // The graphic is moved and the cascade is told in two separate calls; the later pastes
            // build on both, the new position and the longer step.
            first.front()->moveBy(c.nudgeAfterFirst);
            clipboard.cascade().nudged(c.nudgeAfterFirst);
        }
        const QPointF step = QPointF(s, s) + c.nudgeAfterFirst;
        const GraphicList second = pasteStep();
        const GraphicList third = pasteStep();
        ASSERT_EQ(third.size(), 1u);
        EXPECT_EQ(second.front()->geometricBounds().topLeft(), first.front()->geometricBounds().topLeft() + step);
        EXPECT_EQ(third.front()->geometricBounds().topLeft(), second.front()->geometricBounds().topLeft() + step);
        EXPECT_EQ(host.canvasSelection.selectedGraphics(), third);
        EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Paste"));
    }
}

TEST_F(ClipboardFixture, ContentFromElsewhereKeepsItsPlaceWhenVisibleElseLandsCentred)
{
    host.canvasSelection.clearAndSelectGraphics({a});
    clipboard.copy();
    // The same data set again is new content to the cascade.
    auto copyOfData = [] {
        const QMimeData *current = QGuiApplication::clipboard()->mimeData();
        auto *data = new QMimeData;
        // Just the native formats are carried over, and in a plain data object, so the paste reads
        // the same graphics without the object that the copy itself made.
        for (const QString &format : {PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::v7GraphicsPasteboardType})
            if (current->hasFormat(format))
                data->setData(format, current->data(format));
        return data;
    };
    setClipboard(copyOfData());
    // The shape's own place is in view, so it lands exactly on the original at (100, 100), without
    // the cascade's offset.
    const GraphicList visible = pasteStep();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible.front()->geometricBounds().topLeft(), QPointF(100, 100));

    setClipboard(copyOfData());
    host.visible = QRectF(1000, 1000, 300, 200);
    const GraphicList hidden = pasteStep();
    ASSERT_EQ(hidden.size(), 1u);
    // The middle of the visible area is (1150, 1100); less half of the 40 by 20 shape that gives
    // (1130, 1090), which is then moved to the grid.
    const QPointF expected = host.canvas->gridPoint(host.visible.center() - QPointF(20, 10));
    EXPECT_EQ(hidden.front()->geometricBounds().topLeft(), expected);
}

TEST_F(ClipboardFixture, PasteInPlaceNeverMoves)
{
    host.canvasSelection.clearAndSelectGraphics({a});
    clipboard.copy();
    // Pasted twice, because a cascade at work would show as an offset in one of the two pastes.
    // The first option asks for the original place, the second for one graphic per line.
    for (int i = 0; i < 2; ++i) {
        const GraphicList pasted = pasteStep({true, false});
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(pasted.front()->geometricBounds().topLeft(), QPointF(100, 100));
    }
}

TEST_F(ClipboardFixture, PasteUndoesAndRedoesAsOneStep)
{
    host.canvasSelection.clearAndSelectGraphics({a, b});
    clipboard.copy();
    // Taken after the copy and just before the paste, as the state that undoing the paste must
    // bring back.
    const PlistDictionary before = host.snapshot();
    pasteStep();
    host.expectUndoAndRedo(before);
}

TEST_F(ClipboardFixture, CutDeletesUnderItsNameAndAnEmptyCutRenamesNothing)
{
    host.canvasSelection.clearAndSelectGraphics({a});
    const PlistDictionary before = host.snapshot();
    host.step([&] { clipboard.cut(); });
    EXPECT_EQ(host.canvas->graphicCount(), 1);
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Cut"));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(PasteboardTypes::GraphicsPasteboardType));

    // Puts a named step on top of the cut, so that a cut with nothing selected has a name it could
    // wrongly overwrite.
    host.step([&] { b->moveBy(QPointF(1, 1)); });
    host.undo.setActionName(QStringLiteral("Move"));
    host.canvasSelection.clearSelection();
    host.step([&] { clipboard.cut(); });
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Move"));

    // Two undos, the move and the cut, reach the starting state. A step left behind by the empty
    // cut would use up one of them.
    ASSERT_TRUE(host.undo.undo());
    ASSERT_TRUE(host.undo.undo());
    EXPECT_EQ(host.snapshot(), before);
}

TEST_F(ClipboardFixture, PicturesAndSVGFromOtherProgramsBecomeGraphics)
{
    struct Case
    {
        // Besides the size, each case says whether the result holds an image. SVG is recognised
        // under its own type and also when it arrives as plain text.
        const char *name;
        QString type;
        QByteArray data;
        QSizeF size;
        bool picture;
    };
    // SVG becomes shapes of the canvas; other pictures, of any type images are read from, stay
    // pictures.
    const Case cases[] = {
        {"PNG", PasteboardTypes::PNG, pngOf(32, 16), {32, 16}, true},
        {"PPM", QStringLiteral("image/x-portable-pixmap"), pictureOf(12, 20, "PPM"), {12, 20}, true},
        {"SVG", QStringLiteral("image/svg+xml"), smallSVG, {40, 30}, false},
        {"SVG as text", QStringLiteral("text/plain"), smallSVG, {40, 30}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *data = new QMimeData;
        data->setData(c.type, c.data);
        setClipboard(data);
        const qsizetype count = host.canvas->graphicCount();
        const GraphicList pasted = pasteStep();
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(host.canvas->graphicCount(), count + 1);
        // One pixel becomes one canvas unit, so the 32 by 16 PNG gives a graphic of 32 by 16.
        EXPECT_EQ(pasted.front()->geometricBounds().size(), c.size);
        auto *solid = dynamic_cast<SolidGraphic *>(pasted.front().get());
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->image() != nullptr, c.picture);
        if (!c.picture) {
            // A shape made from SVG carries its colour in the fill style, not in an image.
            EXPECT_EQ(solid->fillStyle()->color().toQColor(), QColor(Qt::blue));
        }
        EXPECT_TRUE(host.messages.isEmpty());
    }
}

// Another program offering a picture and its text: the canvas page's paste choice decides.
TEST_F(ClipboardFixture, ThePasteChoiceOfTheCanvasPageDecidesBetweenPictureAndText)
{
    // This preference outlives the test, which is why the default is put back after the loop.
    VFPreference *kind = CanvasPreferenceView::pasteKindPreference();
    for (const auto &[choice, picture] : {std::pair{CanvasPreferenceView::PasteKind::matchStyle, true},
                                          std::pair{CanvasPreferenceView::PasteKind::plainText, false}}) {
        SCOPED_TRACE(int(choice));
        kind->setEnumeratedValue(int(choice));
        auto *data = new QMimeData;
        data->setData(PasteboardTypes::PNG, pngOf(32, 16));
        data->setText(QStringLiteral("Quarterly plan"));
        setClipboard(data);
        const GraphicList pasted = pasteStep();
        ASSERT_EQ(pasted.size(), 1u);
        auto *solid = dynamic_cast<SolidGraphic *>(pasted.front().get());
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->image() != nullptr, picture);
        // Exactly one of the two is taken: when the picture is pasted, the text must not turn up
        // as the graphic's text.
        EXPECT_EQ(solid->displayText().text() == QStringLiteral("Quarterly plan"), !picture);
    }
    kind->restoreDefaultValue();
}

TEST_F(ClipboardFixture, APictureIsReadFromTheFirstPictureTypeTheClipboardOffers)
{
    // The clipboard's own order decides; a type no image is read from is passed over.
    auto *data = new QMimeData;
    // Three offers in this order: EPS, which no image is read from, then BMP, then PNG. The BMP
    // and the PNG differ in size, so the 8 by 6 result shows that the BMP was used.
    data->setData(QStringLiteral("image/x-eps"), "%!PS-Adobe-3.0 EPSF-3.0");
    data->setData(QStringLiteral("image/bmp"), pictureOf(8, 6, "BMP"));
    data->setData(PasteboardTypes::PNG, pngOf(30, 10));
    setClipboard(data);
    const GraphicList pasted = pasteStep();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front()->geometricBounds().size(), QSizeF(8, 6));
    auto *solid = dynamic_cast<SolidGraphic *>(pasted.front().get());
    ASSERT_TRUE(solid && solid->image());
    // The image keeps the type it was read from, rather than being turned into a PNG on the way.
    EXPECT_EQ(solid->image()->originalExtension(), QStringLiteral("bmp"));

    // A program's own image, offered in no picture type of its own.
    auto *image = new QMimeData;
    // Set as a Qt image instead of as encoded bytes, so the paste has to take the picture from the
    // image itself.
    QImage picture(14, 9, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    image->setImageData(picture);
    setClipboard(image);
    const GraphicList own = pasteStep();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own.front()->geometricBounds().size(), QSizeF(14, 9));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(ClipboardFixture, PastedSVGKeepsItsStackingAndGroups)
{
    auto *data = new QMimeData;
    // Three elements at the top level make three graphics. The circle and the label stay inside
    // their group and are not counted on their own.
    data->setData(QStringLiteral("image/svg+xml"),
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                  "<rect width='50' height='50' fill='red'/>"
                  "<g><circle cx='60' cy='60' r='10'/><text x='0' y='90'>label</text></g>"
                  "<path d='M0 0 A20 20 0 0 1 40 0 Z' fill='green'/></svg>");
    setClipboard(data);
    const GraphicList pasted = pasteStep();
    ASSERT_EQ(pasted.size(), 3u);
    // Front-most first, as the canvas lists them: the path the document draws last is on top.
    EXPECT_EQ(pasted[0]->fillStyle()->color().toQColor(), QColor(0, 128, 0)); // SVG green
    EXPECT_NE(std::dynamic_pointer_cast<Group>(pasted[1]), nullptr);
    EXPECT_EQ(pasted[2]->fillStyle()->color().toQColor(), QColor(Qt::red));
    const GraphicList onCanvas = host.canvas->graphics();
    // Index in the canvas list, where a lower number is further to the front. The pasted list must
    // follow the same order.
    const auto position = [&](const GraphicPtr &g) { return std::find(onCanvas.begin(), onCanvas.end(), g) - onCanvas.begin(); };
    EXPECT_LT(position(pasted[0]), position(pasted[2]));
    EXPECT_TRUE(host.messages.isEmpty());
}

// A drawing from another program keeps its gradients, repeated elements, style sheet and clip.
TEST_F(ClipboardFixture, PastedSVGKeepsGradientsUsesStyleSheetsAndClips)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"),
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                  "<style>.brand { fill: #00ff00 }</style>"
                  "<defs><linearGradient id='fade'><stop offset='0' stop-color='white'/>"
                  "<stop offset='1' stop-color='black'/></linearGradient>"
                  "<clipPath id='half'><rect width='100' height='20'/></clipPath>"
                  "<rect id='tile' width='10' height='10' class='brand'/></defs>"
                  "<rect width='100' height='40' fill='url(#fade)' clip-path='url(#half)'/>"
                  "<use href='#tile' x='50' y='50'/></svg>");
    setClipboard(data);
    const GraphicList pasted = pasteStep();
    // What stands in the definitions makes no graphic of its own. The tile appears once, through
    // the use element, and gets its green from the style sheet.
    ASSERT_EQ(pasted.size(), 2u);
    // Front-most first: the tile drawn by the use, then the faded band cut to its clip.
    EXPECT_EQ(pasted[0]->fillStyle()->color().toQColor().rgb(), QColor(0, 255, 0).rgb());
    EXPECT_EQ(pasted[0]->geometricBounds().size(), QSizeF(10, 10));
    EXPECT_EQ(pasted[1]->fillStyle()->fillType(), VTFillType::Gradient);
    EXPECT_EQ(pasted[1]->fillStyle()->gradientColorStops().size(), 2u);
    // The band is 40 high but its clip is 20 high, so the graphic's bounds must shrink to the
    // clip.
    EXPECT_NEAR(pasted[1]->geometricBounds().height(), 20, 0.5);
    // Compares the two lefts with each other, since the paste may shift the whole drawing. The
    // tile is used at x 50 and the band starts at 0.
    EXPECT_NEAR(pasted[0]->geometricBounds().left() - pasted[1]->geometricBounds().left(), 50, 0.5);
    EXPECT_TRUE(host.messages.isEmpty());
}

// Outside content that fails its checks is refused with a message; the canvas is unchanged.
TEST_F(ClipboardFixture, GarbledOrHostileContentIsRefusedWithAMessage)
{
    struct Case
    {
        const char *name;
        QString type;
        QByteArray data;
    };
    // The first two cases open with the genuine marker of their format, the PNG signature and the
    // binary property list header, and go wrong after it. The SVG cases cover entities, references
    // to a file or an outside address, scripts and unclosed markup.
    const Case cases[] = {
        {"garbled PNG", PasteboardTypes::PNG, QByteArray("\x89PNG\r\n\x1a\n garbage", 17)},
        {"garbled native", PasteboardTypes::GraphicsPasteboardType, "bplist00 not really"},
        {"SVG with entities", QStringLiteral("image/svg+xml"),
         "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaa'>]><svg xmlns='http://www.w3.org/2000/svg'>&a;</svg>"},
        {"SVG naming a file", QStringLiteral("image/svg+xml"),
         "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
         "<image xlink:href='file:///etc/passwd' width='10' height='10'/></svg>"},
        {"SVG with a script", QStringLiteral("image/svg+xml"),
         "<svg xmlns='http://www.w3.org/2000/svg'><script>alert(1)</script></svg>"},
        {"SVG with an outside style URL", QStringLiteral("image/svg+xml"),
         "<svg xmlns='http://www.w3.org/2000/svg'><rect style='fill:url(http://example.org/x)'/></svg>"},
        {"unclosed SVG", QStringLiteral("image/svg+xml"), "<svg xmlns='http://www.w3.org/2000/svg'><rect>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the count below means one message for this content, not a
        // running sum.
        host.messages.clear();
        auto *data = new QMimeData;
        data->setData(c.type, c.data);
        setClipboard(data);
        // Compares the whole canvas rather than a count of graphics, so a paste that changed
        // something before it gave up would show as well.
        const PlistDictionary before = host.snapshot();
        const GraphicList pasted = pasteStep();
        EXPECT_TRUE(pasted.empty());
        EXPECT_EQ(host.messages.size(), 1);
        EXPECT_EQ(host.snapshot(), before);
    }
}

TEST_F(ClipboardFixture, TextPastedAsOutlineMakesOneGraphicPerLine)
{
    auto *data = new QMimeData;
    // Five lines: the bullet and the single dash are stripped as list markers, the empty line
    // still gets a graphic, and "--  --" is kept because it is not a marker.
    data->setText(QStringLiteral("  \u2022 Buy milk\n- Call Anna\n\n--  --\nLast"));
    setClipboard(data);
    const GraphicList pasted = pasteStep({true, true});
    ASSERT_EQ(pasted.size(), 5u);
    // The pasted list runs from front to back and the first line lies rearmost, so prepending
    // restores the reading order.
    QStringList texts;
    for (const GraphicPtr &graphic : pasted)
        texts.prepend(static_cast<SolidGraphic *>(graphic.get())->textContents().text());
    EXPECT_EQ(texts, (QStringList {"Buy milk", "Call Anna", "", "--  --", "Last"}));
    // Text has no place of its own on the canvas, so pasting it in place puts every line at the
    // origin.
    for (const GraphicPtr &graphic : pasted)
        EXPECT_EQ(graphic->geometricBounds().topLeft(), QPointF(0, 0));
}

TEST_F(ClipboardFixture, WindowsLineEndsBecomeSingleLineBreaks)
{
    for (const bool onePerLine : {false, true}) {
        SCOPED_TRACE(onePerLine ? "one graphic per line" : "one graphic");
        auto *data = new QMimeData;
        // Pasted as one graphic, the text keeps its closing line break. Split into lines, that
        // break does not add an empty third graphic, unlike an empty line in the middle of a text.
        data->setText(QStringLiteral("one\r\ntwo\r\n"));
        setClipboard(data);
        CanvasClipboard::PasteOptions options;
        options.onePerLine = onePerLine;
        QStringList texts;
        for (const GraphicPtr &graphic : pasteStep(options))
            texts.prepend(static_cast<SolidGraphic *>(graphic.get())->textContents().text());
        EXPECT_EQ(texts, onePerLine ? (QStringList {"one", "two"}) : (QStringList {"one\ntwo\n"}));
    }
}

// The function is static and needs no canvas, so this is a plain test without the fixture. White
// space before a marker goes with it, while a line made up of nothing but dashes is left whole.
TEST(ClipboardReaderTest, LeadingListMarkersAreStripped)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  \u2022 Buy milk"), QStringLiteral("Buy milk")},
        {QStringLiteral("* one"), QStringLiteral("one")},
        {QStringLiteral("\t- two"), QStringLiteral("two")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("- - -"), QStringLiteral("- - -")},
        {QString(), QString()},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(ClipboardReader::stripLeadingBullet(line), expected) << line.toStdString();
}

TEST_F(ClipboardFixture, DuplicatesCascadeUntilTheSelectionChanges)
{
    const double s = minor();
    host.canvasSelection.clearAndSelectGraphics({a});
    host.step([&] { clipboard.duplicate(); });
    const GraphicList first = host.canvasSelection.selectedGraphics();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front()->geometricBounds().topLeft(), QPointF(100 + s, 100 + s));
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Duplicate"));
    // The first duplicate is now the selected graphic, so this one is made from it and lies one
    // duplicate delta further on.
    host.step([&] { clipboard.duplicate(); });
    const GraphicList second = host.canvasSelection.selectedGraphics();
    EXPECT_EQ(second.front()->geometricBounds().topLeft(),
              first.front()->geometricBounds().topLeft() + clipboard.cascade().duplicateDelta());

    // Near the view's far edge the first copy goes to 0 on that axis.
    clipboard.cascade().resetDuplicate(s);
    // The view ends at x = 100 + s / 2, short of the 100 + s where the copy would start, so x goes
    // to 0. There is room below, so y keeps its normal 100 + s.
    host.visible = QRectF(0, 0, 100 + s / 2, 400);
    host.canvasSelection.clearAndSelectGraphics({a});
    host.step([&] { clipboard.duplicate(); });
    const QRectF edge = host.canvasSelection.selectedGraphics().front()->geometricBounds();
    EXPECT_EQ(edge.topLeft(), QPointF(0, 100 + s));
}

// Duplicating guides leaves the clipboard alone: a later Paste pastes what was copied.
TEST_F(ClipboardFixture, DuplicatingGuidesLeavesTheClipboardToWhatWasCopied)
{
    host.canvasSelection.clearAndSelectGraphics({b});
    clipboard.copy();
    auto guide = host.canvas->addVerticalGuide(70);
    host.canvasSelection.clearAndSelectGuides({guide});
    // Guides are duplicated directly on the canvas. Going through the clipboard would replace or
    // join b there, and the paste below would then bring guides.
    clipboard.duplicate();
    EXPECT_EQ(host.canvas->verticalGuides().size(), 2u);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(PasteboardTypes::GuidesPasteboardType));
    const GraphicList pasted = clipboard.paste();
    ASSERT_EQ(pasted.size(), 1u);
    // The size tells b, 30 by 30, from a, 40 by 20.
    EXPECT_EQ(pasted.front()->geometricBounds().size(), b->geometricBounds().size());
    EXPECT_EQ(host.canvas->verticalGuides().size(), 2u) << "no guides pasted";
}

TEST_F(ClipboardFixture, PasteAboveLandsJustInFrontOfTheFirstSelectedGraphic)
{
    host.canvasSelection.clearAndSelectGraphics({b});
    clipboard.copy();
    host.canvasSelection.clearAndSelectGraphics({a});
    const PlistDictionary before = host.snapshot();
    GraphicList pasted;
    host.step([&] { pasted = clipboard.pasteAbove(); });
    ASSERT_EQ(pasted.size(), 1u);
    const GraphicList order = host.canvas->graphics(); // front-most first
    const auto at = std::find(order.begin(), order.end(), pasted.front());
    ASSERT_NE(at, order.end());
    // The list starts at the front, so the graphic right after the pasted one is the one just
    // behind it.
    EXPECT_EQ(*(at + 1), a);
    // The copy is centred on a, whose middle is (120, 110), so the 30 by 30 shape has its top left
    // corner at (105, 95).
    EXPECT_EQ(pasted.front()->geometricBounds().center(), a->geometricBounds().center());
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Paste"));
    host.expectUndoAndRedo(before);
    // With nothing selected there is no graphic to paste above, and the call returns an empty list
    // although the clipboard still holds b.
    host.canvasSelection.clearSelection();
    EXPECT_TRUE(clipboard.pasteAbove().empty());
}

TEST_F(ClipboardFixture, AReadOnlyDocumentTakesNoPaste)
{
    host.canvasSelection.clearAndSelectGraphics({a});
    clipboard.copy();
    // Set after the copy, so the clipboard does hold graphics and the refusal comes from the
    // document. The paste itself refuses too, without relying on the caller to ask canPaste first.
    host.readOnly = true;
    EXPECT_FALSE(clipboard.canPaste());
    EXPECT_TRUE(pasteStep().empty());
    EXPECT_EQ(host.canvas->graphicCount(), 2);
}

} // namespace

TEST_F(ClipboardFixture, OnlyPasteWithOriginalStyleLeavesTheViewWhereItIs)
{
    for (const bool keepStyle : {false, true}) {
        auto *data = new QMimeData;
        data->setText(QStringLiteral("Note"));
        setClipboard(data);
        // Counts the scrolls of this pass alone; the paste without the original style must scroll
        // exactly once.
        host.scrolls = 0;
        CanvasClipboard::PasteOptions options;
        // The two options are separate and are set here as opposites: keeping the style goes with
        // staying put, dropping it goes with scrolling to the pasted text.
        options.keepTextStyle = keepStyle;
        options.scrollToPasted = !keepStyle;
        ASSERT_EQ(pasteStep(options).size(), 1u);
        EXPECT_EQ(host.scrolls, keepStyle ? 0 : 1) << "keeping the style: " << keepStyle;
    }
}
