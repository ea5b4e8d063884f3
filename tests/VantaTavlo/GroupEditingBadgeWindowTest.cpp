// The group-editing badge in the document window as a person meets it: the sample document's
// three shapes grouped and the group opened with a double click on one of them. The badge shows
// clear of the status bar, the rulers, the scrollers and the tool strip on the canvas in every
// layout, takes clicks and drags, and its close button ends group editing. Meanwhile the status
// bar and the line at the foot of the window tell the same selection count.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/Overlay/GroupEditingBadge.h>
#include <VantaTavlo/Canvas/Rulers/VTRulerView.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowCommandIds.h>

#include <TavloUI/PaletteChrome/PaletteToolbar.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Error.h>

#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class GroupEditingBadgeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = sandbox.path(QStringLiteral("Sample.tavlo"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo"), path));
        Error error;
        document = documents.openDocument(path, true, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        // Set-mask URLs reach the front window as in the application.
        windows.installURLActions(delegate.urlHandler());
        controller = AppTestSupport::showWindowOf(windows, *document, QSize(1100, 720));
        window = controller->window();
        window->activateWindow();
        view = qobject_cast<GraphicView *>(controller->tavloView());
        ASSERT_TRUE(view);
        scroll = qobject_cast<ZoomScrollView *>(window->scrollArea());
        ASSERT_TRUE(scroll);
        badge = window->graphicViewController()->groupEditingBadge();
        ASSERT_TRUE(badge);
        view->setFocus();
        settle();
        ASSERT_EQ(view->graphModel()->graphics().size(), 3u) << "the sample has three shapes";
    }

    static void settle() { AppTestSupport::settleEvents(); }

    /// Runs a menu command in the window, as its menu item does.
    void choose(const QString &identifier)
    {
        ASSERT_TRUE(delegate.router().perform(identifier)) << identifier.toStdString();
        settle();
    }

    QRect inWindow(const QWidget *widget) const { return {widget->mapTo(window, QPoint(0, 0)), widget->size()}; }
    QWindow *handle() const { return window->windowHandle(); }

    /// The shape of the canvas (inside groups too) whose fill colour passes `test`.
    GraphicPtr shapeWhere(const std::function<bool(const QColor &)> &test) const
    {
        for (const GraphicPtr &graphic : view->graphModel()->allGraphics()) {
            const auto *shape = dynamic_cast<const ShapedGraphic *>(graphic.get());
            if (shape && shape->fillStyle() && test(shape->fillStyle()->color().toQColor()))
                return graphic;
        }
        return nullptr;
    }
    QPoint onGraphic(const Graphic &graphic) const
    {
        return view->mapTo(window, view->documentToView(graphic.geometricBounds().center()).toPoint());
    }

    /// Selects the three shapes with Select All and groups them.
    void groupTheShapes()
    {
        AppTestSupport::pressInWindowOf(view, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(view->selection()->selectedGraphics().size(), 3u);
        choose(CommandIds::GroupSelection);
        ASSERT_EQ(view->graphModel()->graphics().size(), 1u);
        group = dynamic_cast<Group *>(view->graphModel()->graphics().front().get());
        ASSERT_TRUE(group);
    }

    /// Groups the three shapes and double-clicks the red one (the sample's shape at the top
    /// left).
    void openTheGroup()
    {
        groupTheShapes();
        if (HasFatalFailure())
            return;
        const GraphicPtr red = shapeWhere([](const QColor &c) { return c.red() > 200; });
        ASSERT_TRUE(red) << "the sample has a red shape";
        const QPoint onRed = onGraphic(*red);
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, onRed);
        settle();
        ASSERT_EQ(view->innermostOpenGroup(), group);
        ASSERT_EQ(view->selection()->selectedGraphics(), GraphicList {red});
        ASSERT_TRUE(badge->isVisible());
    }

    /// What the badge must keep clear of in the window now, by name.
    std::vector<std::pair<std::string, QRect>> obstacles() const
    {
        std::vector<std::pair<std::string, QRect>> found;
        const auto add = [&](const char *name, const QWidget *widget) {
            if (widget && widget->isVisible())
                found.emplace_back(name, inWindow(widget));
        };
        add("status bar", controller->paletteSidebars()->paletteToolbarRow());
        add("horizontal ruler", scroll->horizontalRuler());
        add("vertical ruler", scroll->verticalRuler());
        add("horizontal scroller", scroll->horizontalScrollBar());
        add("vertical scroller", scroll->verticalScrollBar());
        add("tool strip", scroll->toolView());
        return found;
    }

    /// The badge shows inside the canvas's visible area, meets nothing of `obstacles()` (8 points
    /// apart), and a click on its close button would reach that button.
    void expectClear(const std::string &layout) const
    {
        ASSERT_TRUE(badge->isVisible()) << layout;
        const QRect box = inWindow(badge);
        EXPECT_TRUE(inWindow(scroll->viewport()).contains(box)) << layout;
        for (const auto &[name, frame] : obstacles())
            EXPECT_FALSE(box.adjusted(-7, -7, 7, 7).intersects(frame)) << layout << ": the badge meets the " << name;
        const QPoint onClose = inWindow(badge->closeButton()).center();
        EXPECT_EQ(window->childAt(onClose), badge->closeButton()) << layout << ": the close button is covered";
    }

    /// A check that the status bar and the selection button at the window's foot both read
    /// `text`.
    std::function<void(const QString &text, const char *when)> bothTexts() const
    {
        QLabel *status = controller->paletteSidebars()->paletteToolbar()->selectionStatus();
        QToolButton *foot = window->graphicViewController()->selectionButton();
        EXPECT_TRUE(status->isVisible() && foot->isVisible());
        return [status, foot](const QString &text, const char *when) {
            EXPECT_EQ(status->text(), text) << when;
            EXPECT_EQ(foot->text(), text) << when;
        };
    }

    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows {documents, delegate.router()};
    std::shared_ptr<VTAbstractDocument> document;
    TavloWindowController *controller = nullptr;
    VTWindow *window = nullptr;
    GraphicView *view = nullptr;
    ZoomScrollView *scroll = nullptr;
    GroupEditingBadge *badge = nullptr;
    Group *group = nullptr;
};

TEST_F(GroupEditingBadgeWindow, ShowsClearOfTheBarsRulersAndToolsAndItsCloseButtonEndsEditing)
{
    openTheGroup();
    if (HasFatalFailure())
        return;
    expectClear("as opened");
    const QRect bar = inWindow(controller->paletteSidebars()->paletteToolbarRow());
    EXPECT_EQ(inWindow(badge).bottom() + 1 + GroupEditingBadge::Margin, bar.top()) << "just above the status bar";

    // Each layout toggles these commands of the View menu from the one before.
    struct Layout
    {
        const char *name;
        std::vector<QString> toggles;
    };
    const Layout layouts[] = {
        {"rulers", {CommandIds::ToggleRulers}},
        {"rulers, no status bar", {WindowCommandIds::ToggleStatusBar}},
        {"no rulers, no status bar", {CommandIds::ToggleRulers}},
        {"status bar", {WindowCommandIds::ToggleStatusBar}},
        {"status bar without zoom controls", {CommandIds::ToggleZoomControls}},
        {"status bar with the style tray alone", {CommandIds::ToggleStatusText}},
        {"status bar with no element", {CommandIds::ToggleStyleTray}},
        {"rulers, status bar with every element",
         {CommandIds::ToggleRulers, CommandIds::ToggleZoomControls, CommandIds::ToggleStatusText, CommandIds::ToggleStyleTray}},
    };
    for (const Layout &layout : layouts) {
        for (const QString &toggle : layout.toggles)
            choose(toggle);
        expectClear(layout.name);
    }
    ASSERT_TRUE(scroll->rulersVisible());
    EXPECT_FALSE(controller->paletteSidebars()->paletteToolbarRow()->isHidden());

    // Without the status bar the badge goes back down to the scroller.
    choose(WindowCommandIds::ToggleStatusBar);
    const QScrollBar *scroller = scroll->horizontalScrollBar();
    const int floor = scroller->isVisible() ? inWindow(scroller).top() : inWindow(scroll).bottom() + 1;
    EXPECT_EQ(inWindow(badge).bottom() + 1 + GroupEditingBadge::Margin, floor);
    choose(WindowCommandIds::ToggleStatusBar);

    // The tool strip on the canvas, dragged by its handle to the lower left corner, where
    // the badge sits: the badge steps aside.
    controller->paletteSidebars()->paletteModel().setToolSetting(PaletteToolSetting::canvas);
    settle();
    QWidget *tools = scroll->toolView();
    ASSERT_TRUE(tools && tools->isVisible());
    const QPoint onHandle = inWindow(tools).topLeft() + QPoint(4, 4);
    const QPoint lowerLeft = inWindow(scroll->viewport()).bottomLeft() + QPoint(20, -60);
    QTest::mousePress(handle(), Qt::LeftButton, {}, onHandle);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(handle(), onHandle + (lowerLeft - onHandle) * step / 10);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, lowerLeft);
    settle();
    ASSERT_EQ(scroll->toolViewLocation(), ZoomScrollView::ToolViewLocation::SouthWest);
    expectClear("tool strip at the lower left");
    choose(CommandIds::ToggleRulers);
    expectClear("tool strip at the lower left, no rulers");

    // A click on the close button, through the window: group editing ends.
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(badge->closeButton()).center());
    settle();
    EXPECT_EQ(view->innermostOpenGroup(), nullptr);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_TRUE(view->selection()->selectedGraphics().empty());
}

// Grouped twice (the red and blue shapes, then that group with the green one) and opened down
// to the red shape, the badge names the outer group as a link before the inner one. A drag
// anywhere on the badge, its text too, carries it; dragged down onto the status bar it stops
// above the bar; a click on the link still opens the outer group.
TEST_F(GroupEditingBadgeWindow, IsDraggedByItsTextAndItsLinkOpensTheOuterGroup)
{
    const GraphicPtr red = shapeWhere([](const QColor &c) { return c.red() > 200; });
    const GraphicPtr blue = shapeWhere([](const QColor &c) { return c.blue() > 200; });
    ASSERT_TRUE(red && blue);
    QTest::mouseClick(handle(), Qt::LeftButton, {}, onGraphic(*red));
    QTest::mouseClick(handle(), Qt::LeftButton, Qt::ShiftModifier, onGraphic(*blue));
    settle();
    ASSERT_EQ(view->selection()->selectedGraphics().size(), 2u);
    choose(CommandIds::GroupSelection);
    auto *inner = dynamic_cast<Group *>(red->group());
    ASSERT_TRUE(inner);
    AppTestSupport::pressInWindowOf(view, Qt::Key_A, Qt::ControlModifier);
    choose(CommandIds::GroupSelection);
    auto *outer = dynamic_cast<Group *>(inner->group());
    ASSERT_TRUE(outer);
    ASSERT_EQ(view->graphModel()->graphics().size(), 1u);
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, onGraphic(*red));
    settle();
    ASSERT_EQ(view->innermostOpenGroup(), inner);
    ASSERT_TRUE(badge->isVisible());
    ASSERT_TRUE(badge->textLabel()->text().contains(GroupEditingBadge::linkForGroup(*outer)));

    const auto drag = [&](QPoint from, QPoint by) {
        QTest::mousePress(handle(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(handle(), from + by * step / 8);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, from + by);
        settle();
    };
    const QRect before = inWindow(badge);
    // Grabbed by the end of its text: the inner group's name.
    const QRect text = inWindow(badge->textLabel());
    drag(QPoint(text.right() - 3, text.center().y()), QPoint(150, -120));
    EXPECT_EQ(inWindow(badge).topLeft(), before.topLeft() + QPoint(150, -120));
    EXPECT_EQ(view->innermostOpenGroup(), inner) << "a drag does not end editing";
    expectClear("dragged up");

    const QPoint grip = inWindow(badge).topLeft() + QPoint(4, 4);
    drag(grip, QPoint(0, window->height() - 4 - grip.y()));
    const QRect bar = inWindow(controller->paletteSidebars()->paletteToolbarRow());
    EXPECT_EQ(inWindow(badge).bottom() + 1 + GroupEditingBadge::Margin, bar.top()) << "held above the status bar";
    expectClear("dragged down");

    // The outer group's name, at the head of the text.
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(badge->textLabel()).topLeft() + QPoint(3, badge->textLabel()->height() / 2));
    settle();
    EXPECT_EQ(view->innermostOpenGroup(), outer);
    EXPECT_TRUE(view->selection()->selectedGraphics().empty());
    EXPECT_TRUE(badge->isVisible());
    EXPECT_FALSE(badge->textLabel()->text().contains(QStringLiteral("href")));
}

// Both selection texts count the same: inside the open group its three shapes, outside it the
// one group on the canvas.
TEST_F(GroupEditingBadgeWindow, TheStatusBarAndTheWindowFootTellTheSameCount)
{
    const auto expectBoth = bothTexts();
    AppTestSupport::pressInWindowOf(view, Qt::Key_A, Qt::ControlModifier);
    expectBoth(QStringLiteral("3 of 3 objects selected"), "the three shapes");

    openTheGroup();
    if (HasFatalFailure())
        return;
    expectBoth(QStringLiteral("1 of 3 objects selected"), "one shape of the open group");
    AppTestSupport::pressInWindowOf(view, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(view->innermostOpenGroup(), group);
    expectBoth(QStringLiteral("3 of 3 objects selected"), "the whole open group");

    QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(badge->closeButton()).center());
    settle();
    ASSERT_EQ(view->innermostOpenGroup(), nullptr);
    expectBoth(QStringLiteral("Canvas selected"), "group editing ended");
    AppTestSupport::pressInWindowOf(view, Qt::Key_A, Qt::ControlModifier);
    expectBoth(QStringLiteral("1 of 1 object selected"), "the group");
}

// The badge follows the open groups also where the selection does not change after them: with
// nothing selected a set-mask URL, taken by the application's URL handler, opens its group and
// the badge names it, and one naming no group closes the groups; Deselect All ends editing and
// the badge goes.
TEST_F(GroupEditingBadgeWindow, ShowsAndHidesWithTheOpenGroupsWhateverTheSelectionDoes)
{
    groupTheShapes();
    if (HasFatalFailure())
        return;
    AppTestSupport::pressInWindowOf(view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(view->selection()->selectedGraphics().empty());
    ASSERT_FALSE(badge->isVisible());
    const auto openURL = [&](const QString &groupID) {
        Error error;
        const QUrl url(QStringLiteral("vantatavlo:///set-mask?groupID=%1").arg(groupID));
        EXPECT_TRUE(delegate.urlHandler().openURL(url, QString(), &error)) << error.toString().toStdString();
        settle();
    };
    openURL(QString::number(group->uniqueID()));
    ASSERT_EQ(view->innermostOpenGroup(), group);
    EXPECT_TRUE(view->selection()->selectedGraphics().empty());
    ASSERT_TRUE(badge->isVisible()) << "the set-mask URL opened the group";
    EXPECT_EQ(badge->textLabel()->text(), GroupEditingBadge::pathText(*group));
    expectClear("opened by a set-mask URL");

    openURL(QStringLiteral("99999"));
    ASSERT_EQ(view->innermostOpenGroup(), nullptr);
    EXPECT_FALSE(badge->isVisible()) << "a URL naming no group closed the groups";

    const GraphicPtr red = shapeWhere([](const QColor &c) { return c.red() > 200; });
    ASSERT_TRUE(red);
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, onGraphic(*red));
    settle();
    ASSERT_EQ(view->innermostOpenGroup(), group);
    ASSERT_TRUE(badge->isVisible());
    // Escape ends the text editing the double click began; Deselect All then ends group editing.
    AppTestSupport::pressInWindowOf(view, Qt::Key_Escape);
    ASSERT_FALSE(view->editingGraphic());
    AppTestSupport::pressInWindowOf(view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->innermostOpenGroup(), nullptr);
    EXPECT_TRUE(view->selection()->selectedGraphics().empty());
    EXPECT_FALSE(badge->isVisible()) << "Deselect All ended group editing";
}

// The canvas shown is left for another and taken up again, then the group is opened with its
// double click, which also edits the red shape's text. Escape ends the editing, and Escape again
// leaves the group, selecting it: both texts count the one group on the canvas then, whatever
// order the canvas view and the status bar hear of the selection in.
TEST_F(GroupEditingBadgeWindow, BothTextsAgreeLeavingTheGroupAfterTheCanvasWasShownAgain)
{
    choose(CommandIds::NewCanvas);
    ASSERT_NE(view->graphModel()->graphics().size(), 3u) << "the new canvas shows";
    choose(WindowCommandIds::PreviousCanvas);
    ASSERT_EQ(view->graphModel()->graphics().size(), 3u) << "the sample's canvas shows again";
    view->setFocus();
    settle();
    const auto expectBoth = bothTexts();
    openTheGroup();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(view->editingGraphic()) << "the double click edits the shape's text";
    AppTestSupport::pressInWindowOf(view, Qt::Key_Escape);
    ASSERT_FALSE(view->editingGraphic());
    ASSERT_EQ(view->innermostOpenGroup(), group);
    expectBoth(QStringLiteral("1 of 3 objects selected"), "one shape of the open group");

    AppTestSupport::pressInWindowOf(view, Qt::Key_Escape);
    ASSERT_EQ(view->innermostOpenGroup(), nullptr);
    ASSERT_EQ(view->selection()->selectedGraphics().size(), 1u);
    EXPECT_FALSE(badge->isVisible());
    expectBoth(QStringLiteral("1 of 1 object selected"), "the group, after Escape");
}

} // namespace
