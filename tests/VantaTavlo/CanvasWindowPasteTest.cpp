// Pasting and dropping into the canvas of a document window, as a person does it: Edit ▸ Paste
// Above with a group open, Paste from the context menu at a right-click, text and pictures
// from the clipboard or dragged in from elsewhere, a paste while the open group is out of
// sight, guides, layers and canvases pasted whole, and the cascade of repeated pastes.

#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Preferences/PreferencesController.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace Ids = EditingCommandIds;

namespace {

/// Text, or a PNG picture, as another program offers it.
QMimeData *outsideContent(bool picture)
{
    auto *data = new QMimeData;
    if (picture) {
        QImage image(QSize(40, 30), QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        data->setImageData(image);
        data->setData(QStringLiteral("image/png"), bytes);
    } else
        data->setText(QStringLiteral("Note"));
    return data;
}

qsizetype indexIn(const GraphicList &list, const GraphicPtr &graphic)
{
    const auto at = std::find(list.begin(), list.end(), graphic);
    return at == list.end() ? -1 : at - list.begin();
}

class CanvasWindowPaste : public CanvasWindowFixture
{
protected:
    /// Right-click at `canvasPoint`, then Paste from the menu that opens.
    void pasteFromContextMenu(const QPointF &canvasPoint)
    {
        std::unique_ptr<QMenu> menu(view->contextMenuForPoint(canvasPoint));
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(view, &popup);
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Paste")) {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                return;
            }
        FAIL() << "no Paste in the context menu";
    }

    /// Two shapes side by side, grouped as the Group command does.
    std::shared_ptr<Group> groupOfTwoShapes()
    {
        return group({addShape(QRectF(100, 100, 100, 100)), addShape(QRectF(300, 100, 100, 100))});
    }

    GraphicPtr onlySelected() const
    {
        const GraphicList selected = selection()->selectedGraphics();
        return selected.size() == 1 ? selected.front() : nullptr;
    }

    /// A grid of ten-point minor steps that does not snap.
    void useGridOfTen()
    {
        auto grid = GridInfo::make();
        grid->setMajorGridSpacing(100);
        grid->setMinorGridSteps(10);
        grid->setSnapsToGrid(false);
        VFWithoutUndo(undo(), [&] { model()->setGridInfo(grid); });
    }

    /// A line from (100, 500) to (500, 500) with a 20 by 10 label at its middle.
    std::pair<LineGraphicPtr, GraphicPtr> addLabelledLine()
    {
        LineGraphicPtr line = LineGraphic::make({{100, 500}, {500, 500}});
        GraphicPtr label = ShapedGraphic::make(QRectF(0, 0, 20, 10));
        VFWithoutUndo(undo(), [&] {
            model()->addGraphic(line, model()->layerAtIndex(0));
            line->addLabel(label, 0.5, 0.0);
        });
        return {line, label};
    }

    QRectF selectedBounds() const
    {
        QRectF bounds;
        for (const GraphicPtr &graphic : selection()->selectedGraphics())
            bounds = bounds.isNull() ? graphic->geometricBounds() : bounds.united(graphic->geometricBounds());
        return bounds;
    }
};

} // namespace

// Paste Above puts the pasted graphic directly in front of the first selected graphic, in the
// list that holds it: the open group's members or the layer's graphics.
TEST_F(CanvasWindowPaste, PasteAboveLandsJustInFrontOfTheFirstSelectedGraphicInAGroupOrOnTheLayer)
{
    const auto grouped = groupOfTwoShapes();
    ASSERT_TRUE(grouped);
    const GraphicPtr member = grouped->graphics().back();
    const auto loose = addShape(QRectF(600, 400, 80, 60));
    selection()->clearAndSelectGraphic(loose);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));

    for (const bool inGroup : {true, false}) {
        SCOPED_TRACE(inGroup ? "inside the open group" : "on the layer");
        const GraphicPtr first = inGroup ? member : GraphicPtr(loose);
        selection()->clearAndSelectGraphic(first);
        ASSERT_EQ(view->innermostOpenGroup(), inGroup ? grouped.get() : nullptr);
        const auto siblings = [&] { return inGroup ? grouped->graphics() : model()->layerAtIndex(0)->graphics(); };
        const size_t before = siblings().size();

        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::PasteAbove));
        const GraphicPtr pasted = onlySelected();
        ASSERT_TRUE(pasted);
        ASSERT_EQ(siblings().size(), before + 1);
        EXPECT_EQ(pasted->group(), inGroup ? grouped.get() : nullptr);
        EXPECT_EQ(indexIn(siblings(), pasted) + 1, indexIn(siblings(), first)) << "front-most first: just in front";
        if (!inGroup) {
            EXPECT_EQ(pasted->geometricBounds().center(), loose->geometricBounds().center()) << "centred on the selection";
        }
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Paste"));
        undo()->undo();
        EXPECT_EQ(siblings().size(), before) << "one undo takes the paste away";
    }
}

// A paste at a right-click, and a picture dropped from another program, land on the nearest
// interesting point: whole points when the canvas counts in points, the grid when it snaps.
TEST_F(CanvasWindowPaste, PastesAtAClickAndDroppedPicturesLandOnTheNearestInterestingPoint)
{
    ASSERT_TRUE(model()->displayScale()->setDisplay(1, DistanceUnit::Points, 1, DistanceUnit::Points));
    view->setZoom(1.5);
    settle();
    const auto shape = addShape(QRectF(20, 20, 80, 60));
    selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));
    // A click one screen pixel off a whole point: at one and a half pixels a point it lies
    // between points, nearer one of them.
    const QPointF click = view->viewToDocument(view->documentToView(QPointF(150, 120)) + QPointF(1, 1));
    ASSERT_GT(std::abs(click.x() - std::round(click.x())), 0.1);
    ASSERT_LT(std::abs(click.x() - std::round(click.x())), 0.4);

    const auto wholePoints = [](const QPointF &p) { return QPointF(std::round(p.x()), std::round(p.y())); };
    const auto gridOfTen = [](const QPointF &p) { return QPointF(std::round(p.x() / 10) * 10, std::round(p.y() / 10) * 10); };
    struct Case
    {
        const char *what;
        bool drop;
        bool snapsToGrid;
        std::function<QPointF(const QPointF &)> snapped;
    };
    const Case cases[] = {
        {"paste at the click, whole points", false, false, wholePoints},
        {"paste at the click, on the grid", false, true, gridOfTen},
        {"dropped picture, whole points", true, false, wholePoints},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto grid = GridInfo::make();
        grid->setMajorGridSpacing(100);
        grid->setMinorGridSteps(10);
        grid->setSnapsToGrid(c.snapsToGrid);
        VFWithoutUndo(undo(), [&] { model()->setGridInfo(grid); });
        if (c.drop) {
            std::unique_ptr<QMimeData> picture(outsideContent(true));
            dropOntoCanvas(*picture, click);
        } else {
            pasteFromContextMenu(click);
        }
        const GraphicPtr landed = onlySelected();
        ASSERT_TRUE(landed && landed != shape);
        const QRectF bounds = landed->geometricBounds();
        const QPointF half(std::nearbyint(bounds.width() / 2), std::nearbyint(bounds.height() / 2));
        // A paste centres the graphic on the snapped click; a dropped picture snaps its corner.
        EXPECT_EQ(bounds.topLeft(), c.drop ? c.snapped(click - QPointF(bounds.width() / 2, bounds.height() / 2))
                                           : c.snapped(click) - half);
        undo()->closeAutomaticGroup();
        undo()->undo();
    }
}

// Text and pictures from other programs, pasted or dropped, are made as the canvas's own
// tools make them: text as a copy of the text tool's prototype, each with its role, following
// the canvas's theme, pictures with the canvas's magnets.
TEST_F(CanvasWindowPaste, PastedAndDroppedTextAndPicturesFollowTheCanvasStyles)
{
    auto theme = std::make_shared<VTModel>();
    constexpr int magnets = 3;
    VFWithoutUndo(undo(), [&] {
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40, 40, 20)), ThemeStyle::text());
        model()->setThemeScope(1);
        model()->setTheme(theme);
        model()->appearanceSettings()->setDefaultMagnetSet(magnets);
    });
    // The text tool types large.
    auto *prototype = dynamic_cast<SolidGraphic *>(tool("VTTextTool")->prototypeInModel(model()).get());
    ASSERT_TRUE(prototype);
    CharacterAttributes large;
    large.fontSize = 31;
    TextAttributes attributes;
    attributes.character = large;
    VFWithoutUndo(undo(), [&] { prototype->textArea()->setContents(AttributedString(QStringLiteral("Text"), attributes)); });

    for (const bool picture : {false, true}) {
        for (const bool drop : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(drop ? "dropped" : "pasted", picture ? "picture" : "text").toStdString());
            if (drop) {
                std::unique_ptr<QMimeData> data(outsideContent(picture));
                dropOntoCanvas(*data, QPointF(400, 300));
            } else {
                QGuiApplication::clipboard()->setMimeData(outsideContent(picture));
                ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
            }
            const GraphicPtr made = onlySelected();
            auto *solid = dynamic_cast<SolidGraphic *>(made.get());
            ASSERT_TRUE(solid);
            EXPECT_TRUE(made->hasExplicitRole());
            EXPECT_EQ(made->role(), picture ? GraphicRole::Shape : GraphicRole::Text);
            EXPECT_TRUE(made->followTheme());
            EXPECT_EQ(made->referenceGraphic(), theme->styleGraphic(picture ? ThemeStyle::shape() : ThemeStyle::text()));
            if (picture) {
                EXPECT_EQ(solid->magnetTag(), magnets);
                ASSERT_TRUE(solid->imageFill());
                EXPECT_EQ(solid->imageFill()->imageSizing(), VTImageSizingType::ResizeWithShape);
                EXPECT_EQ(solid->imageFill()->computedScale(), QSizeF(1, 1));
            } else {
                EXPECT_EQ(solid->textContents().plainText(), QStringLiteral("Note"));
                EXPECT_DOUBLE_EQ(solid->textContents().characterAttributesAt(0).fontSize, 31) << "the prototype's text style";
            }
            // Each lands on empty canvas: a picture dropped on a graphic would become its image.
            undo()->closeAutomaticGroup();
            undo()->undo();
        }
    }
}

// An open group the window does not show closes when graphics or text are pasted, and they land
// on the canvas; a picture still goes into it.
TEST_F(CanvasWindowPaste, AnOpenGroupOutOfSightClosesOnAPasteOfText)
{
    VFPreference::preferenceForKey(PreferencesController::CloseGroupWhenEditingOutsideBoundsKey)->setBoolValue(true);
    const auto grouped = groupOfTwoShapes();
    ASSERT_TRUE(grouped);
    const GraphicPtr member = grouped->graphics().front();
    // The group moves far out of the window's sight.
    VFWithoutUndo(undo(), [&] { grouped->moveBy(QPointF(5000, 5000)); });
    settle();

    for (const bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "text");
        selection()->clearAndSelectGraphic(member);
        ASSERT_EQ(view->innermostOpenGroup(), grouped.get());
        ASSERT_FALSE(grouped->geometricBounds().intersects(view->visibleDocumentRect()));
        const size_t members = grouped->graphics().size();
        QGuiApplication::clipboard()->setMimeData(outsideContent(picture));
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
        const GraphicPtr pasted = onlySelected();
        ASSERT_TRUE(pasted);
        if (picture) {
            EXPECT_EQ(pasted->group(), grouped.get());
            EXPECT_EQ(grouped->graphics().size(), members + 1);
        } else {
            EXPECT_EQ(pasted->group(), nullptr);
            EXPECT_EQ(grouped->graphics().size(), members);
            EXPECT_EQ(view->innermostOpenGroup(), nullptr) << "the group closed";
        }
    }
}

// An open group that is a symbol instance takes nothing pasted, nor does the group around it:
// the system beeps. The canvas's own graphics then stop the paste before anything is read:
// nothing is added anywhere, the selection stays and there is nothing new to undo. Text and
// pictures still land on the canvas, selected, as one "Paste" step.
TEST_F(CanvasWindowPaste, AnOpenSymbolInstanceRefusesPastedContentWithABeep)
{
    const auto instance = groupOfTwoShapes();
    ASSERT_TRUE(instance);
    const GraphicPtr member = instance->graphics().front();
    const auto outer = group({instance, addShape(QRectF(600, 100, 80, 60))});
    ASSERT_TRUE(outer);
    ASSERT_NO_FATAL_FAILURE(makeSymbolInstance(*instance));
    const auto copied = addShape(QRectF(100, 400, 80, 60));
    selection()->clearAndSelectGraphic(copied);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));

    struct Case
    {
        const char *what;
        int content; // 0 the copied shape, 1 text, 2 a picture
        bool lands;
    };
    const Case cases[] = {{"the canvas's own graphics", 0, false}, {"text", 1, true}, {"a picture", 2, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.content > 0)
            QGuiApplication::clipboard()->setMimeData(outsideContent(c.content == 2));
        selection()->clearAndSelectGraphic(member);
        ASSERT_EQ(view->innermostOpenGroup(), instance.get());
        undo()->closeAutomaticGroup();
        undo()->removeAllActions();
        const size_t onCanvas = model()->graphics().size();
        const size_t inInstance = instance->graphics().size();
        const size_t inOuter = outer->graphics().size();
        const int beeps = view->beepCount();

        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
        EXPECT_EQ(view->beepCount(), beeps + 1);
        EXPECT_EQ(instance->graphics().size(), inInstance);
        EXPECT_EQ(outer->graphics().size(), inOuter) << "nor the group around it";
        if (!c.lands) {
            EXPECT_EQ(model()->graphics().size(), onCanvas) << "nothing half added";
            EXPECT_EQ(selection()->selectedGraphics(), GraphicList {member}) << "the selection stays";
            EXPECT_FALSE(undo()->canUndo()) << "nothing new to undo";
            continue;
        }
        const GraphicPtr pasted = onlySelected();
        ASSERT_TRUE(pasted && pasted != member);
        EXPECT_EQ(pasted->group(), nullptr);
        EXPECT_EQ(model()->graphics().size(), onCanvas + 1);
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Paste"));
        undo()->undo();
        EXPECT_EQ(model()->graphics().size(), onCanvas);
    }
}

// Guides, a layer (even an empty one) and a canvas on the clipboard make Edit ▸ Paste available,
// and the paste brings them into the canvas or the document.
TEST_F(CanvasWindowPaste, GuidesLayersAndCanvasesOnTheClipboardPaste)
{
    VFWithoutUndo(undo(), [&] {
        model()->portfolio()->setShowGuides(true);
        model()->portfolio()->setLockGuides(false);
    });
    VTPortfolio &portfolio = *model()->portfolio();

    // A guide copied with Edit ▸ Copy and then taken away comes back with Edit ▸ Paste.
    {
        SCOPED_TRACE("guide");
        const auto guide = VTManualGuide::make(false, 600);
        VFWithoutUndo(undo(), [&] { model()->addGuide(guide); });
        selection()->clearAndSelectGuides({guide});
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));
        ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(PasteboardTypes::GuidesPasteboardType));
        VFWithoutUndo(undo(), [&] { model()->removeGuide(guide); });
        selection()->clearSelection();
        ASSERT_TRUE(model()->allGuides().empty());
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste)) << "Paste is available";
        ASSERT_EQ(model()->allGuides().size(), 1u);
        EXPECT_DOUBLE_EQ(model()->allGuides().front()->position(), 600);
        EXPECT_EQ(selection()->selectedGuides().size(), 1u) << "the pasted guide is selected";
    }

    struct Case
    {
        const char *what;
        std::function<void(QMimeData &)> load;
        std::function<size_t()> count;
    };
    VTLayer *empty = nullptr;
    VFWithoutUndo(undo(), [&] { empty = model()->addLayerAtIndex(0); });
    const Case cases[] = {
        {"an empty layer", [&](QMimeData &data) { PasteboardHelper().loadLayers({empty}, data); },
         [&] { return model()->layers().size(); }},
        {"a canvas", [&](QMimeData &data) { PasteboardHelper().loadModels({model()}, data); },
         [&] { return portfolio.models().size(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *data = new QMimeData;
        c.load(*data);
        QGuiApplication::clipboard()->setMimeData(data);
        const size_t before = c.count();
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste)) << "Paste is available";
        EXPECT_EQ(c.count(), before + 1);
    }
}

// Paste Above with two graphics on the clipboard puts both just in front of the selected
// graphic in the order they were copied, centred on it, and brings them into view.
TEST_F(CanvasWindowPaste, PasteAboveKeepsTheOrderOfSeveralGraphicsAndShowsThem)
{
    // Zoomed in, the view shows the canvas's top left corner only.
    view->setZoom(4);
    settle();
    const auto behind = addShape(QRectF(20, 20, 20, 15));
    const auto front = addShape(QRectF(60, 20, 20, 15));
    const GraphicList &layer = model()->layerAtIndex(0)->graphics();
    ASSERT_LT(indexIn(layer, front), indexIn(layer, behind)) << "the front-most comes first";
    selection()->clearAndSelectGraphics({behind, front});
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));
    // The anchor lies out of sight.
    const auto anchor = addShape(QRectF(500, 500, 40, 40));
    ASSERT_FALSE(view->visibleDocumentRect().intersects(anchor->geometricBounds()));
    selection()->clearAndSelectGraphic(anchor);

    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::PasteAbove));
    settle();
    const GraphicList pasted = selection()->selectedGraphics();
    ASSERT_EQ(pasted.size(), 2u);
    const GraphicList &after = model()->layerAtIndex(0)->graphics();
    const qsizetype at = indexIn(after, anchor);
    ASSERT_GE(at, 2);
    const GraphicPtr pastedFront = after[size_t(at - 2)];
    const GraphicPtr pastedBehind = after[size_t(at - 1)];
    EXPECT_TRUE(std::find(pasted.begin(), pasted.end(), pastedFront) != pasted.end());
    EXPECT_TRUE(std::find(pasted.begin(), pasted.end(), pastedBehind) != pasted.end());
    EXPECT_EQ(pastedFront->geometricBounds().size(), front->geometricBounds().size());
    EXPECT_LT(pastedBehind->geometricBounds().left(), pastedFront->geometricBounds().left())
        << "the copy of the one behind stays behind";
    EXPECT_EQ(selectedBounds().center(), anchor->geometricBounds().center()) << "centred on the selection";
    EXPECT_TRUE(view->visibleDocumentRect().contains(selectedBounds())) << "scrolled into view";
}

// A pasted line keeps its label where the line has it: the label moves with the line, once.
TEST_F(CanvasWindowPaste, APastedLabelledLineKeepsItsLabelOnTheLine)
{
    useGridOfTen();
    const auto [line, label] = addLabelledLine();
    const QPointF labelOnLine = label->geometricBounds().center() - line->geometricBounds().center();
    selection()->clearAndSelectGraphic(line);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
    GraphicPtr pastedLine;
    GraphicPtr pastedLabel;
    for (const GraphicPtr &graphic : selection()->selectedGraphics())
        (dynamic_cast<LineGraphic *>(graphic.get()) ? pastedLine : pastedLabel) = graphic;
    ASSERT_TRUE(pastedLine && pastedLabel);
    ASSERT_NE(pastedLine, line);
    EXPECT_EQ(pastedLine->geometricBounds().topLeft() - line->geometricBounds().topLeft(), QPointF(10, 10))
        << "one cascade step";
    EXPECT_EQ(pastedLabel->geometricBounds().center() - pastedLine->geometricBounds().center(), labelOnLine);
}

// An arrow-key nudge of the pasted graphics between pastes adds to the cascade's step; arrow
// keys that move no graphic as a whole (a label along its line) leave it alone.
TEST_F(CanvasWindowPaste, ArrowKeyNudgesOfThePastedGraphicsTeachTheCascade)
{
    useGridOfTen();
    const auto [line, label] = addLabelledLine();
    const auto shape = addShape(QRectF(100, 100, 80, 60));
    struct Case
    {
        const char *what;
        bool nudgeLabel;
        int presses;
        QPointF step;
    };
    // At 100% zoom without snapping an arrow key moves one point.
    const Case cases[] = {
        {"the pasted shape nudged right", false, 1, QPointF(11, 10)},
        {"a run of three nudges", false, 3, QPointF(13, 10)},
        {"a label moved along its line", true, 1, QPointF(10, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        selection()->clearAndSelectGraphic(shape);
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
        const GraphicPtr first = onlySelected();
        ASSERT_TRUE(first && first != shape);
        if (c.nudgeLabel)
            selection()->clearAndSelectGraphic(label);
        view->setFocus();
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(view, Qt::Key_Right);
        settle();
        const QPointF firstCorner = first->geometricBounds().topLeft();
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
        const GraphicPtr second = onlySelected();
        ASSERT_TRUE(second && second != first);
        EXPECT_EQ(second->geometricBounds().topLeft() - firstCorner, c.step);
    }
}

// Duplicating a coloured guide gives a guide of the same colour one grid step on.
TEST_F(CanvasWindowPaste, ADuplicatedGuideKeepsItsColour)
{
    useGridOfTen();
    const auto guide = VTManualGuide::make(true, 300);
    guide->setStoredGuideColor(QColor(Qt::magenta));
    VFWithoutUndo(undo(), [&] {
        model()->addGuide(guide);
        model()->portfolio()->setShowGuides(true);
        model()->portfolio()->setLockGuides(false);
    });
    selection()->clearAndSelectGuides({guide});
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Duplicate));
    ASSERT_EQ(selection()->selectedGuides().size(), 1u);
    const auto copy = selection()->selectedGuides().front();
    ASSERT_NE(copy, guide);
    EXPECT_DOUBLE_EQ(copy->position(), 310);
    EXPECT_EQ(copy->guideColor(), QColor(Qt::magenta));
}

// A picture pasted from another program lands centred in the visible area, its corner on a
// grid point, even while the canvas's origin is in view; a second paste cascades from there.
TEST_F(CanvasWindowPaste, APastedPictureLandsCentredInViewOnAGridPoint)
{
    useGridOfTen();
    const QRectF visible = view->visibleDocumentRect();
    ASSERT_TRUE(visible.contains(QPointF(0, 0)));
    QGuiApplication::clipboard()->setMimeData(outsideContent(true));
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
    const GraphicPtr picture = onlySelected();
    ASSERT_TRUE(picture);
    const QRectF bounds = picture->geometricBounds();
    ASSERT_EQ(bounds.size(), QSizeF(40, 30));
    const QPointF wanted = visible.center() - QPointF(20, 15);
    EXPECT_EQ(bounds.topLeft(), QPointF(std::round(wanted.x() / 10) * 10, std::round(wanted.y() / 10) * 10));

    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
    const GraphicPtr again = onlySelected();
    ASSERT_TRUE(again && again != picture);
    EXPECT_EQ(again->geometricBounds().topLeft() - bounds.topLeft(), QPointF(10, 10));
}

// A repeated Duplicate keeps its step while what the graphic draws still shows, though its
// frame lies out of sight: only a copy that would draw nothing in view is brought to the
// middle of the view.
TEST_F(CanvasWindowPaste, ARepeatedDuplicateJudgesSightByWhatTheGraphicDraws)
{
    useGridOfTen();
    const QRectF visible = view->visibleDocumentRect();
    // A frame 300 points left of the view, its 700-point stroke reaching 50 points into it.
    const auto shape = addShape(QRectF(visible.left() - 400, visible.top() + 100, 100, 100));
    VFWithoutUndo(undo(), [&] { shape->setStrokeStyle(shape->strokeStyle()->styleWithLineWidth(700)); });
    ASSERT_FALSE(shape->geometricBounds().intersects(visible));
    ASSERT_TRUE(shape->drawingBounds().intersects(visible));
    selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Duplicate));
    const GraphicPtr first = onlySelected();
    ASSERT_TRUE(first && first != shape);
    ASSERT_FALSE(first->geometricBounds().intersects(view->visibleDocumentRect()));
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Duplicate));
    const GraphicPtr second = onlySelected();
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(second->geometricBounds().topLeft() - first->geometricBounds().topLeft(), QPointF(10, 10));
}

// Edit ▸ Paste as Outline is offered whenever Paste is and takes what Paste takes: copied
// graphics come back exactly over the originals, a picture from another program lands where a
// first paste puts it and stays there when pasted again; with nothing on the clipboard the item
// is off.
TEST_F(CanvasWindowPaste, PasteAsOutlineTakesGraphicsAndPicturesAndNeverMovesThem)
{
    const auto shape = addShape(QRectF(200, 150, 120, 80));
    selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::PasteAsOutline)) << "offered for copied graphics";
        const GraphicPtr pasted = onlySelected();
        ASSERT_TRUE(pasted && pasted != shape);
        EXPECT_EQ(pasted->geometricBounds(), QRectF(200, 150, 120, 80));
    }

    QGuiApplication::clipboard()->setMimeData(outsideContent(true));
    ASSERT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
    QRectF first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::PasteAsOutline)) << "offered for a picture";
        const GraphicPtr picture = onlySelected();
        auto *solid = dynamic_cast<SolidGraphic *>(picture.get());
        ASSERT_TRUE(solid && solid->imageFill());
        EXPECT_EQ(picture->geometricBounds().size(), QSizeF(40, 30));
        if (round == 0)
            first = picture->geometricBounds();
        else
            EXPECT_EQ(picture->geometricBounds(), first) << "pasted again in the same place";
    }

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(chooseMenuItem(QStringLiteral("Edit"), Ids::PasteAsOutline));
}

// Lines pasted as an outline become one text graphic each, without the list markers and the
// blanks before them, whatever kind of space those blanks are; a line of markers alone stays.
TEST_F(CanvasWindowPaste, AnOutlinePasteStripsListMarkersAfterAnyKindOfSpace)
{
    auto *data = new QMimeData;
    data->setText(QStringLiteral("\u00a0\u2022 Buy milk\n\u2003\u2003- Eggs\n* Bread\n- - -"));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::PasteAsOutline));
    QStringList texts;
    for (const GraphicPtr &graphic : selection()->selectedGraphics())
        if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get()))
            texts.append(solid->textContents().text());
    texts.sort();
    EXPECT_EQ(texts, (QStringList {QStringLiteral("- - -"), QStringLiteral("Bread"), QStringLiteral("Buy milk"),
                                   QStringLiteral("Eggs")}));
}

// A picture pasted or dropped, and the text a link dropped on empty canvas makes, go onto the
// active layer, not onto the first layer of the canvas.
TEST_F(CanvasWindowPaste, PicturesAndLinkTextsLandOnTheActiveLayer)
{
    VTLayer *active = model()->layerAtIndex(0);
    VTLayer *top = nullptr;
    VFWithoutUndo(undo(), [&] { top = model()->addLayerAtIndex(0); });
    ASSERT_TRUE(active && top && top != active);
    model()->setActiveLayer(active);
    ASSERT_EQ(model()->firstVisibleUnlockedLayer(), top);

    enum class Way { PastePicture, DropPicture, DropLink };
    for (const Way way : {Way::PastePicture, Way::DropPicture, Way::DropLink}) {
        SCOPED_TRACE(int(way));
        if (way == Way::PastePicture) {
            QGuiApplication::clipboard()->setMimeData(outsideContent(true));
            ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
        } else {
            std::unique_ptr<QMimeData> data(way == Way::DropPicture ? outsideContent(true) : new QMimeData);
            if (way == Way::DropLink)
                data->setUrls({QUrl(QStringLiteral("https://example.com/notes"))});
            ASSERT_TRUE(dropOntoCanvas(*data, QPointF(400, 300)));
        }
        const GraphicPtr made = onlySelected();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->layer(), active);
        undo()->closeAutomaticGroup();
        undo()->undo();
    }
}

// Graphics dragged in from another program, while the layer they are meant for is hidden here,
// land on the canvas's first visible unlocked layer, where they show, and are selected there.
TEST_F(CanvasWindowPaste, GraphicsDroppedForAHiddenLayerLandOnAVisibleOne)
{
    VTLayer *hidden = model()->layerAtIndex(0);
    const auto shape = addShape(QRectF(200, 150, 120, 80));
    ASSERT_EQ(shape->layer(), hidden);
    VTLayer *top = nullptr;
    VFWithoutUndo(undo(), [&] { top = model()->addLayerAtIndex(0); });
    ASSERT_TRUE(hidden && top && top != hidden);
    model()->setActiveLayer(hidden);
    selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));
    std::unique_ptr<QMimeData> dragged(new QMimeData);
    for (const QString &format : QGuiApplication::clipboard()->mimeData()->formats())
        dragged->setData(format, QGuiApplication::clipboard()->mimeData()->data(format));
    VFWithoutUndo(undo(), [&] { hidden->setVisible(false); });
    selection()->clearSelection();

    ASSERT_TRUE(dropOntoCanvas(*dragged, QPointF(500, 400)));
    const GraphicPtr dropped = onlySelected();
    ASSERT_TRUE(dropped && dropped != shape);
    EXPECT_EQ(dropped->layer(), top);
    EXPECT_EQ(dropped->model(), model());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Dropped Graphic"));
    undo()->closeAutomaticGroup();
    undo()->undo();
    EXPECT_EQ(dropped->layer(), nullptr) << "undo takes the dropped graphic away";
    EXPECT_TRUE(top->graphics().empty());
}

namespace {

/// Two canvases that both show one shared layer, the window on the first.
class CanvasWindowSharedLayerPaste : public CanvasWindowFixture
{
protected:
    CanvasWindowSharedLayerPaste()
        : CanvasWindowFixture([](VTPortfolio &portfolio) {
            AppTestSupport::titledCanvases(2)(portfolio);
            portfolio.models()[0]->newSharedLayers({portfolio.models()[1].get()});
        })
    {
    }
};

} // namespace

// With a shared layer's clone the active layer, what is pasted goes onto the shared layer: the
// canvas draws it, every canvas showing the layer has it, it is in the file when the document
// is opened again, and undo takes it away.
TEST_F(CanvasWindowSharedLayerPaste, PastedGraphicsJoinTheActiveSharedLayer)
{
    VTPortfolio *portfolio = document->portfolio();
    ASSERT_EQ(portfolio->models().size(), 2u);
    VTModel *first = portfolio->models()[0].get();
    VTModel *second = portfolio->models()[1].get();
    ASSERT_EQ(first->layerClones().size(), 1u);
    ASSERT_EQ(second->layerClones().size(), 1u);
    const std::shared_ptr<VTLayerClone> clone = second->layerClones().front();
    const VTLayerPtr shared = clone->masterLayer();
    ASSERT_TRUE(shared && shared->model());
    ASSERT_EQ(first->layerClones().front()->masterLayer(), shared);

    // A red shape copied on the first canvas's own layer, pasted on the second canvas.
    ASSERT_EQ(model(), first);
    const auto shape = addShape(QRectF(200, 150, 120, 80));
    VFWithoutUndo(undo(),
                  [&] { shape->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(1, 0, 0))); });
    selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Copy));
    controller->showCanvasAtIndex(1);
    settle();
    view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_EQ(model(), second);
    second->setActiveLayer(clone.get());
    ASSERT_EQ(second->activeLayer(), clone.get());
    const auto ownGraphics = [second] {
        size_t count = 0;
        for (const VTLayerPtr &layer : second->layers())
            count += layer->graphics().size();
        return count;
    };

    // The copied graphics, then text from another program, which the clipboard reader puts on
    // the canvas's own layer first.
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
    ASSERT_EQ(selection()->count(), 1);
    const GraphicPtr pastedShape = selection()->selectedGraphics().front();
    QGuiApplication::clipboard()->setMimeData(outsideContent(false));
    ASSERT_TRUE(chooseMenuItem(QStringLiteral("Edit"), Ids::Paste));
    ASSERT_EQ(selection()->count(), 1);
    const GraphicPtr pastedText = selection()->selectedGraphics().front();
    for (const GraphicPtr &pasted : {pastedShape, pastedText}) {
        EXPECT_EQ(pasted->layer(), shared.get());
        EXPECT_EQ(pasted->model(), shared->model());
    }
    EXPECT_EQ(shared->graphics().size(), 2u);
    EXPECT_EQ(clone->masterGraphics().size(), 2u) << "the second canvas shows both";
    EXPECT_EQ(first->layerClones().front()->masterGraphics().size(), 2u) << "and so does the first";
    EXPECT_TRUE(clone->graphics().empty()) << "the clone keeps nothing of its own";
    EXPECT_EQ(ownGraphics(), 0u);

    // Drawn where it landed.
    selection()->clearSelection();
    settle();
    const QImage drawn = view->grab().toImage();
    const QPointF centre = view->documentToView(pastedShape->geometricBounds().center()) * drawn.devicePixelRatio();
    EXPECT_EQ(drawn.pixelColor(centre.toPoint()), QColor(255, 0, 0));

    const QString path = sandbox.path(QStringLiteral("Shared paste.tavlo"));
    Error error;
    ASSERT_TRUE(documents.saveDocumentAs(*document, path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    VTDocumentController later;
    const auto reread = later.openDocument(path, false, &error);
    ASSERT_TRUE(reread) << error.toString().toStdString();
    ASSERT_EQ(reread->portfolio()->models().size(), 2u);
    const auto &readClones = reread->portfolio()->models()[1]->layerClones();
    ASSERT_EQ(readClones.size(), 1u);
    const GraphicList kept = readClones.front()->masterGraphics();
    ASSERT_EQ(kept.size(), 2u);
    const QRectF shapeBounds = pastedShape->geometricBounds();
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const GraphicPtr &g) { return g->geometricBounds() == shapeBounds; }));

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Paste"));
        undo()->undo();
    }
    EXPECT_TRUE(shared->graphics().empty()) << "undo takes both pastes away";
    EXPECT_EQ(ownGraphics(), 0u);
    EXPECT_TRUE(clone->graphics().empty());
}
