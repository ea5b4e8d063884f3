// The canvas tools as a person uses them: the catalogue and its texts, the tool registry and
// its preferences, the window's tool state under "Sticky Behavior", hot keys and held keys,
// drawing on a real canvas with synthesised mouse and key events, and the preferences the
// canvas follows.

#include "common/TestPictures.h"
#include "support/AppTestSupport.h"
#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Preferences/AppearancePreferences.h>
#include <VantaTavlo/Preferences/CanvasPreferences.h>
#include <VantaTavlo/Preferences/PreferenceControls.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/VTModePreferences.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shortcuts/CommandShortcuts.h>
#include <VantaTavlo/Shortcuts/KeyboardShortcutsController.h>
#include <VantaTavlo/Shortcuts/KeyboardShortcutsWindow.h>
#include <VantaTavlo/TextEditor/CanvasTextEditing.h>
#include <VantaTavlo/TextEditor/GraphTextView.h>
#include <VantaTavlo/Tools/BasicTools.h>
#include <VantaTavlo/Tools/CreationTools.h>
#include <VantaTavlo/Tools/EditingTools.h>
#include <VantaTavlo/Tools/ToolBar.h>
#include <VantaTavlo/Tools/ToolCatalogue.h>
#include <VantaTavlo/Tools/ToolStrings.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTToolManager.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Canvas/CanvasCommandIds.h>
#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudPresenter.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Window/SidebarToolPalette.h>

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ToolPalette/StyleToolPalette.h>
#include <TavloUI/ToolPalette/ToolHeaderView.h>
#include <TavloUI/ToolPalette/CanvasPreviewPalette.h>
#include <TavloUI/ToolPalette/CustomizePaletteToolsButton.h>
#include <TavloUI/ToolPalette/ToolView.h>
#include <TavloUI/ToolPalette/ZoomToolPalette.h>
#include <VantaTavlo/Window/ToolPaletteHostingView.h>
#include <VantaTavlo/Window/WindowCommandIds.h>
#include <VantaTavlo/Window/WindowToolServices.h>

#include <TavloUI/DrawingViews/DrawingViewPreferences.h>
#include <TavloUI/PaletteChrome/StampToolPalette.h>
#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Interaction/BadgeSlots.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Interaction/VTKnob.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Themes/StyleOverride.h>
#include <TavloShapes/Themes/ThemeStyle.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/VTSubpathPoints.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/Error.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLineF>
#include <QtCore/QMimeData>
#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QKeySequenceEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using AppTestSupport::Sandbox;

namespace {

/// Saves `widget` as the build's tests/<name>.png, and as <name>-dark.png in the dark palette.
void saveLightAndDark(QWidget *widget, const QString &name)
{
    for (const bool dark : {false, true}) {
        const QPalette before = QApplication::palette();
        if (dark)
            QApplication::setPalette(PaletteColors::darkPalette());
        AppTestSupport::settleEvents();
        TestPictures::save(widget->grab(), QStringLiteral("%1%2.png").arg(name, dark ? QStringLiteral("-dark") : QString()));
        QApplication::setPalette(before);
    }
}

void setSticky(int behaviour)
{
    VFPreference::preferenceForKey(QStringLiteral("Sticky Behavior"))->setIntegerValue(behaviour);
}

void sendKey(QWidget *widget, QEvent::Type type, int key, const QString &text, Qt::KeyboardModifiers modifiers = {},
             bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(widget, &event);
}

void tap(QWidget *widget, int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    sendKey(widget, QEvent::KeyPress, key, text, modifiers);
    sendKey(widget, QEvent::KeyRelease, key, text, modifiers);
}

// Tools of the catalogue ------------------------------------------------------------------------

TEST(ToolCatalogueTest, EveryToolHasItsLabelTypeAndFactoryHotKey)
{
    AppTestSupport::ensureApplication();
    struct Row
    {
        const char *className;
        const char *label;
        ToolType type;
        char16_t hotKey;
    };
    const Row rows[] = {
        {"VTSelectionTool", "Selection", ToolType::Selection, u'v'},
        {"VTShapeTool", "Shape", ToolType::Shape, u's'},
        {"VTConnectionTool", "Connection", ToolType::Connection, u'c'},
        {"VTLineTool", "Line", ToolType::Line, u'l'},
        {"VTTextTool", "Text", ToolType::Text, u't'},
        {"VTPenTool", "Pen", ToolType::Pen, u'e'},
        {"VTBezierPointsTool", "Point Editor", ToolType::PointEditor, u'f'},
        {"VTArtboardTool", "Artboard", ToolType::Artboard, u'a'},
        {"VTDiagramTool", "Diagramming", ToolType::Diagramming, u'd'},
        {"VTStyleTool", "Style Brush", ToolType::StyleBrush, u'w'},
        {"VTStampTool", "Rubber Stamp", ToolType::RubberStamp, u'r'},
        {"VTMagnetTool", "Magnet", ToolType::Magnet, u'm'},
        {"VTZoomTool", "Zoom", ToolType::Zoom, u'z'},
        {"VTHandTool", "Hand", ToolType::Hand, u' '},
        {"VTBrowseTool", "Action", ToolType::Browse, u'b'},
        {"VTDividerTool", "Show expanded tool set", ToolType::Divider, 0},
    };
    VTToolManager manager;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.className);
        VTTool *tool = manager.toolNamed(QString::fromLatin1(row.className));
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->label(), QString::fromUtf8(row.label));
        EXPECT_EQ(tool->type(), row.type);
        EXPECT_EQ(tool->hotKey(), row.hotKey);
    }
    EXPECT_EQ(manager.toolNamed(QStringLiteral("VTArtboardTool"))->type(), ToolType::Artboard)
        << "an artboard tool is also a shape tool but answers its own type";
    // Only the view tools are read-only and allowed in presentation mode.
    for (VTTool *tool : manager.tools()) {
        const bool viewTool = tool->type() == ToolType::Zoom || tool->type() == ToolType::Hand
            || tool->type() == ToolType::Browse;
        EXPECT_EQ(tool->isReadOnly(), viewTool) << tool->className().toStdString();
        EXPECT_EQ(tool->isAllowedInPresentationMode(), viewTool) << tool->className().toStdString();
    }
}

TEST(ToolCatalogueTest, ToolTipsNameTheHotKey)
{
    AppTestSupport::ensureApplication();
    VTHandTool hand;
    hand.setHotKey(u' ');
    EXPECT_EQ(hand.hotKeyString(), QStringLiteral("Space"));
    EXPECT_EQ(hand.parentheticalHotKeyString(), QStringLiteral(" (Space)"));
    EXPECT_EQ(hand.toolTip(), QStringLiteral("Hand (Space): Drag the canvas around."));

    VTShapeTool shape;
    EXPECT_EQ(shape.parentheticalHotKeyString(), QString());
    EXPECT_EQ(shape.toolTip(), QStringLiteral("Shape Tool: Draw and modify shapes"));
    shape.setHotKey(u's');
    EXPECT_EQ(shape.toolTip(), QStringLiteral("Shape Tool (s): Draw and modify shapes"));

    VTDividerTool divider;
    EXPECT_EQ(divider.toolTip(), QStringLiteral("Expand Tool Set: Click to show the remaining tools"));
}

TEST(ToolCatalogueTest, InspectFlagPostsOnlyOnChangeAndSampleModeAlwaysAnnounces)
{
    VTShapeTool tool;
    int posts = 0;
    const NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ToolPreferencesChanged"), &tool, [&](const Notification &) { ++posts; });
    tool.setInspectTool(false);
    EXPECT_EQ(posts, 0);
    tool.setInspectTool(true);
    tool.setInspectTool(true);
    EXPECT_EQ(posts, 1);
    tool.setSampleMode(false);
    tool.setSampleMode(false);
    EXPECT_EQ(tool.willChangeCount(), 2);
}

TEST(ToolCatalogueTest, ZoomFitRoundsDownToTwoDecimalsWithinTheRange)
{
    EXPECT_DOUBLE_EQ(VTZoomTool::roundedZoom(1.999), 2.0);
    EXPECT_DOUBLE_EQ(VTZoomTool::roundedZoom(1.998), 1.99);
    EXPECT_DOUBLE_EQ(VTZoomTool::roundedZoom(1.989), 1.99);
    EXPECT_DOUBLE_EQ(VTZoomTool::roundedZoom(1000), 64.0);
    EXPECT_DOUBLE_EQ(VTZoomTool::roundedZoom(0.0001), VTMinZoom);
    // A tall rectangle fits by its height: 400 window units high over 100 points.
    EXPECT_DOUBLE_EQ(VTZoomTool::fittedZoom(QRectF(0, 0, 10, 100), QSizeF(400, 400), 1.0), 4.0);
    EXPECT_DOUBLE_EQ(VTZoomTool::fittedZoom(QRectF(0, 0, 1, 1), QSizeF(400, 400), 1.0), 64.0);
}

TEST(ToolCatalogueTest, KnobCursorsTurnWithTheGraphic)
{
    // The east handle (6) of a graphic turned by 45 degrees points like the south-east one (5).
    EXPECT_EQ(VTSelectionTool::adjustedKnob(0, 6, 45), 5);
    EXPECT_EQ(VTSelectionTool::adjustedKnob(0, 6, 29), 6);
    EXPECT_EQ(VTSelectionTool::adjustedKnob(0, 6, 30), 5);
    EXPECT_EQ(VTSelectionTool::adjustedKnob(0, 1, 30), 8);
    EXPECT_EQ(VTSelectionTool::adjustedKnob(101, 3, 90), 3);
    EXPECT_EQ(VTSelectionTool::adjustedKnob(0, 9, 0), -2);
    EXPECT_EQ(VTSelectionTool::adjustedKnob(7, 2, 0), -2);
}

// The registry ----------------------------------------------------------------------------------

class ToolManagerTest : public ::testing::Test
{
protected:
    ToolManagerTest() { AppTestSupport::ensureApplication(); }

    static QStringList list(const QString &key) { return VFPreference::preferenceForKey(key)->objectValue().toStringList(); }
    static void setList(const QString &key, const QStringList &value)
    {
        VFPreference::preferenceForKey(key)->setObjectValue(value);
    }

    Sandbox sandbox;
};

TEST_F(ToolManagerTest, UnknownClassNamesAreSkippedAndTheOthersKeepTheirOrder)
{
    setList(QStringLiteral("Tool Ordering"),
            {QStringLiteral("VTShapeTool"), QStringLiteral("VTNoSuchTool"), QStringLiteral("VTLineTool")});
    VTToolManager manager;
    ASSERT_EQ(manager.tools().size(), 2u);
    EXPECT_EQ(manager.tools()[0]->className(), QStringLiteral("VTShapeTool"));
    EXPECT_EQ(manager.tools()[1]->className(), QStringLiteral("VTLineTool"));
}

TEST_F(ToolManagerTest, ReloadKeepsTheToolObjectsAndAnnouncesTheChange)
{
    VTToolManager manager;
    VTTool *shape = manager.toolNamed(QStringLiteral("VTShapeTool"));
    QStringList order = list(QStringLiteral("Tool Ordering"));
    order.move(order.indexOf(QStringLiteral("VTShapeTool")), 0);
    order.move(order.indexOf(QStringLiteral("VTSelectionTool")), 1);
    setList(QStringLiteral("Tool Ordering"), order);
    int posts = 0;
    const NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ActiveToolPreferencesChanged"), &manager, [&](const Notification &) { ++posts; });
    manager.reloadTools(false);
    EXPECT_EQ(manager.tools().front(), shape);
    EXPECT_EQ(posts, 1);
    manager.reloadTools(true);
    EXPECT_EQ(manager.tools().front()->className(), QStringLiteral("VTSelectionTool"));
    EXPECT_EQ(manager.toolNamed(QStringLiteral("VTShapeTool")), shape);

    // A tool that was left out of the order comes back with a reset, switched on.
    QStringList without = list(QStringLiteral("Tool Ordering"));
    without.removeAll(QStringLiteral("VTMagnetTool"));
    setList(QStringLiteral("Tool Ordering"), without);
    VTToolManager fresh;
    ASSERT_FALSE(fresh.toolNamed(QStringLiteral("VTMagnetTool")));
    fresh.reloadTools(true);
    VTTool *magnet = fresh.toolNamed(QStringLiteral("VTMagnetTool"));
    ASSERT_TRUE(magnet);
    EXPECT_TRUE(fresh.isEnabled(magnet)) << "its class was never switched off";
    const std::vector<VTTool *> shown = fresh.toolsSplitAtDivider(false);
    EXPECT_NE(std::find(shown.begin(), shown.end(), magnet), shown.end()) << "so the palettes show it";
}

TEST_F(ToolManagerTest, NewOrderKeepsMissingClassesAtTheEnd)
{
    VTToolManager manager;
    VTTool *line = manager.toolNamed(QStringLiteral("VTLineTool"));
    VTTool *shape = manager.toolNamed(QStringLiteral("VTShapeTool"));
    manager.setAllTools({line, shape});
    const QStringList order = list(QStringLiteral("Tool Ordering"));
    ASSERT_EQ(order.size(), ToolCatalogue::defaultOrdering().size());
    EXPECT_EQ(order.mid(0, 2), (QStringList{QStringLiteral("VTLineTool"), QStringLiteral("VTShapeTool")}));
    EXPECT_TRUE(order.contains(QStringLiteral("VTSelectionTool")));
}

TEST_F(ToolManagerTest, DisablingEveryToolListsEachOnceAndSplitCountsTheDividerAmongTheToolsShown)
{
    VTToolManager manager;
    manager.setEnabledToolSet({});
    manager.setEnabledToolSet({});
    QStringList disabled = list(QStringLiteral("DisabledTools"));
    EXPECT_EQ(disabled.size(), qsizetype(manager.tools().size()));
    disabled.removeDuplicates();
    EXPECT_EQ(disabled.size(), qsizetype(manager.tools().size()));

    // [A, B (disabled), divider, C, D] in the medium display mode: [A], no tool from after the divider.
    VTTool *a = manager.toolNamed(QStringLiteral("VTSelectionTool"));
    VTTool *b = manager.toolNamed(QStringLiteral("VTShapeTool"));
    VTTool *divider = manager.toolNamed(QStringLiteral("VTDividerTool"));
    VTTool *c = manager.toolNamed(QStringLiteral("VTLineTool"));
    VTTool *d = manager.toolNamed(QStringLiteral("VTTextTool"));
    manager.setAllTools({a, b, divider, c, d});
    manager.setEnabledToolSet({a, divider, c, d});
    EXPECT_EQ(manager.toolsSplitAtDivider(true), (std::vector<VTTool *>{a}));
    EXPECT_EQ(manager.toolsSplitAtDivider(false), (std::vector<VTTool *>{a, c, d}));
}

// The window's tool state -----------------------------------------------------------------------

class ModeControllerTest : public ::testing::Test
{
protected:
    ModeControllerTest()
    {
        AppTestSupport::ensureApplication();
        VTToolManager::registerDefaults();
        manager = std::make_unique<VTToolManager>();
        VTModeController::Host host;
        host.documentReadOnly = [this] { return readOnly; };
        modes = std::make_unique<VTModeController>(*manager, host);
        modes->setGraphicView(&view);
    }

    VTTool *tool(const char *className) const { return manager->toolNamed(QString::fromLatin1(className)); }
    VTTool *selection() const { return tool("VTSelectionTool"); }

    Sandbox sandbox;
    bool readOnly = false;
    TavloView view;
    std::unique_ptr<VTToolManager> manager;
    std::unique_ptr<VTModeController> modes;
};

TEST_F(ModeControllerTest, StickyBehaviourDecidesWhetherAToolStaysAfterUse)
{
    struct Row
    {
        int behaviour;
        int choices;
        bool sticky;
    };
    // 0: always sticky; 1: once is one-shot, twice locks; 2: always one-shot.
    const Row rows[] = {{0, 1, true}, {0, 2, true}, {1, 1, false}, {1, 2, true}, {2, 1, false}, {2, 2, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "behaviour " << row.behaviour << ", chosen " << row.choices << " times");
        setSticky(row.behaviour);
        modes->switchToSelectionMode();
        for (int i = 0; i < row.choices; ++i)
            modes->switchToTool(tool("VTShapeTool"), false);
        EXPECT_EQ(modes->currentTool(), tool("VTShapeTool"));
        EXPECT_EQ(modes->isSticky(), row.sticky);
        modes->graphicViewPerformedMouseDown();
        EXPECT_EQ(modes->currentTool(), row.sticky ? tool("VTShapeTool") : selection());
    }
    setSticky(2);
    modes->switchToTool(tool("VTShapeTool"), true);
    EXPECT_TRUE(modes->isSticky()) << "the caller's override wins";
}

TEST_F(ModeControllerTest, HotKeysChooseToolsOnlyWithoutCommandKeys)
{
    setSticky(0);
    struct Row
    {
        int key;
        const char *text;
        Qt::KeyboardModifiers modifiers;
        const char *expected; // null: the key chooses nothing
    };
    const Row rows[] = {
        {Qt::Key_S, "s", {}, "VTShapeTool"},
        {Qt::Key_V, "V", Qt::ShiftModifier, nullptr},
        {Qt::Key_L, "l", Qt::AltModifier, nullptr},
        {Qt::Key_L, "l", Qt::ControlModifier, nullptr},
        {Qt::Key_L, "l", Qt::MetaModifier, nullptr},
        {Qt::Key_3, "3", {}, "VTConnectionTool"},
        {Qt::Key_8, "8", {}, "VTDiagramTool"}, // the divider before it does not count
        {Qt::Key_0, "0", {}, "VTStampTool"},
        {Qt::Key_Space, " ", {}, "VTHandTool"},
    };
    const auto run = [&](const Row *begin, const Row *end) {
        for (const Row *row = begin; row != end; ++row) {
            SCOPED_TRACE(row->text);
            modes->switchToSelectionMode();
            QKeyEvent press(QEvent::KeyPress, row->key, row->modifiers, QString::fromLatin1(row->text));
            const bool used = modes->handleKeyDown(press);
            EXPECT_EQ(used, row->expected != nullptr);
            EXPECT_EQ(modes->currentTool(), row->expected ? tool(row->expected) : selection());
        }
    };
    run(std::begin(rows), std::end(rows));

    // A tool switched off is chosen neither by its key nor by a digit: the digits count the
    // tools shown.
    std::unordered_set<const VTTool *> enabled = manager->enabledToolSet();
    enabled.erase(tool("VTShapeTool"));
    manager->setEnabledToolSet(enabled);
    const Row off[] = {
        {Qt::Key_S, "s", {}, nullptr},
        {Qt::Key_2, "2", {}, "VTConnectionTool"},
    };
    run(std::begin(off), std::end(off));
}

TEST_F(ModeControllerTest, HoldingAHotKeySpringLoadsTheToolUntilRelease)
{
    setSticky(0);
    modes->switchToTool(tool("VTLineTool"), false);
    sendKey(&view, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    sendKey(&view, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), {}, true);
    EXPECT_EQ(modes->currentTool(), tool("VTHandTool"));
    EXPECT_TRUE(modes->currentTool()->isTemporary());
    sendKey(&view, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(modes->currentTool(), tool("VTLineTool"));
    EXPECT_TRUE(modes->isSticky());
    EXPECT_FALSE(tool("VTHandTool")->isTemporary());

    // A quick tap chooses the tool with the preference's stickiness.
    setSticky(1);
    tap(&view, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(modes->currentTool(), tool("VTHandTool"));
    EXPECT_FALSE(modes->isSticky());
}

TEST_F(ModeControllerTest, ReadOnlyDocumentsOfferOnlyTheViewToolsWithTheActionToolFirst)
{
    readOnly = true;
    modes->switchToSelectionMode();
    EXPECT_EQ(modes->currentTool(), tool("VTBrowseTool"));
    std::vector<QString> names;
    for (VTTool *offered : modes->tools())
        names.push_back(offered->className());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("VTBrowseTool"), QStringLiteral("VTZoomTool"),
                                           QStringLiteral("VTHandTool")}));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, {}, QStringLiteral("s"));
    EXPECT_FALSE(modes->handleKeyDown(press)) << "a refused hot key goes on to the canvas";
    EXPECT_EQ(modes->currentTool(), tool("VTBrowseTool"));
    modes->switchToTool(tool("VTZoomTool"), false);
    EXPECT_EQ(modes->currentTool(), tool("VTZoomTool"));
}

TEST_F(ModeControllerTest, PresentationModeAllowsOnlyTheViewTools)
{
    setSticky(1);
    view.setPresentationMode(true);
    modes->switchToActionMode();
    modes->switchToTool(tool("VTShapeTool"), false);
    EXPECT_EQ(modes->currentTool(), tool("VTBrowseTool"));
    modes->switchToTool(tool("VTZoomTool"), false);
    EXPECT_EQ(modes->currentTool(), tool("VTZoomTool"));
    modes->graphicViewPerformedMouseDown();
    EXPECT_EQ(modes->currentTool(), tool("VTBrowseTool")) << "a one-shot tool returns to the action tool";
    view.setPresentationMode(false);
}

// Drawing on a canvas ---------------------------------------------------------------------------

class CanvasToolsTest : public CanvasWindowFixture
{
protected:
    CanvasToolsTest() { setSticky(1); }

    GraphicList graphics() const { return model()->layerToAddGraphics()->graphics(); }

    /// Another application's window takes the focus, and comes back.
    static void leaveApplication()
    {
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }

    /// A click where the pointer has just moved to, as a person makes one.
    void penClick(const QPointF &at)
    {
        hover(at);
        click(at);
    }

    /// The tool palette floating on the canvas, shown by its command.
    ToolPaletteHostingView *showCanvasTools()
    {
        auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
        if (!scroll)
            return nullptr;
        controller->window()->findChild<QAction *>(WindowCommandIds::ToggleCanvasTools)->trigger();
        settle();
        return qobject_cast<ToolPaletteHostingView *>(scroll->toolView());
    }

    /// A shape drawn with the shape tool from `from` to `to`.
    std::shared_ptr<ShapedGraphic> drawShape(const QPointF &from, const QPointF &to)
    {
        modes->switchToTool(tool("VTShapeTool"), false);
        drag(from, to);
        return std::dynamic_pointer_cast<ShapedGraphic>(graphics().front());
    }
};

TEST_F(CanvasToolsTest, AShapeDragMakesOneUndoableCreateAndTheWindowReturnsToSelection)
{
    ASSERT_TRUE(modes);
    tap(view, Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(modes->currentTool(), tool("VTShapeTool"));
    drag(QPointF(100, 100), QPointF(220, 180));
    ASSERT_EQ(graphics().size(), 1u);
    const auto shape = std::dynamic_pointer_cast<ShapedGraphic>(graphics().front());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->bounds(), QRectF(100, 100, 120, 80));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Create"));
    EXPECT_EQ(modes->currentTool(), tool("VTSelectionTool")) << "a one-shot tool gives way after its use";
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList{shape}) << "the new shape is selected";
    undo()->undo();
    EXPECT_TRUE(graphics().empty());
    EXPECT_FALSE(undo()->canUndo()) << "copying the prototype left no undo of its own";
}

TEST_F(CanvasToolsTest, ShiftMakesASquareAndAClickPlacesThePrototypeSize)
{
    modes->switchToTool(tool("VTShapeTool"), true);
    drag(QPointF(50, 50), QPointF(150, 90), Qt::ShiftModifier);
    ASSERT_EQ(graphics().size(), 1u);
    EXPECT_EQ(graphics().front()->bounds(), QRectF(50, 50, 100, 100));
    click(QPointF(400, 300));
    ASSERT_EQ(graphics().size(), 2u);
    const QSizeF prototypeSize = model()->prototypeManager().shapePrototype()->bounds().size();
    EXPECT_EQ(graphics().front()->bounds(), QRectF(QPointF(400, 300), prototypeSize));
}

TEST_F(CanvasToolsTest, APressOnASelectedShapeMovesItInsteadOfCreating)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(200, 200));
    modes->switchToTool(tool("VTShapeTool"), true);
    view->selection()->clearAndSelectGraphic(shape);
    mouse(QEvent::MouseButtonPress, QPointF(150, 150));
    EXPECT_EQ(graphics().size(), 1u);
    mouse(QEvent::MouseButtonRelease, QPointF(150, 150));
    EXPECT_EQ(graphics().size(), 1u) << "the shape tool selects and moves without a tool change";
}

TEST_F(CanvasToolsTest, TheZoomToolShowsItsCursorsHighlightsTheAreaToFillAndScrollsWhileDragging)
{
    auto *zoom = static_cast<VTZoomTool *>(tool("VTZoomTool"));
    modes->switchToTool(zoom, true);
    const auto image = [](const QCursor &cursor) { return cursor.pixmap().toImage(); };
    const QImage in = image(zoom->cursor(*view, {}, {}));
    const QImage out = image(zoom->cursor(*view, {}, Qt::AltModifier));
    ASSERT_NE(in, out);
    hover(QPointF(300, 300));
    EXPECT_EQ(image(view->cursor()), in);
    sendKey(view, QEvent::KeyPress, Qt::Key_Alt, QString(), Qt::AltModifier);
    EXPECT_EQ(image(view->cursor()), out) << "Alt shows the zoom-out cursor at once";
    sendKey(view, QEvent::KeyRelease, Qt::Key_Alt, QString());
    EXPECT_EQ(image(view->cursor()), in);

    // A click doubles the zoom; the highlight shows what the dragged band will fill the window with.
    click(QPointF(300, 300));
    EXPECT_DOUBLE_EQ(view->zoom(), 2.0);
    VFPreference::preferenceForKey(QStringLiteral("VTZoomToolHighlightBoxEnabled"))->setBoolValue(true);
    const auto putBack = qScopeGuard(
        [] { VFPreference::preferenceForKey(QStringLiteral("VTZoomToolHighlightBoxEnabled"))->setBoolValue(false); });
    const QRectF visible = view->visibleDocumentRect();
    const QPointF start = visible.topLeft() + QPointF(50, 50);
    mouse(QEvent::MouseButtonPress, start);
    mouse(QEvent::MouseMove, start + QPointF(40, 20));
    const QRectF band(start, QSizeF(40, 20));
    EXPECT_EQ(view->rubberbandRect(), band);
    const double fitted = VTZoomTool::fittedZoom(band, visible.size(), 2.0);
    const QSizeF filled(visible.width() * 2.0 / fitted, visible.height() * 2.0 / fitted);
    EXPECT_EQ(view->highlightRect(), QRectF(band.center() - QPointF(filled.width() / 2, filled.height() / 2), filled))
        << "the window's size at the new zoom, centred on the band";
    EXPECT_GE(view->highlightRect().width(), band.width());

    // Past the window's edge the canvas scrolls along.
    const QPointF beyond(visible.center().x(), visible.bottom() + 40);
    ASSERT_TRUE(qobject_cast<GraphicView *>(view)->drawingBounds().contains(beyond)) << "the canvas goes on there";
    mouse(QEvent::MouseMove, beyond);
    EXPECT_TRUE(view->visibleDocumentRect().contains(beyond)) << "the canvas scrolled to the pointer";
    mouse(QEvent::MouseButtonPress, beyond, {}, Qt::MiddleButton); // a second button abandons the band
    EXPECT_TRUE(view->rubberbandRect().isEmpty());
    EXPECT_DOUBLE_EQ(view->zoom(), 2.0);
    modes->switchToSelectionMode();
}

TEST_F(CanvasToolsTest, TheHandHidesTheHUDAndTheMiddleButtonScrollsWithItWhateverTheTool)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(200, 200));
    modes->switchToSelectionMode();
    view->selection()->clearAndSelectGraphic(shape);
    SelectionHudPresenter *hud = controller->window()->graphicViewController()->selectionHud();
    hud->showSelectionHud();
    ASSERT_TRUE(hud->isShown());
    modes->switchToTool(tool("VTHandTool"), false);
    EXPECT_FALSE(hud->isShown()) << "the hand keeps the HUD out of the way";
    modes->switchToSelectionMode();
    EXPECT_TRUE(hud->isShown()) << "and brings it back when it goes";

    view->setZoom(4.0);
    settle();
    auto *area = VTHandTool::scrollAreaOf(*view);
    ASSERT_TRUE(area);
    area->horizontalScrollBar()->setValue(400);
    area->verticalScrollBar()->setValue(400);
    const QPoint before(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    const QPointF grab = view->visibleDocumentRect().center();
    const QPointF local = view->documentToView(grab);
    const auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::MiddleButton,
                          buttons, {});
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, local, Qt::MiddleButton);
    send(QEvent::MouseMove, local + QPointF(-30, -20), Qt::MiddleButton);
    EXPECT_EQ(modes->currentTool(), tool("VTSelectionTool")) << "the current tool stays";
    const QPoint moved(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    EXPECT_NE(moved, before) << "the middle button drags the canvas";
    send(QEvent::MouseButtonRelease, local + QPointF(-30, -20), Qt::NoButton);
    EXPECT_FALSE(modes->isTracking());
    EXPECT_EQ(shape->bounds(), QRectF(100, 100, 100, 100)) << "nothing on the canvas moved";
}

TEST_F(CanvasToolsTest, ADrawingToolsClickOnAnotherGraphicSelectsItAndADragFromItDraws)
{
    const auto a = drawShape(QPointF(100, 100), QPointF(200, 200));
    const auto b = drawShape(QPointF(300, 100), QPointF(400, 200));
    undo()->removeAllActions();
    modes->switchToTool(tool("VTShapeTool"), true);
    view->selection()->clearSelection();

    click(QPointF(150, 150));
    EXPECT_EQ(graphics().size(), 2u) << "a click on a graphic makes nothing";
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList{a}) << "it selects the graphic clicked";
    EXPECT_FALSE(undo()->canUndo());
    click(QPointF(350, 150), Qt::ShiftModifier);
    EXPECT_EQ(view->selection()->count(), 2) << "Shift adds the graphic clicked";
    EXPECT_EQ(modes->currentTool(), tool("VTShapeTool"));

    // A drag that starts on a graphic not selected draws from the press.
    view->selection()->clearSelection();
    drag(QPointF(120, 120), QPointF(170, 160));
    ASSERT_EQ(graphics().size(), 3u);
    EXPECT_EQ(graphics().front()->bounds(), QRectF(120, 120, 50, 40));
    EXPECT_EQ(a->bounds(), QRectF(100, 100, 100, 100)) << "the graphic under the press stays";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Create"));
    modes->switchToSelectionMode();
}

TEST_F(CanvasToolsTest, TheArtboardToolSelectsResizesByHandleAndMovesByBorder)
{
    VTLayer *content = model()->layerToAddGraphics();
    VTLayer *boards = nullptr;
    VFWithoutUndo(undo(), [&] {
        boards = model()->addLayerAtIndex(int(model()->layers().size()));
        boards->setIsArtboardLayer(true);
        model()->setActiveLayer(content);
    });
    ASSERT_TRUE(boards);
    modes->switchToTool(tool("VTArtboardTool"), true);
    drag(QPointF(100, 100), QPointF(300, 250));
    ASSERT_EQ(boards->graphics().size(), 1u) << "a drag in empty space draws an artboard on the artboard layer";
    const GraphicPtr artboard = boards->graphics().front();
    EXPECT_EQ(artboard->bounds(), QRectF(100, 100, 200, 150));
    EXPECT_EQ(model()->activeLayer(), content) << "the active layer stays";

    view->selection()->clearSelection();
    hover(QPointF(100, 130));
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor) << "an artboard not selected shows the crosshair";
    drag(QPointF(100, 130), QPointF(130, 150));
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList{artboard});
    EXPECT_EQ(artboard->bounds(), QRectF(130, 120, 200, 150)) << "a drag on the border moves it";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Move"));
    EXPECT_EQ(boards->graphics().size(), 1u);

    hover(QPointF(130, 150));
    EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor) << "the border of the selected artboard";
    hover(QPointF(330, 270));
    EXPECT_EQ(view->cursor().shape(), Qt::SizeFDiagCursor) << "its south-east handle";
    drag(QPointF(330, 270), QPointF(360, 300));
    const QRectF resized = artboard->bounds();
    EXPECT_EQ(resized.topLeft(), QPointF(130, 120)) << "a drag on a handle resizes it";
    EXPECT_NEAR(resized.width(), 230, 0.5);
    EXPECT_NEAR(resized.height(), 180, 0.5);
    EXPECT_EQ(boards->graphics().size(), 1u);

    // Away from artboards, a drag draws another artboard.
    view->selection()->clearSelection();
    drag(QPointF(500, 500), QPointF(560, 540));
    EXPECT_EQ(boards->graphics().size(), 2u);
    modes->switchToSelectionMode();
}

TEST_F(CanvasToolsTest, EscapeDuringADragPutsTheGraphicsBackAndEndsTheGesture)
{
    const auto a = drawShape(QPointF(100, 100), QPointF(200, 200));
    const auto b = drawShape(QPointF(300, 100), QPointF(400, 200));
    view->selection()->clearAndSelectGraphics({a, b});
    auto *canvas = qobject_cast<GraphicView *>(view);
    ASSERT_TRUE(canvas);
    struct Row
    {
        const char *name;
        std::function<void()> cancel;
    };
    const Row rows[] = {
        {"Escape", [&] { tap(view, Qt::Key_Escape, QStringLiteral("\x1b")); }},
        {"a second button", [&] { mouse(QEvent::MouseButtonPress, QPointF(240, 200), {}, Qt::MiddleButton); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        mouse(QEvent::MouseButtonPress, QPointF(150, 150));
        mouse(QEvent::MouseMove, QPointF(190, 170));
        mouse(QEvent::MouseMove, QPointF(230, 190));
        ASSERT_NE(a->bounds().topLeft(), QPointF(100, 100)) << "the graphics follow the pointer";
        row.cancel();
        EXPECT_EQ(a->bounds(), QRectF(100, 100, 100, 100)) << "every dragged graphic is back at once";
        EXPECT_EQ(b->bounds(), QRectF(300, 100, 100, 100));
        EXPECT_FALSE(canvas->isTracking());
        EXPECT_FALSE(modes->isTracking());
        EXPECT_TRUE(canvas->mouseTipText().isEmpty()) << "the position tip goes with the gesture";
        EXPECT_TRUE(undo()->isUndoRegistrationEnabled());
        // The rest of the press moves nothing.
        mouse(QEvent::MouseMove, QPointF(260, 220));
        mouse(QEvent::MouseButtonRelease, QPointF(260, 220));
        EXPECT_EQ(a->bounds(), QRectF(100, 100, 100, 100));
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Create")) << "an abandoned drag leaves nothing to undo";
    }
    // The next drag moves and is undone as usual.
    drag(QPointF(150, 150), QPointF(170, 160));
    EXPECT_EQ(a->bounds().topLeft(), QPointF(120, 110));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Move"));
    undo()->undo();
    EXPECT_EQ(a->bounds(), QRectF(100, 100, 100, 100));
}

TEST_F(CanvasToolsTest, TheShapeToolSnapsToTheGridAndLeavesGuidesToBeDragged)
{
    auto grid = GridInfo::make();
    grid->setMajorGridSpacing(40);
    grid->setMinorGridSteps(4); // every 10 points
    grid->setSnapsToGrid(true);
    const auto guide = VTManualGuide::make(false, 300);
    VFWithoutUndo(undo(), [&] {
        model()->setGridInfo(grid);
        model()->addGuide(guide);
        model()->portfolio()->setShowGuides(true);
        model()->portfolio()->setLockGuides(false);
    });
    modes->switchToTool(tool("VTShapeTool"), true);
    drag(QPointF(103, 98), QPointF(158, 141));
    ASSERT_EQ(graphics().size(), 1u);
    EXPECT_EQ(graphics().front()->bounds(), QRectF(100, 100, 60, 40)) << "both corners land on the grid";
    click(QPointF(204, 202));
    ASSERT_EQ(graphics().size(), 2u);
    EXPECT_EQ(graphics().front()->bounds().topLeft(), QPointF(200, 200)) << "a click places on the grid too";

    // A press on a guide drags the guide and makes nothing.
    view->selection()->clearSelection();
    drag(QPointF(600, 300), QPointF(600, 350));
    EXPECT_EQ(graphics().size(), 2u);
    EXPECT_NE(guide->position(), 300.0) << "the guide moved with the pointer";
    modes->switchToSelectionMode();
}

// Shown guides catch the corners of a shape and the ends of a line within four points; hidden
// guides catch nothing.
TEST_F(CanvasToolsTest, NewGraphicsLandOnTheGuidesNearThem)
{
    VFWithoutUndo(undo(), [&] {
        model()->addGuide(VTManualGuide::make(true, 203));
        model()->addGuide(VTManualGuide::make(false, 296));
        model()->portfolio()->setShowGuides(true);
    });
    drawShape(QPointF(99, 100), QPointF(200, 300));
    EXPECT_EQ(graphics().front()->bounds(), QRectF(99, 100, 104, 196));

    modes->switchToTool(tool("VTLineTool"), true);
    drag(QPointF(206, 400), QPointF(300, 293));
    auto line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->points(), (std::vector<QPointF> {{203, 400}, {300, 296}}));

    VFWithoutUndo(undo(), [&] { model()->portfolio()->setShowGuides(false); });
    drawShape(QPointF(99, 500), QPointF(200, 600));
    EXPECT_EQ(graphics().front()->bounds(), QRectF(99, 500, 101, 100));
    modes->switchToSelectionMode();
}

// The drag that shapes a new graphic changes it at every step; observers hear of it once, when
// the creation ends, with the graphic named.
TEST_F(CanvasToolsTest, ANewShapesDragStepsGoOutAsOneChangeNotice)
{
    VTPortfolio *portfolio = model()->portfolio();
    int single = 0;
    std::vector<GraphicList> gathered;
    const NotificationToken token = portfolio->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio, [&](const Notification &n) {
            if (n.userInfo.contains(QString::fromLatin1(ModelNotifications::GraphicsKey)))
                gathered.push_back(n.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey)).value<GraphicList>());
            else
                ++single;
        });
    modes->switchToTool(tool("VTShapeTool"), false);
    mouse(QEvent::MouseButtonPress, QPointF(100, 100));
    for (int step = 1; step <= 5; ++step)
        mouse(QEvent::MouseMove, QPointF(100 + 20 * step, 100 + 10 * step));
    EXPECT_EQ(single, 0) << "no notice for each drag step";
    EXPECT_TRUE(gathered.empty()) << "nothing goes out before the release";
    mouse(QEvent::MouseButtonRelease, QPointF(200, 150));
    ASSERT_EQ(graphics().size(), 1u);
    const GraphicPtr made = graphics().front();
    EXPECT_EQ(made->bounds(), QRectF(100, 100, 100, 50));
    ASSERT_EQ(gathered.size(), 1u);
    EXPECT_EQ(gathered.front(), GraphicList {made});
    EXPECT_EQ(single, 0);
}

// The frame of a multiple selection holds the graphics that move and turn with it: a locked
// graphic selected with them stays out of it.
TEST_F(CanvasToolsTest, TheMultipleSelectionsFrameLeavesLockedGraphicsOut)
{
    const auto free = drawShape(QPointF(100, 100), QPointF(200, 200));
    const auto locked = drawShape(QPointF(400, 400), QPointF(450, 450));
    VFWithoutUndo(undo(), [&] { locked->setIsLocked(true); });
    modes->switchToSelectionMode();
    view->selection()->clearAndSelectGraphics({free, locked});
    EXPECT_EQ(view->virtualGroupFrame().rect, free->bounds());
    EXPECT_EQ(view->virtualGroupBounds(), free->bounds());
}

TEST_F(CanvasToolsTest, TheCursorShowsWhatAPressWouldDo)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(200, 200));
    modes->switchToSelectionMode();
    view->selection()->clearAndSelectGraphic(shape);
    hover(QPointF(200, 150)); // the east handle
    EXPECT_EQ(view->cursor().shape(), Qt::SizeHorCursor);
    hover(QPointF(200, 200)); // the south-east handle
    EXPECT_EQ(view->cursor().shape(), Qt::SizeFDiagCursor);
    hover(QPointF(400, 400));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    modes->switchToTool(tool("VTShapeTool"), true);
    hover(QPointF(400, 400));
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor) << "a creation tool shows where it would create";

    // A creation tool over a selected graphic: the press resizes from a knob, draws elsewhere
    // on it, and always draws with Shift or Ctrl held; the cursor follows the keys at once.
    view->selection()->clearAndSelectGraphic(shape);
    hover(QPointF(200, 150));
    EXPECT_EQ(view->cursor().shape(), Qt::SizeHorCursor) << "the knob's resize cursor, as the press will resize";
    hover(QPointF(150, 150));
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    hover(QPointF(200, 150));
    QCursor::setPos(view->mapToGlobal(view->documentToView(QPointF(200, 150)).toPoint()));
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control}) {
        SCOPED_TRACE(int(key));
        const Qt::KeyboardModifier held = key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::ControlModifier;
        QKeyEvent down(QEvent::KeyPress, key, held);
        QApplication::sendEvent(view, &down);
        EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor) << "held, the press draws a new shape";
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(view, &up);
        EXPECT_EQ(view->cursor().shape(), Qt::SizeHorCursor);
    }
    mouse(QEvent::MouseButtonPress, QPointF(200, 150));
    mouse(QEvent::MouseMove, QPointF(230, 150));
    mouse(QEvent::MouseButtonRelease, QPointF(230, 150));
    EXPECT_EQ(shape->bounds(), QRectF(100, 100, 130, 100)) << "the press resized, as the cursor said";
    EXPECT_EQ(graphics().size(), 1u);
}

TEST_F(CanvasToolsTest, TheConnectionToolGluesBothEndsToTheShapesItStartsAndEndsOn)
{
    const auto left = drawShape(QPointF(50, 50), QPointF(150, 150));
    const auto right = drawShape(QPointF(350, 50), QPointF(450, 150));
    modes->switchToTool(tool("VTConnectionTool"), false);
    hover(QPointF(100, 100));
    EXPECT_EQ(modes->targetGraphic(), left.get()) << "the shape a line would glue to is highlighted";
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(modes->targetGraphic(), nullptr) << "leaving the application, no target stays lit";
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    hover(QPointF(100, 100));
    drag(QPointF(100, 100), QPointF(400, 100));
    const auto line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tail().target(), left);
    EXPECT_EQ(line->head().target(), right);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Create"));
    undo()->undo();
    EXPECT_EQ(graphics().size(), 2u);
}

TEST_F(CanvasToolsTest, TheConnectionToolGluesToTheGroupMemberUnderThePointerUnlessTheGroupTakesLinesWhole)
{
    const auto member = drawShape(QPointF(50, 50), QPointF(150, 150));
    const auto partner = drawShape(QPointF(50, 200), QPointF(150, 300));
    const auto right = drawShape(QPointF(350, 50), QPointF(450, 150));
    const auto group = model()->groupGraphics({member, partner}, *view->selection());
    ASSERT_TRUE(group);
    view->selection()->clearSelection();
    modes->switchToTool(tool("VTConnectionTool"), false);
    hover(QPointF(100, 100));
    EXPECT_EQ(modes->targetGraphic(), member.get());
    drag(QPointF(100, 100), QPointF(400, 100));
    auto line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tail().target(), member);
    EXPECT_EQ(line->head().target(), right);
    VFWithoutUndo(undo(), [&] { group->moveBy(QPointF(0, 60)); });
    EXPECT_GT(line->tailPoint().y(), 130) << "the glued end follows the member as the group moves";
    TestPictures::save(controller->window()->grab(), QStringLiteral("ToolsTest-line-on-group-member.png"));
    VFWithoutUndo(undo(), [&] { group->moveBy(QPointF(0, -60)); });

    // Dragging the head's handle off the right shape and onto the group's other member.
    modes->switchToSelectionMode();
    view->selection()->clearAndSelectGraphic(line);
    drag(line->headPoint(), QPointF(100, 260));
    EXPECT_EQ(line->head().target(), partner);
    EXPECT_EQ(line->tail().target(), member);
    undo()->undo();
    EXPECT_EQ(line->head().target(), right);

    VFWithoutUndo(undo(), [&] { group->setOnlyConnectToTheGroup(true); });
    view->selection()->clearSelection();
    modes->switchToTool(tool("VTConnectionTool"), false);
    drag(QPointF(100, 250), QPointF(400, 120));
    line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tail().target(), group);
}

TEST_F(CanvasToolsTest, TheLineToolDrawsByDragOrThroughClickedPoints)
{
    drawShape(QPointF(50, 50), QPointF(150, 150));
    modes->switchToTool(tool("VTLineTool"), true);
    drag(QPointF(100, 100), QPointF(300, 100));
    auto line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->tail().isConnected()) << "standalone lines glue to nothing";
    EXPECT_EQ(line->points().back(), QPointF(300, 100));

    // Click, click, double-click: a line through the three points, one "Create".
    click(QPointF(200, 300));
    EXPECT_EQ(graphics().size(), 2u) << "the first click only starts the line";
    click(QPointF(300, 300));
    mouse(QEvent::MouseButtonDblClick, QPointF(300, 400));
    mouse(QEvent::MouseButtonRelease, QPointF(300, 400));
    ASSERT_EQ(graphics().size(), 3u);
    line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->points(), (std::vector<QPointF>{{200, 300}, {300, 300}, {300, 400}}));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Create"));

    // Escape abandons a line being clicked out.
    click(QPointF(400, 300));
    click(QPointF(450, 300));
    tap(view, Qt::Key_Escape, QString());
    EXPECT_FALSE(tool("VTLineTool")->isConstructing());
    EXPECT_EQ(graphics().size(), 3u);
}

TEST_F(CanvasToolsTest, WithDoubleClickEndsLineOffAClickEndsTheLineAndAltClickAddsAPoint)
{
    VFPreference *ends = VFPreference::preferenceForKey(VTModePreferences::DoubleClickEndsLineKey);
    ends->setBoolValue(false);
    modes->switchToTool(tool("VTLineTool"), true);
    click(QPointF(200, 300));
    click(QPointF(300, 300), Qt::AltModifier);
    EXPECT_TRUE(graphics().empty()) << "Alt-click adds a point";
    click(QPointF(300, 400));
    ASSERT_EQ(graphics().size(), 1u) << "a plain click ends the line there";
    auto line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->points(), (std::vector<QPointF>{{200, 300}, {300, 300}, {300, 400}}));
    ends->restoreDefaultValue();
}

TEST_F(CanvasToolsTest, ADoubleClickOnALineAddsALabelOrAPointAsTheToolsPageSays)
{
    VFPreference *labels = VFPreference::preferenceForKey(VTModePreferences::DoubleClickCreatesLabelKey);
    struct Row
    {
        const char *name;
        bool createsLabel;
        size_t labels;
        size_t points;
        double x; // apart, so that the double-clicks do not count as one run of clicks
    };
    const Row rows[] = {{"label", true, 1, 2, 150}, {"point", false, 0, 3, 250}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        labels->setBoolValue(row.createsLabel);
        modes->switchToTool(tool("VTLineTool"), false);
        drag(QPointF(100, 100), QPointF(300, 100));
        auto line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
        ASSERT_TRUE(line);
        modes->switchToSelectionMode();
        const QPointF at(row.x, 101);
        click(at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
        EXPECT_EQ(line->labels().size(), row.labels);
        ASSERT_EQ(line->points().size(), row.points);
        if (row.createsLabel) {
            EXPECT_TRUE(modes->activeTextEditor()) << "the new label is open for typing";
            tap(view, Qt::Key_Escape, QString());
        } else {
            EXPECT_NEAR(line->points()[1].x(), row.x, 1.0) << "where it was clicked";
            EXPECT_NEAR(line->points()[1].y(), 100, 0.01) << "on the line";
            EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Add Point"));
        }
        VFWithoutUndo(undo(), [&] { model()->removeGraphic(line); });
    }
    labels->restoreDefaultValue();
}

TEST_F(CanvasToolsTest, TheTextToolCreatesATextShapeAndTypingGoesIntoIt)
{
    tap(view, Qt::Key_T, QStringLiteral("t"));
    click(QPointF(200, 200));
    ASSERT_EQ(graphics().size(), 1u);
    auto *solid = dynamic_cast<SolidGraphic *>(graphics().front().get());
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->textFlow(), VTTextFlow::ResizeToFit);
    ASSERT_TRUE(modes->activeTextEditor()) << "the caret is in the new text at once";
    for (const QString &letter : {QStringLiteral("H"), QStringLiteral("i")})
        tap(view, letter.at(0).toUpper().unicode(), letter);
    EXPECT_EQ(solid->textContents().text(), QStringLiteral("Hi"));
    tap(view, Qt::Key_Escape, QString());
    EXPECT_FALSE(modes->activeTextEditor());
    EXPECT_EQ(solid->textContents().text(), QStringLiteral("Hi"));
    // Typing is one undo step; creating is another.
    EXPECT_TRUE(undo()->undo());
    EXPECT_EQ(solid->textContents().text(), QString());
    EXPECT_TRUE(undo()->undo());
    EXPECT_TRUE(graphics().empty());
}

TEST_F(CanvasToolsTest, TheCanvasScrollsToKeepTheCaretInSightWhileTyping)
{
    view->setZoom(4.0);
    settle();
    const QRectF visible = view->visibleDocumentRect();
    ASSERT_LT(visible.right() + 100, qobject_cast<GraphicView *>(view)->drawingBounds().right()) << "room to scroll";
    modes->switchToTool(tool("VTTextTool"), false);
    click(QPointF(visible.right() - 30, visible.center().y()));
    ASSERT_TRUE(modes->activeTextEditor());
    for (int i = 0; i < 30; ++i)
        tap(view, Qt::Key_W, QStringLiteral("W"));
    const Graphic *typed = modes->textEditing()->editingGraphic();
    ASSERT_TRUE(typed);
    ASSERT_GT(typed->bounds().right(), visible.right()) << "the text ran past the window's edge";
    EXPECT_GT(view->visibleDocumentRect().right(), visible.right()) << "the canvas followed the caret";
    const auto *solid = dynamic_cast<const SolidGraphic *>(typed);
    ASSERT_TRUE(solid);
    const QRectF caret = solid->textArea()->editorTransform().mapRect(modes->textEditing()->editor()->caretRect());
    EXPECT_TRUE(view->visibleDocumentRect().contains(caret.center())) << "the caret is in sight";
    tap(view, Qt::Key_Escape, QString());
}

TEST_F(CanvasToolsTest, TypingWaitsForTheReleaseOfTheTextToolsHeldHotKey)
{
    sendKey(view, QEvent::KeyPress, Qt::Key_T, QStringLiteral("t"));
    sendKey(view, QEvent::KeyPress, Qt::Key_T, QStringLiteral("t"), {}, true);
    click(QPointF(200, 200));
    ASSERT_EQ(graphics().size(), 1u);
    auto *solid = dynamic_cast<SolidGraphic *>(graphics().front().get());
    ASSERT_TRUE(solid);
    ASSERT_TRUE(modes->activeTextEditor());
    // The held key goes on repeating, and another key is struck before it goes up.
    sendKey(view, QEvent::KeyPress, Qt::Key_T, QStringLiteral("t"), {}, true);
    sendKey(view, QEvent::KeyPress, Qt::Key_T, QStringLiteral("t"), {}, true);
    tap(view, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(solid->textContents().text(), QString()) << "nothing types while the hot key is held";
    sendKey(view, QEvent::KeyRelease, Qt::Key_T, QStringLiteral("t"));
    ASSERT_TRUE(modes->activeTextEditor()) << "the release leaves the new text in editing";
    tap(view, Qt::Key_O, QStringLiteral("o"));
    tap(view, Qt::Key_K, QStringLiteral("k"));
    EXPECT_EQ(solid->textContents().text(), QStringLiteral("ok"));
}

TEST_F(CanvasToolsTest, TheTextToolTypesIntoAShapeClicked)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(300, 200));
    modes->switchToTool(tool("VTTextTool"), true);
    click(QPointF(200, 150));
    EXPECT_EQ(graphics().size(), 1u) << "no new graphic for a click on a shape";
    EXPECT_TRUE(controller->window()->graphicViewController()->selectionHud()->isShown());
    ASSERT_TRUE(modes->activeTextEditor());
    EXPECT_EQ(modes->textEditing()->editingGraphic(), shape.get());
    tap(view, Qt::Key_A, QStringLiteral("a"));
    tap(view, Qt::Key_Return, QStringLiteral("\r"));
    tap(view, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("a\nb")) << "Return inserts a newline by default";
    tap(view, Qt::Key_Enter, QStringLiteral("\x03"));
    EXPECT_FALSE(modes->activeTextEditor()) << "Enter ends editing by default";
}

TEST_F(CanvasToolsTest, ADoubleClickWithTheSelectionToolTypesIntoTheShape)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(300, 200));
    const auto locked = drawShape(QPointF(400, 100), QPointF(500, 200));
    const auto other = drawShape(QPointF(600, 100), QPointF(700, 200));
    VFWithoutUndo(undo(), [&] { locked->setIsLocked(true); });
    ASSERT_EQ(modes->currentTool(), tool("VTSelectionTool"));
    const auto doubleClick = [&](const QPointF &at) {
        click(at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    };
    doubleClick(QPointF(200, 150));
    ASSERT_TRUE(modes->activeTextEditor()) << "the double click starts typing";
    EXPECT_EQ(modes->textEditing()->editingGraphic(), shape.get());
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList{shape});
    EXPECT_TRUE(controller->window()->graphicViewController()->selectionHud()->isShown());
    tap(view, Qt::Key_O, QStringLiteral("o"));
    tap(view, Qt::Key_K, QStringLiteral("k"));
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("ok"));
    view->selection()->clearAndSelectGraphics({shape, other});
    EXPECT_FALSE(modes->activeTextEditor()) << "a selection of more than the typed-in shape ends the typing";
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("ok"));

    doubleClick(QPointF(450, 150));
    EXPECT_FALSE(modes->activeTextEditor()) << "a locked shape takes no typing";
}

TEST_F(CanvasToolsTest, ThePenPullsSymmetricHandlesAndEndsOnADoubleClick)
{
    modes->switchToTool(tool("VTPenTool"), false);
    hover(QPointF(100, 100));
    drag(QPointF(100, 100), QPointF(140, 100));
    EXPECT_EQ(modes->currentTool(), tool("VTPenTool")) << "the pen keeps going between clicks";
    ASSERT_EQ(graphics().size(), 1u) << "the shape grows on the canvas while it is drawn";
    hover(QPointF(200, 200));
    penClick(QPointF(200, 200));
    mouse(QEvent::MouseButtonDblClick, QPointF(200, 200));
    mouse(QEvent::MouseButtonRelease, QPointF(200, 200));

    ASSERT_EQ(graphics().size(), 1u);
    const auto pen = std::dynamic_pointer_cast<ShapedGraphic>(graphics().front());
    ASSERT_TRUE(pen && pen->isBezierShaped());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Create"));
    const VTSubpathPoints outline = VTSubpathPoints::fromPath(pen->bezierPath());
    ASSERT_EQ(outline.count(), 2) << "the double click adds no third anchor";
    const auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 0.01; };
    EXPECT_TRUE(near(outline.pointAtIndex(0).anchor, QPointF(100, 100)));
    EXPECT_TRUE(near(outline.pointAtIndex(0).controlOut, QPointF(140, 100)));
    EXPECT_TRUE(near(outline.pointAtIndex(0).controlIn, QPointF(60, 100))) << "the handles mirror each other";
    EXPECT_TRUE(near(outline.pointAtIndex(1).anchor, QPointF(200, 200)));
    EXPECT_FALSE(modes->currentTool() == tool("VTPenTool") && modes->currentTool()->isConstructing());
    undo()->undo();
    EXPECT_TRUE(graphics().empty());
}

TEST_F(CanvasToolsTest, ThePenFinishesOrAbandonsByItsRules)
{
    const QPointF a(100, 100), b(300, 100), c(200, 250), d(120, 300);
    struct Case
    {
        const char *what;
        std::function<void()> script;
        int anchors; // 0: nothing stays on the canvas
    };
    const std::vector<Case> cases {
        {"two clicks and Return make a shape", [&] { penClick(a), penClick(c), tap(view, Qt::Key_Return, QStringLiteral("\r")); }, 2},
        {"two clicks ended by a double click are flat", [&] {
             penClick(a), penClick(b);
             mouse(QEvent::MouseButtonDblClick, b), mouse(QEvent::MouseButtonRelease, b);
         }, 0},
        {"a click on the first anchor closes", [&] { penClick(a), penClick(b), penClick(c), hover(a), penClick(a); }, 3},
        {"Delete takes back the last anchor", [&] {
             penClick(a), penClick(b), penClick(c), tap(view, Qt::Key_Backspace, QStringLiteral("\b"));
             hover(d), tap(view, Qt::Key_Return, QStringLiteral("\r"));
         }, 3},
        {"Delete with only the first anchor abandons", [&] { penClick(a), tap(view, Qt::Key_Delete, QStringLiteral("\x7f")); }, 0},
        {"Escape abandons", [&] { penClick(a), penClick(b), penClick(c), tap(view, Qt::Key_Escape, QStringLiteral("\x1b")); }, 0},
        {"Return with one anchor makes nothing", [&] { penClick(a), tap(view, Qt::Key_Return, QStringLiteral("\r")); }, 0},
        {"leaving the application abandons", [&] { penClick(a), penClick(b), hover(c), leaveApplication(); }, 0},
        {"leaving it while a handle is pulled abandons", [&] {
             penClick(a), mouse(QEvent::MouseButtonPress, b), mouse(QEvent::MouseMove, c), leaveApplication();
             mouse(QEvent::MouseButtonRelease, c);
         }, 0},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        modes->switchToTool(tool("VTPenTool"), true);
        test.script();
        EXPECT_FALSE(modes->currentTool()->isConstructing());
        if (test.anchors == 0) {
            EXPECT_TRUE(graphics().empty());
            continue;
        }
        ASSERT_EQ(graphics().size(), 1u);
        const auto pen = std::dynamic_pointer_cast<ShapedGraphic>(graphics().front());
        ASSERT_TRUE(pen);
        EXPECT_EQ(VTSubpathPoints::fromPath(pen->bezierPath()).count(), test.anchors);
        undo()->undo();
        EXPECT_TRUE(graphics().empty());
    }
}

TEST_F(CanvasToolsTest, ThePenClosesItsPreviewNearTheFirstAnchor)
{
    modes->switchToTool(tool("VTPenTool"), false);
    const auto *pen = dynamic_cast<VTPenTool *>(tool("VTPenTool"));
    penClick(QPointF(100, 100));
    penClick(QPointF(300, 100));
    hover(QPointF(200, 250));
    ASSERT_EQ(pen->constructionPoints().size(), 9u);
    hover(QPointF(101, 101));
    EXPECT_EQ(pen->constructionPoints().size(), 6u) << "the floating anchor goes";
    hover(QPointF(250, 250));
    ASSERT_EQ(pen->constructionPoints().size(), 9u) << "and comes back at the mouse";
    EXPECT_EQ(pen->constructionPoints()[6], QPointF(250, 250));
    tap(view, Qt::Key_Escape, QStringLiteral("\x1b"));
}

TEST_F(CanvasToolsTest, ThePenShowsThePointsOfTheShapeItDraws)
{
    modes->switchToTool(tool("VTPenTool"), false);
    penClick(QPointF(100, 100));
    penClick(QPointF(300, 100));
    hover(QPointF(200, 250));
    settle();
    // The anchors are drawn as the point editor draws them, in its blue.
    const auto pointShownAt = [&](const QPointF &canvasPoint) {
        const QImage image = view->grab().toImage();
        const QPoint at = view->documentToView(canvasPoint).toPoint();
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy)
                if (const QColor c = image.pixelColor(at + QPoint(dx, dy)); c.blue() - c.red() > 90)
                    return true;
        return false;
    };
    EXPECT_TRUE(pointShownAt(QPointF(100, 100)));
    EXPECT_TRUE(pointShownAt(QPointF(300, 100)));
    tap(view, Qt::Key_Escape, QStringLiteral("\x1b"));
    settle();
    EXPECT_FALSE(pointShownAt(QPointF(300, 100))) << "nothing is left once the shape is abandoned";
}

TEST_F(CanvasToolsTest, ThePenSnapsToTheGridAndKeepsItsShapeThroughKeysOfHeldOrOtherTools)
{
    auto grid = GridInfo::make();
    grid->setMajorGridSpacing(40);
    grid->setMinorGridSteps(4); // every 10 points
    grid->setSnapsToGrid(true);
    VFWithoutUndo(undo(), [&] { model()->setGridInfo(grid); });
    const auto *pen = dynamic_cast<VTPenTool *>(tool("VTPenTool"));

    // Held by its hot key: the tool springs back only once the shape is done.
    modes->switchToSelectionMode();
    sendKey(view, QEvent::KeyPress, Qt::Key_E, QStringLiteral("e"));
    sendKey(view, QEvent::KeyPress, Qt::Key_E, QStringLiteral("e"), {}, true);
    ASSERT_EQ(modes->currentTool(), pen);
    ASSERT_TRUE(pen->isTemporary());
    penClick(QPointF(103, 98));
    ASSERT_TRUE(pen->isConstructing());
    EXPECT_EQ(pen->constructionPoints().front(), QPointF(100, 100)) << "the anchor lands on the grid";
    sendKey(view, QEvent::KeyRelease, Qt::Key_E, QStringLiteral("e"));
    EXPECT_EQ(modes->currentTool(), pen) << "releasing the held key keeps the shape going";
    tap(view, Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(modes->currentTool(), pen) << "another tool's key chooses nothing meanwhile";
    tap(view, Qt::Key_Z, QStringLiteral("z"), Qt::ControlModifier);
    EXPECT_TRUE(pen->isConstructing()) << "nor does a menu shortcut run";
    penClick(QPointF(296, 104));
    hover(QPointF(207, 252));
    EXPECT_EQ(pen->constructionPoints()[6], QPointF(210, 250)) << "the floating anchor snaps too";
    tap(view, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(graphics().size(), 1u);
    const auto made = std::dynamic_pointer_cast<ShapedGraphic>(graphics().front());
    ASSERT_TRUE(made);
    const VTSubpathPoints outline = VTSubpathPoints::fromPath(made->bezierPath());
    ASSERT_EQ(outline.count(), 3);
    EXPECT_EQ(outline.pointAtIndex(1).anchor, QPointF(300, 100));
    EXPECT_EQ(modes->currentTool(), tool("VTSelectionTool")) << "the held tool gives way once the shape is made";
    EXPECT_FALSE(pen->isTemporary());
}

TEST_F(CanvasToolsTest, ThePenScrollsTowardsAPointerOutsideTheVisibleArea)
{
    view->setZoom(4.0);
    settle();
    modes->switchToTool(tool("VTPenTool"), true);
    const QRectF visible = view->visibleDocumentRect();
    penClick(visible.center());
    const QPointF beyond(visible.right() + 30, visible.center().y());
    QCursor::setPos(view->mapToGlobal(view->documentToView(beyond).toPoint()));
    if (QCursor::pos() != view->mapToGlobal(view->documentToView(beyond).toPoint()))
        GTEST_SKIP() << "the platform does not move the pointer";
    // A tick every tenth of a second; a busy machine may take a few.
    for (int i = 0; i < 100 && view->visibleDocumentRect().right() <= visible.right(); ++i)
        QTest::qWait(30);
    EXPECT_GT(view->visibleDocumentRect().right(), visible.right()) << "the canvas scrolled on towards the pointer";
    tap(view, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(graphics().empty());
}

TEST_F(CanvasToolsTest, ThePointEditorMovesPointsPullsHandlesAndAddsPoints)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(300, 200));
    view->selection()->clearAndSelectGraphic(shape);
    modes->switchToTool(tool("VTBezierPointsTool"), true);
    ASSERT_FALSE(shape->isBezierShaped());

    drag(QPointF(300, 200), QPointF(340, 260));
    EXPECT_TRUE(shape->isBezierShaped()) << "the first edit makes the shape free-form";
    EXPECT_EQ(shape->bounds(), QRectF(100, 100, 240, 160));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Move"));
    undo()->undo();
    EXPECT_FALSE(shape->isBezierShaped());
    EXPECT_EQ(shape->bounds(), QRectF(100, 100, 200, 100));

    drag(QPointF(100, 100), QPointF(140, 100), Qt::ControlModifier);
    VTSubpathPoints outline = VTBezierPointsTool::outlineOf(*shape);
    const std::optional<VTKnob> corner = outline.knobUnderPoint(QPointF(100, 100), 0.5);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->knobType, int(VTKnob::PathPoint)) << "Ctrl-drag leaves the point where it was";
    const VTSubpathPoints::Point pulled = outline.pointAtIndex(corner->knobNumber);
    EXPECT_NEAR(QLineF(pulled.controlOut, QPointF(140, 100)).length(), 0, 0.01);
    EXPECT_NEAR(QLineF(pulled.controlIn, QPointF(60, 100)).length(), 0, 0.01) << "the handles mirror each other";
    TestPictures::save(controller->window()->grab(), QStringLiteral("ToolsTest-point-editor.png"));

    const int before = outline.count();
    const QPointF onEdge(200, 200);
    click(onEdge);
    mouse(QEvent::MouseButtonDblClick, onEdge);
    mouse(QEvent::MouseButtonRelease, onEdge);
    outline = VTBezierPointsTool::outlineOf(*shape);
    EXPECT_EQ(outline.count(), before + 1);
    EXPECT_TRUE(outline.knobUnderPoint(onEdge, 0.5)) << "the new point lies where the outline was clicked";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Add Point"));
}

// A point of a shape with a hole moves and the hole stays, through the edit and its undo.
TEST_F(CanvasToolsTest, ThePointEditorKeepsTheOtherOutlinesOfAShape)
{
    QPainterPath outline;
    outline.addRect(100, 100, 200, 100);
    outline.addRect(150, 130, 40, 40);
    auto shape = std::make_shared<ShapedGraphic>(QRectF(100, 100, 200, 100));
    VFWithoutUndo(undo(), [&] {
        QRectF bounds;
        shape->setShape(BezierShape::bezierShapeWithPath(outline, shape.get(), &bounds), bounds);
        model()->addGraphic(shape, model()->layerToAddGraphics());
    });
    const auto outlines = [&] {
        int count = 0;
        const QPainterPath path = shape->bezierPath();
        for (int i = 0; i < path.elementCount(); ++i)
            count += path.elementAt(i).isMoveTo();
        return count;
    };
    ASSERT_EQ(outlines(), 2);
    view->selection()->clearAndSelectGraphic(shape);
    modes->switchToTool(tool("VTBezierPointsTool"), true);
    drag(QPointF(300, 200), QPointF(340, 260));
    EXPECT_EQ(shape->bounds(), QRectF(100, 100, 240, 160)) << "the corner moved";
    EXPECT_EQ(outlines(), 2) << "the hole stays";
    EXPECT_TRUE(shape->bezierPath().boundingRect().contains(QRectF(150, 130, 40, 40)));
}

TEST_F(CanvasToolsTest, ThePointEditorLeavesShapesAloneWithoutOneSelectedShape)
{
    const auto first = drawShape(QPointF(100, 100), QPointF(200, 200));
    const auto second = drawShape(QPointF(300, 100), QPointF(400, 200));
    view->selection()->clearAndSelectGraphic(first);
    view->selection()->selectGraphic(second);
    modes->switchToTool(tool("VTBezierPointsTool"), true);
    drag(QPointF(200, 200), QPointF(240, 260));
    EXPECT_FALSE(first->isBezierShaped()) << "with two shapes selected the click selects instead";

    view->selection()->clearSelection();
    click(QPointF(600, 600), Qt::ShiftModifier);
    click(QPointF(150, 150), Qt::ControlModifier);
    EXPECT_TRUE(view->selection()->selectedGraphics().empty()) << "Shift or Ctrl away from points does nothing";
}

TEST(SelectionToolCursorTest, KnobCursorsFollowRotationAndModifiers)
{
    AppTestSupport::ensureApplication();
    const auto shape = ShapedGraphic::make(QRectF(0, 0, 100, 50));
    const auto line = std::make_shared<LineGraphic>();
    struct Row
    {
        int type, number;
        double rotation;
        bool command, option, line;
        const char *name;
    };
    const Row rows[] = {
        {0, 6, 0, false, false, false, "ResizeHorizontally"},
        {0, 6, 29, false, false, false, "ResizeHorizontally"},
        {0, 6, 30, false, false, false, "ResizeDiagonallyDownhill"},
        {0, 6, 45, false, false, false, "ResizeDiagonallyDownhill"},
        {0, 1, 0, true, false, false, "RotateNW"},
        {0, 4, 0, true, false, false, "RotateS"},
        {0, 1, 0, true, false, true, "ResizeDiagonallyDownhill"},
        {0, 2, 0, true, true, false, "arrow.up.arrow.down"},
        {0, 8, 0, true, true, false, "arrow.left.arrow.right"},
        {105, 0, 0, false, false, false, "RotateN"},
        {105, 0, 0, true, false, false, "BiDirectional"},
        {104, 0, 0, false, false, false, "BiDirectional"},
        {1, 3, 0, false, false, false, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Graphic &graphic = row.line ? static_cast<Graphic &>(*line) : *shape;
        VFWithoutUndo(nullptr, [&] { graphic.setRotation(row.rotation); });
        const QString name = VTSelectionTool::cursorImageName(VTKnob::knobWithNumber(row.number, row.type), graphic,
                                                              row.command, row.option);
        EXPECT_EQ(name, QString::fromLatin1(row.name));
        if (!name.isEmpty()) {
            EXPECT_TRUE(VTSelectionTool::cursorForImageName(name));
        }
    }
    EXPECT_FALSE(VTSelectionTool::cursorForImageName(QStringLiteral("NoSuchCursor")));
}

TEST_F(CanvasToolsTest, TheSelectionToolMeasuresWithAltAndShowsGuideCursors)
{
    const auto source = drawShape(QPointF(100, 100), QPointF(200, 200));
    const auto target = drawShape(QPointF(400, 100), QPointF(500, 200));
    view->selection()->clearAndSelectGraphic(source);
    modes->switchToTool(tool("VTSelectionTool"), true);
    auto *selection = dynamic_cast<VTSelectionTool *>(tool("VTSelectionTool"));
    EXPECT_EQ(selection->cursor(*view, QPointF(450, 150), Qt::AltModifier).shape(), Qt::ArrowCursor);
    EXPECT_EQ(selection->measuredGraphic(), target);
    selection->cursor(*view, QPointF(450, 150), {});
    EXPECT_FALSE(selection->measuredGraphic()) << "letting go of Alt ends the measuring";

    VTPortfolio *portfolio = model()->portfolio();
    VFWithoutUndo(undo(), [&] {
        model()->addGuide(VTManualGuide::make(false, 300));
        portfolio->setShowGuides(true);
        portfolio->setLockGuides(false);
    });
    EXPECT_EQ(selection->cursor(*view, QPointF(700, 301), {}).shape(), Qt::SplitVCursor);
    EXPECT_EQ(selection->cursor(*view, QPointF(700, 305), {}).shape(), Qt::ArrowCursor);
    VFWithoutUndo(undo(), [&] { portfolio->setLockGuides(true); });
    EXPECT_EQ(selection->cursor(*view, QPointF(700, 301), {}).shape(), Qt::ArrowCursor) << "locked guides stay put";
}

TEST_F(CanvasToolsTest, TheTextToolAddsAndEditsLineLabels)
{
    modes->switchToTool(tool("VTLineTool"), false);
    drag(QPointF(100, 400), QPointF(400, 400));
    const auto line = std::dynamic_pointer_cast<LineGraphic>(graphics().front());
    ASSERT_TRUE(line);
    modes->switchToTool(tool("VTTextTool"), true);
    hover(QPointF(250, 400));
    EXPECT_EQ(modes->targetGraphic(), line.get());
    EXPECT_EQ(modes->targetHighlightMode(), 16) << "a click there makes a new label";
    click(QPointF(250, 400));
    ASSERT_EQ(line->labels().size(), 1u);
    EXPECT_EQ(graphics().size(), 1u) << "a label is no graphic of its own on the layer";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Add Label"));
    ASSERT_TRUE(modes->activeTextEditor());
    EXPECT_EQ(modes->textEditing()->editingGraphic(), line->labels().front().get());
    tap(view, Qt::Key_X, QStringLiteral("x"));
    modes->endEditing();
    EXPECT_EQ(static_cast<SolidGraphic &>(*line->labels().front()).textContents().text(), QStringLiteral("x"));

    const QPointF onLabel = line->labels().front()->bounds().center();
    hover(onLabel);
    EXPECT_EQ(modes->targetGraphic(), line->labels().front().get());
    EXPECT_EQ(modes->targetHighlightMode(), 64) << "a click there edits the label";
    click(onLabel);
    EXPECT_EQ(line->labels().size(), 1u);
    EXPECT_EQ(modes->textEditing()->editingGraphic(), line->labels().front().get());
}

TEST_F(CanvasToolsTest, TheStyleBrushCopiesAStyleAndTheStampRepeatsAGraphic)
{
    const auto source = drawShape(QPointF(50, 50), QPointF(150, 150));
    VFWithoutUndo(undo(), [&] { source->setStrokeStyleDraws(false); });
    const auto target = drawShape(QPointF(300, 50), QPointF(400, 150));
    ASSERT_TRUE(target->strokeStyle()->drawsStroke());

    modes->switchToTool(tool("VTStyleTool"), true);
    click(QPointF(100, 100), Qt::AltModifier);
    click(QPointF(350, 100));
    EXPECT_FALSE(target->strokeStyle()->drawsStroke());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Brush"));

    modes->switchToTool(tool("VTStampTool"), true);
    click(QPointF(100, 100), Qt::AltModifier);
    click(QPointF(500, 400));
    click(QPointF(600, 400));
    ASSERT_EQ(graphics().size(), 4u);
    EXPECT_EQ(graphics().front()->bounds(), QRectF(550, 350, 100, 100));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Stamp"));
}

TEST_F(CanvasToolsTest, TheStyleBrushMenuEditsTheMaskAndEmptiesTheBrush)
{
    auto *brush = dynamic_cast<VTStyleTool *>(tool("VTStyleTool"));
    brush->setAllowedStyles(VTStyleTool::AllStyles);
    const auto source = drawShape(QPointF(50, 50), QPointF(150, 150));
    modes->switchToTool(brush, true);
    click(QPointF(100, 100), Qt::AltModifier);
    ASSERT_TRUE(brush->brushStyle());
    const auto titles = [&] {
        QMenu menu;
        brush->popupMenu(menu);
        QStringList checked, plain;
        for (QAction *item : menu.actions()) {
            if (item->isSeparator())
                continue;
            (item->isChecked() ? checked : plain).append(item->text());
        }
        return std::pair {checked, plain};
    };
    auto [checked, plain] = titles();
    EXPECT_EQ(checked.size(), 9);
    EXPECT_EQ(plain, (QStringList {QStringLiteral("No Styles"), QStringLiteral("Clear Contents")}));

    brush->toggleStyle(1);
    EXPECT_EQ(brush->allowedStyles(), 0xFFFFFE);
    EXPECT_FALSE(brush->brushStyle()) << "a change of the mask empties the brush";
    std::tie(checked, plain) = titles();
    EXPECT_EQ(plain, (QStringList {QStringLiteral("Fill"), QStringLiteral("All Styles"), QStringLiteral("No Styles")}));

    brush->setAllowedStyles(2);
    brush->toggleStyle(2);
    EXPECT_EQ(brush->allowedStyles(), 2) << "the last attribute cannot be switched off";
    brush->selectNoStyles();
    EXPECT_EQ(brush->allowedStyles(), 0);
    brush->selectAllStyles();
    EXPECT_EQ(brush->allowedStyles(), VTStyleTool::AllStyles);
}

TEST_F(CanvasToolsTest, TheBrushShowsTheStyleItHoldsInItsPictureItsCursorAndTheToolPalette)
{
    auto *brush = dynamic_cast<VTStyleTool *>(tool("VTStyleTool"));
    brush->setAllowedStyles(VTStyleTool::AllStyles);
    brush->clearContents();
    const auto source = drawShape(QPointF(50, 50), QPointF(150, 150));
    VFWithoutUndo(undo(), [&] { source->setFillStyle(source->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0))); });
    modes->switchToTool(brush, true);
    QAction *button = controller->window()->findChild<ToolBar *>()->actionForTool(brush);
    ASSERT_TRUE(button);
    // The paint sits on the bristles' tip, in the brush picture's own points.
    const auto paint = [](const QImage &picture) {
        return picture.pixelColor((QPointF(6, 12) * picture.devicePixelRatio()).toPoint());
    };
    const auto iconPicture = [&] { return button->icon().pixmap(QSize(18, 18), 2.0).toImage(); };
    ASSERT_EQ(brush->brushImage().deviceIndependentSize(), QSizeF(18, 18));
    EXPECT_LT(paint(brush->brushImage()).alpha(), 64) << "an empty brush carries no paint";
    const QImage emptyIcon = iconPicture();

    int notices = 0;
    const NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        ToolStrings::ToolIconDidChange, brush, [&](const Notification &) { ++notices; });
    click(QPointF(100, 100), Qt::AltModifier);
    EXPECT_EQ(notices, 1);
    const QColor red = paint(brush->brushImage());
    TestPictures::save(brush->brushImage().scaled(180, 180), QStringLiteral("ToolsTest-brush.png"));
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
    EXPECT_NE(iconPicture(), emptyIcon) << "the tool palette shows the brush's new picture";
    // Painting shows the brush; Alt (copying) and an empty brush show the plain one.
    const QCursor painting = brush->cursor(*view, QPointF(300, 300), {});
    EXPECT_EQ(painting.hotSpot(), VTStyleTool::BrushHotSpot);
    // X11 takes a cursor's pixels and hot spot as they are: one pixel per point.
    EXPECT_EQ(painting.pixmap().size(), QSize(18, 18));
    EXPECT_EQ(painting.pixmap().devicePixelRatio(), 1.0);
    EXPECT_EQ(VTStyleTool::plainBrushCursor().pixmap().size(), QSize(16, 16));
    // The cursor is the picture brought down to one pixel per point: the tip blends at its edge.
    const QColor cursorPaint = paint(painting.pixmap().toImage());
    EXPECT_GT(cursorPaint.alpha(), 200);
    EXPECT_GT(cursorPaint.red(), 2 * cursorPaint.green() + 50);
    EXPECT_EQ(brush->cursor(*view, QPointF(300, 300), Qt::AltModifier).pixmap().toImage(),
              VTStyleTool::plainBrushCursor().pixmap().toImage());

    brush->clearContents();
    EXPECT_EQ(notices, 2);
    EXPECT_LT(paint(brush->brushImage()).alpha(), 64);
    EXPECT_EQ(iconPicture(), emptyIcon);
    EXPECT_EQ(brush->cursor(*view, QPointF(300, 300), {}).pixmap().toImage(), VTStyleTool::plainBrushCursor().pixmap().toImage());
}

TEST_F(CanvasToolsTest, TheStampPreviewsWhereItWouldStampAndClearsFromItsMenu)
{
    auto *stamp = dynamic_cast<VTStampTool *>(tool("VTStampTool"));
    stamp->clearContents();
    const auto source = drawShape(QPointF(50, 50), QPointF(150, 150));
    modes->switchToTool(stamp, true);
    QMenu empty;
    stamp->popupMenu(empty);
    ASSERT_EQ(empty.actions().size(), 1);
    EXPECT_FALSE(empty.actions().front()->isEnabled()) << "nothing to clear";

    click(QPointF(100, 100)); // an empty stamp picks up without Alt
    ASSERT_TRUE(stamp->hasContents());
    EXPECT_FALSE(stamp->toolDraggedImage().isNull());
    hover(QPointF(400, 400));
    TestPictures::save(controller->window()->grab(), QStringLiteral("ToolsTest-stamp-preview.png"));
    click(QPointF(400, 400));
    ASSERT_EQ(graphics().size(), 2u);
    EXPECT_EQ(graphics().front()->bounds(), QRectF(350, 350, 100, 100));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Stamp"));

    QMenu full;
    stamp->popupMenu(full);
    ASSERT_TRUE(full.actions().front()->isEnabled());
    full.actions().front()->trigger();
    EXPECT_FALSE(stamp->hasContents());
    EXPECT_TRUE(stamp->toolDraggedImage().isNull());
}

TEST_F(CanvasToolsTest, TheStampsOptionsShowTheGraphicItHolds)
{
    auto *stamp = dynamic_cast<VTStampTool *>(tool("VTStampTool"));
    stamp->clearContents();
    drawShape(QPointF(50, 50), QPointF(150, 150));
    auto *palette = controller->window()->findChild<SidebarToolPalette *>();
    ASSERT_TRUE(palette && palette->toolBar());
    AppTestSupport::settleEvents();
    QToolButton *button = nullptr;
    for (QToolButton *candidate : palette->toolButtons())
        if (candidate->defaultAction() == palette->toolBar()->actionForTool(stamp))
            button = candidate;
    ASSERT_TRUE(button);
    QPointer<QWidget> popover;
    const auto options = [&]() -> StampToolPalette * {
        AppTestSupport::settleEvents();
        return popover ? popover->findChild<StampToolPalette *>() : nullptr;
    };
    popover = palette->openToolOptions(button);
    ASSERT_TRUE(options());
    EXPECT_EQ(modes->currentTool(), stamp);
    EXPECT_TRUE(options()->previewImage().isNull()) << "the stamp is empty";
    popover->close();

    click(QPointF(100, 100), Qt::AltModifier);
    ASSERT_TRUE(stamp->hasContents());
    popover = palette->openToolOptions(button);
    ASSERT_TRUE(options());
    EXPECT_FALSE(options()->previewImage().isNull());
    EXPECT_EQ(options()->previewImage(), stamp->toolDraggedImage());
    saveLightAndDark(options(), QStringLiteral("ToolsTest-stamp-options"));

    // Cleared from the tool's menu while the options show, the picture goes at once.
    stamp->clearContents();
    ASSERT_TRUE(options());
    EXPECT_TRUE(options()->previewImage().isNull());
}

TEST_F(CanvasToolsTest, MagnetsAreAddedMovedAndDeleted)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(300, 300));
    const size_t before = shape->magnets().size();
    modes->switchToTool(tool("VTMagnetTool"), true);
    click(QPointF(150, 150));
    ASSERT_EQ(shape->magnets().size(), before + 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Add Magnet"));
    const int added = int(shape->magnets().size()) - 1;
    const QPointF at = shape->actualMagnetLocation(added);
    drag(at, at + QPointF(40, 0));
    EXPECT_NEAR(shape->actualMagnetLocation(added).x(), at.x() + 40, 0.5);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Move Magnet"));
    click(shape->actualMagnetLocation(added), Qt::AltModifier);
    EXPECT_EQ(shape->magnets().size(), before);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Delete Magnet"));
}

TEST_F(CanvasToolsTest, ADraggedMagnetStaysOnTheOutlineAndLinesUpWithTheFrameAndTheOtherMagnets)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(300, 300));
    VFWithoutUndo(undo(), [&] {
        shape->setMagnets({});
        model()->portfolio()->setSmartGuidesEnabled(true);
    });
    auto *canvas = qobject_cast<GraphicView *>(view);
    ASSERT_TRUE(canvas && canvas->overlayView());
    modes->switchToTool(tool("VTMagnetTool"), true);
    const auto at = [&](int index) { return shape->canvasMagnetLocation(index); };
    const auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 0.01; };

    // A press on the shape adds a magnet and drags it on, along the outline.
    mouse(QEvent::MouseButtonPress, QPointF(150, 150));
    ASSERT_EQ(shape->magnets().size(), 1u);
    mouse(QEvent::MouseMove, QPointF(183, 95));
    EXPECT_TRUE(near(at(0), QPointF(183, 100))) << "the magnet stays on the outline";
    EXPECT_FALSE(canvas->overlayView()->activeGuides().empty()) << "the frame's edge shows as a guide";
    mouse(QEvent::MouseMove, QPointF(202, 104));
    EXPECT_TRUE(near(at(0), QPointF(200, 100))) << "it lines up with the frame's centre line";
    mouse(QEvent::MouseMove, QPointF(202, 104), Qt::ControlModifier);
    EXPECT_TRUE(near(at(0), QPointF(202, 100))) << "Ctrl turns the guides off for the moment";
    mouse(QEvent::MouseButtonRelease, QPointF(202, 104), Qt::ControlModifier);
    EXPECT_TRUE(canvas->overlayView()->activeGuides().empty());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Add Magnet"));
    undo()->undo();
    EXPECT_TRUE(shape->magnets().empty()) << "adding and dragging is one change";
    undo()->redo();
    ASSERT_EQ(shape->magnets().size(), 1u);

    // A second magnet lines up with the first, nearer than the frame's quarter line.
    mouse(QEvent::MouseButtonPress, QPointF(250, 250));
    mouse(QEvent::MouseMove, QPointF(204, 303));
    EXPECT_TRUE(near(at(1), QPointF(202, 300)));
    mouse(QEvent::MouseButtonRelease, QPointF(204, 303));

    // Over a magnet the cursor says what a press does: drag it, or with Alt delete it.
    hover(at(1));
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    sendKey(view, QEvent::KeyPress, Qt::Key_Alt, QString(), Qt::AltModifier);
    EXPECT_EQ(view->cursor().shape(), Qt::ForbiddenCursor);
    sendKey(view, QEvent::KeyRelease, Qt::Key_Alt, QString());
    EXPECT_EQ(modes->targetInfo(), 2) << "the magnet under the pointer is the target";

    // Escape puts the magnets back as they were at the press.
    mouse(QEvent::MouseButtonPress, at(1));
    mouse(QEvent::MouseMove, QPointF(300, 250));
    tap(view, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(near(at(1), QPointF(202, 300)));
    mouse(QEvent::MouseButtonPress, QPointF(260, 260));
    tap(view, Qt::Key_Escape, QStringLiteral("\x1b"));
    mouse(QEvent::MouseButtonRelease, QPointF(260, 260));
    EXPECT_EQ(shape->magnets().size(), 2u) << "a magnet added by the press goes again";
    modes->switchToSelectionMode();
}

TEST(MagnetSnappingTest, FrameLinesSnapWithinTheDistanceAndMagnetsOnlyStrictlyWithinIt)
{
    const QRectF frame(100, 100, 200, 200); // quarter lines every 50 points
    struct Row
    {
        const char *what;
        std::vector<QPointF> magnets;
        QPointF point;
        QPointF expected;
    };
    const Row rows[] = {
        {"a quarter line at exactly 4 points snaps", {}, QPointF(154, 177), QPointF(150, 177)},
        {"beyond it nothing", {}, QPointF(160, 177), QPointF(160, 177)},
        {"a magnet at exactly 4 points does not", {QPointF(180, 220)}, QPointF(176, 177), QPointF(176, 177)},
        {"a magnet nearer than the frame wins", {QPointF(178, 220)}, QPointF(176, 177), QPointF(178, 177)},
        {"a tie keeps the frame", {QPointF(148, 220)}, QPointF(152, 177), QPointF(150, 177)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<QLineF> guides;
        EXPECT_EQ(VTMagnetTool::snappedPoint(row.magnets, -1, row.point, frame, &guides), row.expected);
    }
    std::vector<QLineF> guides;
    VTMagnetTool::snappedPoint({QPointF(178, 220)}, 0, QPointF(176, 177), frame, &guides);
    EXPECT_TRUE(guides.empty()) << "the magnet dragged is no target of its own";
}

TEST_F(CanvasToolsTest, TheDiagramToolAddsAConnectedChild)
{
    const auto parent = drawShape(QPointF(100, 100), QPointF(200, 160));
    view->selection()->clearAndSelectGraphic(parent);
    modes->switchToTool(tool("VTDiagramTool"), true);
    click(QPointF(150, 300));
    ASSERT_EQ(graphics().size(), 3u);
    ASSERT_EQ(view->selection()->selectedGraphics().size(), 1u);
    const auto child = std::dynamic_pointer_cast<SolidGraphic>(view->selection()->selectedGraphics().front());
    ASSERT_TRUE(child);
    const auto line = std::dynamic_pointer_cast<LineGraphic>(child->connectedLinelikeGraphics().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tail().target(), parent);
    EXPECT_EQ(line->head().target(), child);
    EXPECT_EQ(child->bounds().size(), QSizeF(100, 50)) << "an outline topic";
    EXPECT_NEAR(child->bounds().center().x(), 150, 1) << "centred on the click, snapped";
    EXPECT_NEAR(child->bounds().center().y(), 300, 1);
    EXPECT_EQ(child->textContents().text(), QStringLiteral("Topic"));
    undo()->undo();
    EXPECT_EQ(graphics().size(), 1u) << "the child and its line are one undoable change";
}

TEST_F(CanvasToolsTest, TheDiagramToolsCursorShowsTheRelationOnlyWhileSomethingIsSelected)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(200, 160));
    VTTool *diagram = tool("VTDiagramTool");
    struct Case
    {
        bool selected;
        Qt::KeyboardModifiers modifiers;
        const QCursor &expected;
    };
    const Case cases[] = {
        {true, {}, VTDiagramTool::diagramChildCursor()},
        {true, Qt::AltModifier, VTDiagramTool::diagramSiblingCursor()},
        {true, Qt::AltModifier | Qt::ShiftModifier, VTDiagramTool::diagramSiblingCursor()},
        {true, Qt::ShiftModifier, VTDiagramTool::diagramParentCursor()},
        {true, Qt::ControlModifier | Qt::ShiftModifier, VTDiagramTool::diagramSoloCursor()},
        {false, {}, VTDiagramTool::diagramSoloCursor()},
        {false, Qt::ShiftModifier, VTDiagramTool::diagramSoloCursor()},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(int(test.modifiers) + (test.selected ? 1 : 0));
        if (test.selected)
            view->selection()->clearAndSelectGraphic(shape);
        else
            view->selection()->clearSelection();
        const QCursor cursor = diagram->cursor(*view, QPointF(400, 400), test.modifiers);
        EXPECT_EQ(cursor.pixmap().cacheKey(), test.expected.pixmap().cacheKey());
        EXPECT_EQ(cursor.hotSpot(), QPoint(12, 12));
    }
    EXPECT_EQ(diagram->cursor(*view, QPointF(150, 130), {}).shape(), Qt::ArrowCursor) << "over a shape a click selects";
}

TEST_F(CanvasToolsTest, TheDiagramToolRelatesTheNewShapeByTheModifiers)
{
    struct Case
    {
        const char *what;
        Qt::KeyboardModifiers modifiers;
        int lines;          // lines made with the new shape
        bool fromSelection; // the new shape is the lines' head
    };
    const Case cases[] = {
        {"a child of both selected shapes", {}, 2, true},
        {"a parent of both", Qt::ShiftModifier, 2, false},
        {"an unconnected shape with Ctrl", Qt::ControlModifier, 0, true},
        {"a sibling of the first, without a parent", Qt::AltModifier, 0, true},
        {"a spouse joined to the first", Qt::AltModifier | Qt::ShiftModifier, 1, true},
        {"an unconnected spouse of the root with Ctrl", Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 0, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        const auto first = drawShape(QPointF(100, 100), QPointF(200, 160));
        const auto second = drawShape(QPointF(300, 100), QPointF(400, 160));
        view->selection()->clearAndSelectGraphic(first);
        view->selection()->selectGraphic(second);
        modes->switchToTool(tool("VTDiagramTool"), true);
        click(QPointF(250, 400), test.modifiers);
        ASSERT_EQ(graphics().size(), size_t(3 + test.lines));
        ASSERT_EQ(view->selection()->selectedGraphics().size(), 1u) << "the new shape alone is selected";
        const GraphicPtr added = view->selection()->selectedGraphics().front();
        EXPECT_NE(added, first);
        int lines = 0;
        for (const GraphicPtr &graphic : graphics()) {
            const auto line = std::dynamic_pointer_cast<LineGraphic>(graphic);
            if (!line)
                continue;
            ++lines;
            EXPECT_EQ(test.fromSelection ? line->head().target() : line->tail().target(), added);
        }
        EXPECT_EQ(lines, test.lines);
        undo()->undo();
        undo()->undo();
        undo()->undo();
        EXPECT_TRUE(graphics().empty());
    }
    const auto shape = drawShape(QPointF(100, 100), QPointF(200, 160));
    view->selection()->clearSelection();
    modes->switchToTool(tool("VTDiagramTool"), true);
    click(QPointF(150, 130));
    EXPECT_EQ(graphics().size(), 1u) << "a click on a shape selects it";
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList {shape});

    modes->switchToTool(tool("VTDiagramTool"), true);
    drag(QPointF(500, 500), QPointF(560, 540));
    ASSERT_EQ(graphics().size(), 3u);
    const GraphicPtr child = view->selection()->selectedGraphics().front();
    EXPECT_NEAR(child->bounds().center().x(), 560, 1) << "the drag that made the child moves it";
    EXPECT_NEAR(child->bounds().center().y(), 540, 1);
}

TEST_F(CanvasToolsTest, TheWindowAnswersThePalettesQuestionsAboutItsTools)
{
    WindowToolServices &services = *controller->toolServices();
    VTToolManager &manager = VTToolManager::sharedToolManager();
    const auto enabled = manager.enabledToolSet();
    auto lessMagnet = enabled;
    lessMagnet.erase(tool("VTMagnetTool"));
    manager.setEnabledToolSet(lessMagnet);
    const int magnet = int(ToolType::Magnet), divider = int(ToolType::Divider);
    EXPECT_TRUE(services.allToolTypes().contains(magnet));
    EXPECT_FALSE(services.visibleToolTypes().contains(magnet)) << "a disabled tool is not shown";
    EXPECT_FALSE(services.allToolTypes().contains(divider));
    EXPECT_FALSE(services.visibleToolTypes().contains(divider));
    EXPECT_FALSE(WindowToolServices::isToolEnabled(magnet));
    EXPECT_EQ(WindowToolServices::toolTypesFor(QStringLiteral("HUD")), WindowToolServices::toolTypesFor(QStringLiteral("full")));
    manager.setEnabledToolSet(enabled);

    document->setReadOnly(true);
    for (int type : services.visibleToolTypes())
        EXPECT_TRUE(WindowToolServices::toolIsReadOnly(type)) << type;
    EXPECT_TRUE(services.visibleToolTypes().contains(int(ToolType::Zoom)));
    document->setReadOnly(false);

    services.switchToolTo(int(ToolType::Pen), true);
    EXPECT_EQ(controller->currentToolType(), int(ToolType::Pen));
    services.switchToolTo(99, false);
    EXPECT_EQ(controller->currentToolType(), int(ToolType::Pen)) << "a type no tool has changes nothing";
    EXPECT_TRUE(WindowToolServices::toolIsReadOnly(99));
    EXPECT_TRUE(WindowToolServices::labelFor(99).isEmpty());
    EXPECT_EQ(WindowToolServices::labelFor(int(ToolType::Pen)), QStringLiteral("Pen"));
    EXPECT_EQ(controller->currentPrototypeIn(model()), model()->prototypeManager().freehandPrototype());
    QMenu menu;
    EXPECT_EQ(&WindowToolServices::popupMenuFor(99, menu), &menu);
    services.setSampleModeFor(int(ToolType::Shape), true);
    EXPECT_TRUE(WindowToolServices::sampleModeFor(int(ToolType::Shape)));
    services.setSampleModeFor(int(ToolType::Shape), false);
}

TEST_F(CanvasToolsTest, TheToolPaletteFloatsOnTheCanvasAndMovesBetweenCorners)
{
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    ASSERT_TRUE(scroll);
    QAction *toggle = controller->window()->findChild<QAction *>(WindowCommandIds::ToggleCanvasTools);
    ASSERT_TRUE(toggle);
    toggle->trigger();
    settle();
    ASSERT_TRUE(controller->canvasTools());
    auto *strip = qobject_cast<ToolPaletteHostingView *>(scroll->toolView());
    ASSERT_TRUE(strip);
    const QList<int> shown = controller->toolServices()->visibleToolTypes();
    EXPECT_EQ(strip->shownToolTypes(), shown);
    EXPECT_EQ(strip->size(), QSize(ToolPaletteHostingView::thickness(), 32 * int(shown.size()) + ToolPaletteHostingView::endsLength()));

    // A click on a button chooses its tool.
    auto *shapeButton = strip->findChild<QToolButton *>(QStringLiteral("toolPalette_%1").arg(int(ToolType::Shape)));
    ASSERT_TRUE(shapeButton);
    const QPoint inButton = shapeButton->rect().center();
    QTest::mouseClick(shapeButton, Qt::LeftButton, {}, inButton);
    EXPECT_EQ(modes->currentTool(), tool("VTShapeTool"));
    TestPictures::save(controller->window()->grab(), QStringLiteral("ToolsTest-canvas-tools.png"));

    // A drag to the lower right carries the strip there and turns it with Alt.
    modes->switchToTool(tool("VTSelectionTool"), true);
    const QPoint start = shapeButton->mapToGlobal(inButton);
    const QPoint end = scroll->viewport()->mapToGlobal(scroll->viewport()->rect().bottomRight() - QPoint(60, 60));
    auto send = [&](QEvent::Type type, const QPoint &global, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, QPointF(shapeButton->mapFromGlobal(global)), QPointF(global),
                          Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(shapeButton, &event);
    };
    send(QEvent::MouseButtonPress, start, {});
    send(QEvent::MouseMove, start + QPoint(3, 3), {});
    EXPECT_FALSE(strip->isDragging()) << "within the hysteresis nothing moves";
    send(QEvent::MouseMove, end, Qt::AltModifier);
    EXPECT_TRUE(strip->isDragging());
    send(QEvent::MouseButtonRelease, end, Qt::AltModifier);
    EXPECT_FALSE(strip->isDragging());
    EXPECT_EQ(strip->location(), ToolPaletteHostingView::Location::southEast);
    EXPECT_EQ(strip->orientation(), ToolPaletteHostingView::Orientation::horizontal);
    EXPECT_EQ(modes->currentTool(), tool("VTSelectionTool")) << "a drag is no click on the button";
    const QRect placed = strip->geometry();
    const QRect visible = scroll->viewport()->geometry();
    EXPECT_GT(placed.center().x(), visible.center().x());
    EXPECT_GT(placed.center().y(), visible.center().y());
    TestPictures::save(controller->window()->grab(), QStringLiteral("ToolsTest-canvas-tools-moved.png"));

    // Too little room: tools from the end are left off.
    strip->updateSize(32 * 4 + ToolPaletteHostingView::endsLength(), 32 * 4 + ToolPaletteHostingView::endsLength());
    EXPECT_EQ(strip->shownToolTypes(), shown.mid(0, 4));
    EXPECT_EQ(strip->hiddenTools(), shown.mid(4));

    toggle->trigger();
    EXPECT_FALSE(controller->canvasTools()) << "the tool palette goes back to the sidebar";
}

// The strip's sizes from its number of tools: 40 points thick and 32 points a tool plus 56 long;
// the room along it decides how many tools show; Alt pressed or let go during a drag turns the
// strip at once, without the pointer moving.
TEST_F(CanvasToolsTest, TheStripIsSizedByItsToolsAndTurnsWithAltDuringADrag)
{
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    using Orientation = ToolPaletteHostingView::Orientation;
    const QList<int> shown = strip->shownToolTypes();
    const int n = int(shown.size());
    ASSERT_GE(n, 5);
    const auto expected = [&](Orientation orientation) {
        return orientation == Orientation::horizontal ? QSize(32 * n + 56, 40) : QSize(40, 32 * n + 56);
    };
    EXPECT_EQ(strip->size(), expected(strip->orientation()));
    strip->toggleOrientation();
    settle();
    EXPECT_EQ(strip->size(), expected(strip->orientation()));
    strip->toggleOrientation();
    settle();

    // 120 points along the strip hold two tools; the same room again changes nothing; the
    // whole length shows every tool again.
    strip->updateSize(120, 120);
    EXPECT_EQ(strip->shownToolTypes(), shown.mid(0, 2));
    EXPECT_EQ(strip->hiddenTools(), shown.mid(2));
    strip->updateSize(120, 120);
    EXPECT_EQ(strip->hiddenTools(), shown.mid(2));
    strip->updateSize(32 * n + 56, 32 * n + 56);
    EXPECT_TRUE(strip->hiddenTools().isEmpty());
    EXPECT_EQ(strip->shownToolTypes(), shown);
    strip->fitIntoScrollView();
    settle();

    // A drag by a tool button, then Alt pressed and let go on the keyboard while the pointer rests.
    auto *button = strip->findChild<QToolButton *>(QStringLiteral("toolPalette_%1").arg(shown[1]));
    ASSERT_TRUE(button);
    const Orientation before = strip->orientation();
    const Orientation other = before == Orientation::horizontal ? Orientation::vertical : Orientation::horizontal;
    const QPoint at = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, {}, at);
    QTest::mouseMove(button, at + QPoint(20, 20));
    ASSERT_TRUE(strip->isDragging());
    QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : controller->window();
    QTest::keyPress(keys, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(strip->orientation(), other) << "Alt turns the strip before the pointer moves";
    EXPECT_EQ(strip->size(), expected(other));
    QTest::keyRelease(keys, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(strip->orientation(), before) << "letting go of Alt turns it back";
    EXPECT_EQ(strip->size(), expected(before));
    QTest::keyPress(keys, Qt::Key_Alt, Qt::AltModifier);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::AltModifier, at + QPoint(20, 20));
    settle();
    EXPECT_FALSE(strip->isDragging());
    EXPECT_EQ(strip->orientation(), other) << "the direction in force at the release stays";
    QTest::keyRelease(keys, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(strip->orientation(), other) << "after the drag Alt changes nothing";
}

// In each corner the strip keeps its handle and its "…" button at the corner's end: where the
// strip runs from its far end, the tools come in reverse order, nearest the corner last.
TEST_F(CanvasToolsTest, TheStripRunsFromItsCornerInEveryCornerAndDirection)
{
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    const QList<int> shown = strip->shownToolTypes();
    ASSERT_GE(shown.size(), 3);
    using Location = ToolPaletteHostingView::Location;
    using Orientation = ToolPaletteHostingView::Orientation;
    struct Case
    {
        Location location;
        Orientation orientation;
        bool inverted;
        const char *name;
    };
    const Case cases[] = {
        {Location::northWest, Orientation::vertical, false, "nw-vertical"},
        {Location::southWest, Orientation::vertical, true, "sw-vertical"},
        {Location::northEast, Orientation::horizontal, true, "ne-horizontal"},
        {Location::southWest, Orientation::horizontal, false, "sw-horizontal"},
        {Location::southEast, Orientation::vertical, true, "se-vertical"},
    };
    for (const Case &c : cases) {
        if (strip->orientation() != c.orientation)
            strip->toggleOrientation();
        // Where a drag would leave it: the scroll view's corner and the record's.
        scroll->setToolViewLocation(ZoomScrollView::ToolViewLocation(int(c.location)));
        strip->setLocation(c.location);
        strip->fitIntoScrollView();
        settle();
        ASSERT_EQ(strip->orientation(), c.orientation) << c.name;
        const bool horizontal = c.orientation == Orientation::horizontal;
        auto along = [&](QWidget *widget) { return horizontal ? widget->geometry().x() : widget->geometry().y(); };
        QList<int> positions;
        for (int type : shown) {
            auto *button = strip->findChild<QToolButton *>(QStringLiteral("toolPalette_%1").arg(type));
            ASSERT_TRUE(button) << c.name << " " << type;
            positions.append(along(button));
        }
        QList<int> sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        if (c.inverted)
            std::reverse(sorted.begin(), sorted.end());
        EXPECT_EQ(positions, sorted) << c.name << ": the tools run " << (c.inverted ? "backwards" : "forwards");
        const int customize = along(strip->customizeButton());
        if (c.inverted)
            EXPECT_LT(customize, positions.last()) << c.name << ": the \"…\" button comes first";
        else
            EXPECT_GT(customize, positions.last()) << c.name << ": the \"…\" button comes last";
        EXPECT_EQ(horizontal ? strip->height() : strip->width(), ToolPaletteHostingView::thickness()) << c.name;
        // The strip lies in its corner of the visible canvas.
        const QRect visible = scroll->viewport()->geometry();
        const bool east = c.location == Location::northEast || c.location == Location::southEast;
        const bool south = c.location == Location::southWest || c.location == Location::southEast;
        EXPECT_EQ(strip->geometry().center().x() > visible.center().x(), east) << c.name;
        EXPECT_EQ(strip->geometry().center().y() > visible.center().y(), south) << c.name;
        saveLightAndDark(controller->window(), QStringLiteral("ToolsTest-strip-%1").arg(QLatin1String(c.name)));
    }
}

// A strip made while its room is small (a window opening, a window made smaller) takes its
// whole length again once the room grows: every tool and the "…" button show.
TEST_F(CanvasToolsTest, TheStripTakesItsWholeLengthWhenItsWindowGrowsAndInTheNextWindow)
{
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    const QList<int> all = strip->shownToolTypes();
    ASSERT_GE(all.size(), 10);
    const auto expectWhole = [&](ToolPaletteHostingView *shown, const char *when) {
        EXPECT_EQ(shown->shownToolTypes(), all) << when;
        EXPECT_TRUE(shown->hiddenTools().isEmpty()) << when;
        EXPECT_EQ(shown->size(), shown->sizeHint()) << when;
        ASSERT_TRUE(shown->customizeButton()) << when;
        EXPECT_TRUE(shown->rect().contains(shown->customizeButton()->geometry())) << when << ": the \"…\" button";
        for (int type : all) {
            auto *button = shown->findChild<QToolButton *>(QStringLiteral("toolPalette_%1").arg(type));
            ASSERT_TRUE(button) << when << " " << type;
            EXPECT_TRUE(shown->rect().contains(button->geometry())) << when << " " << type;
        }
    };
    expectWhole(strip, "at first");

    QWidget *window = controller->window();
    window->resize(700, 360);
    settle();
    EXPECT_FALSE(strip->hiddenTools().isEmpty()) << "a small window leaves tools off";
    const QSize held = strip->size();
    window->resize(1400, 1000);
    settle();
    EXPECT_GT(strip->size().height() + strip->size().width(), held.height() + held.width());
    expectWhole(strip, "after the window grew");

    // The next window opens with the stored placement, small until it is shown at its size.
    auto next = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    documents.addDocument(next);
    windows.showDocument(*next);
    TavloWindowController *other = AppTestSupport::showWindowOf(windows, *next, QSize(1400, 1000));
    settle();
    auto *scroll = qobject_cast<ZoomScrollView *>(other->window()->scrollArea());
    ASSERT_TRUE(scroll);
    auto *again = qobject_cast<ToolPaletteHostingView *>(scroll->toolView());
    ASSERT_TRUE(again) << "the tools stay on the canvas";
    expectWhole(again, "in the next window");
    other->window()->close();
    settle();
}

// Put on the canvas while the canvas is shorter than the whole strip, the strip shows the
// tools that fit, not only its grip and "…"; back in the sidebar, the column shows what its
// own height holds, not the strip's share.
TEST_F(CanvasToolsTest, ToolsPutOnAShortCanvasShowTheToolsThatFitAndTheColumnItsOwn)
{
    auto *palette = controller->window()->findChild<SidebarToolPalette *>();
    ASSERT_TRUE(palette);
    settle();
    const int inTallColumn = int(palette->toolButtons().size());
    ASSERT_GE(inTallColumn, 10);
    QWidget *window = controller->window();
    window->resize(1000, 360);
    settle();
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    settle();
    const QList<int> shown = strip->shownToolTypes();
    EXPECT_GE(shown.size(), 3) << "the strip shows the tools that fit";
    EXPECT_FALSE(strip->hiddenTools().isEmpty()) << "the room is short";
    for (int type : shown) {
        auto *button = strip->findChild<QToolButton *>(QStringLiteral("toolPalette_%1").arg(type));
        ASSERT_TRUE(button) << type;
        EXPECT_TRUE(strip->rect().contains(button->geometry())) << type;
    }
    ASSERT_TRUE(strip->customizeButton());
    EXPECT_TRUE(strip->rect().contains(strip->customizeButton()->geometry()));

    // Back in the sidebar of a tall window: the column's height holds every tool again.
    window->findChild<QAction *>(WindowCommandIds::ToggleCanvasTools)->trigger();
    settle();
    window->resize(1400, 1000);
    settle();
    palette = window->findChild<SidebarToolPalette *>();
    ASSERT_TRUE(palette && palette->isVisible());
    EXPECT_EQ(int(palette->toolButtons().size()), inTallColumn);
}

// A window made with the tools stored on the canvas (as at launch) offers to turn the strip in
// its "…" menu.
TEST_F(CanvasToolsTest, AStripMadeFromTheStoredPlacementOffersToTurn)
{
    ASSERT_TRUE(showCanvasTools());
    auto next = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    documents.addDocument(next);
    windows.showDocument(*next);
    TavloWindowController *other = AppTestSupport::showWindowOf(windows, *next, QSize(1400, 1000));
    settle();
    auto *scroll = qobject_cast<ZoomScrollView *>(other->window()->scrollArea());
    ASSERT_TRUE(scroll);
    auto *strip = qobject_cast<ToolPaletteHostingView *>(scroll->toolView());
    ASSERT_TRUE(strip && strip->customizeButton());
    auto *button = qobject_cast<CustomizePaletteToolsButton *>(strip->customizeButton());
    ASSERT_TRUE(button);
    button->validateMenu();
    QAction *turn = button->toolsMenu()->findChild<QAction *>(QStringLiteral("toolOrientationAction"));
    ASSERT_TRUE(turn);
    EXPECT_TRUE(turn->isVisible());
    EXPECT_EQ(turn->text(), strip->orientation() == ToolPaletteHostingView::Orientation::vertical
                                ? QStringLiteral("Display Horizontally")
                                : QStringLiteral("Display Vertically"));
    const auto before = strip->orientation();
    turn->trigger();
    settle();
    auto *turned = qobject_cast<ToolPaletteHostingView *>(scroll->toolView());
    ASSERT_TRUE(turned);
    EXPECT_NE(turned->orientation(), before);
    other->window()->close();
    settle();
}

// The strip is no child of the canvas: a right click on it, on a button or between them,
// never reaches the canvas, so no canvas menu opens.
TEST_F(CanvasToolsTest, ARightClickOnTheFloatingToolPaletteOpensNoCanvasMenu)
{
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    struct Counter : QObject
    {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            seen += event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu;
            return false;
        }
    } counter;
    view->installEventFilter(&counter);
    auto *button = strip->findChild<QToolButton *>(QStringLiteral("toolPalette_%1").arg(int(ToolType::Shape)));
    ASSERT_TRUE(button);
    for (QWidget *target : {static_cast<QWidget *>(button), static_cast<QWidget *>(strip)}) {
        const QPoint at = target == strip ? QPoint(strip->width() / 2, strip->height() - 3) : button->rect().center();
        QTest::mouseClick(target, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &menu);
        settle();
        // A right click on a tool opens that tool's options, never the canvas menu.
        EXPECT_EQ(PalettePopovers::openPopovers().size(), target == button ? 1 : 0);
        PalettePopovers::closePalettePopovers(nullptr);
        settle();
    }
    EXPECT_EQ(counter.seen, 0);
    // From the keyboard: a click in the stencil search field, Tab until the tool has the keyboard, then the
    // menu key or Shift+F10 opens its options too, and the canvas hears of none of it.
    auto *searchField = controller->window()->findChild<QLineEdit *>(QStringLiteral("stencilSearchField"));
    ASSERT_TRUE(searchField && searchField->isVisible());
    for (const auto &[key, modifiers, name] : {std::tuple {Qt::Key_Menu, Qt::KeyboardModifiers(), "the menu key"},
                                               std::tuple {Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier), "Shift+F10"}}) {
        SCOPED_TRACE(name);
        QTest::mouseClick(searchField, Qt::LeftButton, {}, searchField->rect().center());
        ASSERT_TRUE(searchField->hasFocus());
        settle();
        ASSERT_TRUE(AppTestSupport::tabTo(button)) << "Tab reaches the tool";
        AppTestSupport::pressInWindowOf(button, key, modifiers);
        EXPECT_EQ(PalettePopovers::openPopovers().size(), 1) << "a request without a right press opens the options";
        PalettePopovers::closePalettePopovers(nullptr);
        settle();
    }
    EXPECT_EQ(counter.seen, 0);
    // The same click on the canvas does open its menu.
    QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center());
    settle();
    EXPECT_EQ(counter.seen, 1);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    view->removeEventFilter(&counter);
}

// A tool button opens its tool's options on a right click, a long press or its arrow, with the
// tool made current and nothing selected; a plain click only chooses the tool.
// Reset in a tool's options header puts the graphic the tool draws with back on the canvas
// style: its own styles dropped, the theme's style taken up again, no skew and no flips.
TEST_F(CanvasToolsTest, ResetInTheToolsHeaderPutsItsGraphicBackOnTheCanvasStyle)
{
    auto theme = std::make_shared<VTModel>();
    GraphicPtr style = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    VFWithoutUndo(undo(), [&] {
        theme->addThemeGraphic(style, ThemeStyle::shape());
        model()->setTheme(theme);
    });
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    const GraphicPtr prototype = controller->prototypeForTool(int(ToolType::Shape), model());
    ASSERT_TRUE(prototype);
    prototype->setReferenceGraphic(nullptr);
    prototype->setStyleOverrides(StyleOverrides::bit(StyleOverride::Fill) | StyleOverrides::bit(StyleOverride::Shadow));
    prototype->setSkewX(20);
    prototype->flipHorizontally();
    prototype->flipVertically();

    auto *button = strip->findChild<ToolView *>(QStringLiteral("toolPalette_%1").arg(int(ToolType::Shape)));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    settle();
    const QList<QWidget *> open = PalettePopovers::openPopovers();
    ASSERT_FALSE(open.isEmpty());
    auto *header = open.last()->findChild<ToolHeaderView *>();
    ASSERT_TRUE(header);
    QAbstractButton *reset = header->command(QStringLiteral("reset"));
    ASSERT_TRUE(reset);
    QTest::mouseClick(reset, Qt::LeftButton);
    settle();
    EXPECT_EQ(prototype->styleOverrides() & StyleOverrides::resettable, 0u);
    EXPECT_EQ(prototype->referenceGraphic(), style) << "the theme's shape style again";
    EXPECT_EQ(prototype->skewX(), 0.0);
    EXPECT_FALSE(prototype->isFlippedHorizontally());
    EXPECT_FALSE(prototype->isFlippedVertically());
    PalettePopovers::closePalettePopovers(nullptr);
}

TEST_F(CanvasToolsTest, ToolTipsAndToolOptionsNameTheKeysOfThisKeyboard)
{
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    const QList<ToolView *> buttons = strip->findChildren<ToolView *>();
    ASSERT_FALSE(buttons.isEmpty());
    // Names of keys that a Linux keyboard does not have.
    const QStringList foreign {QStringLiteral("Option"), QStringLiteral("Command"), QStringLiteral("Cmd"),
                               QStringLiteral("\u2318"), QStringLiteral("\u2325"), QStringLiteral("\u2303")};
    const auto check = [&](const QString &text) {
        for (const QString &name : foreign)
            EXPECT_FALSE(text.contains(name)) << text.toStdString();
    };
    for (ToolView *button : buttons)
        check(button->toolTip());
    for (int type = int(ToolType::Selection); type <= int(ToolType::Browse); ++type)
        check(ToolHeaderView::helpText(type));

    // The keys named are those the tools take.
    const struct
    {
        ToolType type;
        const char *named;
    } keys[] = {{ToolType::Zoom, "Alt-click to zoom out"},
                {ToolType::Diagramming, "Alt-click to add a sibling"},
                {ToolType::Diagramming, "Ctrl-click to add an unconnected shape"},
                {ToolType::StyleBrush, "Alt-click to copy"},
                {ToolType::RubberStamp, "Alt-click to copy an object"},
                {ToolType::Magnet, "Alt-click a magnet to delete it"},
                {ToolType::PointEditor, "Ctrl-drag"}};
    for (const auto &key : keys) {
        auto *button = strip->findChild<ToolView *>(QStringLiteral("toolPalette_%1").arg(int(key.type)));
        ASSERT_TRUE(button) << key.named;
        EXPECT_TRUE(button->toolTip().contains(QString::fromUtf8(key.named))) << button->toolTip().toStdString();
    }
    EXPECT_TRUE(ToolHeaderView::helpText(int(ToolType::Selection)).contains(QStringLiteral("Ctrl- or Shift-click")));
    EXPECT_TRUE(ToolHeaderView::helpText(int(ToolType::Shape)).contains(QStringLiteral("Hold Ctrl to disable guides")));
}

TEST_F(CanvasToolsTest, AToolButtonOpensItsToolsOptionsAsAPersonAsksForThem)
{
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    auto button = [&](ToolType type) {
        return strip->findChild<ToolView *>(QStringLiteral("toolPalette_%1").arg(int(type)));
    };
    auto shape = ShapedGraphic::make(QRectF(100, 100, 50, 50));
    VFWithoutUndo(undo(), [&] { model()->addGraphic(shape); });
    view->selection()->clearAndSelectGraphics({shape});
    const auto optionsShown = [] {
        const QList<QWidget *> open = PalettePopovers::openPopovers();
        return open.isEmpty() ? nullptr : open.last()->findChild<ToolHeaderView *>();
    };

    // Right click on the zoom tool.
    ToolView *zoom = button(ToolType::Zoom);
    ASSERT_TRUE(zoom);
    modes->switchToSelectionMode();
    view->selection()->clearAndSelectGraphics({shape});
    QTest::mouseClick(zoom, Qt::RightButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(modes->currentTool(), tool("VTZoomTool"));
    EXPECT_TRUE(view->selection()->selectedGraphics().empty());
    ToolHeaderView *header = optionsShown();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->helpLabel()->text(), ToolHeaderView::helpText(int(ToolType::Zoom)));
    EXPECT_TRUE(header->command(QStringLiteral("help")));
    EXPECT_FALSE(header->command(QStringLiteral("clear"))) << "the zoom tool holds nothing to clear";
    PalettePopovers::closePalettePopovers(nullptr);
    settle();

    // A plain click chooses the tool and opens nothing.
    ToolView *shapeTool = button(ToolType::Shape);
    ASSERT_TRUE(shapeTool);
    QTest::mouseClick(shapeTool, Qt::LeftButton, {}, QPoint(8, 8));
    settle();
    EXPECT_EQ(modes->currentTool(), tool("VTShapeTool"));
    EXPECT_FALSE(optionsShown());

    // A long press opens them; its release is no click.
    modes->switchToTool(tool("VTSelectionTool"), true);
    ToolView *text = button(ToolType::Text);
    ASSERT_TRUE(text);
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::qWait(ToolView::LongPressMilliseconds + 150);
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(8, 8));
    settle();
    EXPECT_EQ(modes->currentTool(), tool("VTTextTool"));
    ASSERT_TRUE(optionsShown());
    PalettePopovers::closePalettePopovers(nullptr);
    settle();

    // The options arrow of a tool with options.
    modes->switchToTool(tool("VTSelectionTool"), true);
    ToolView *brush = button(ToolType::StyleBrush);
    ASSERT_TRUE(brush);
    ASSERT_FALSE(brush->optionsArrowRect().isEmpty());
    QTest::mouseClick(brush, Qt::LeftButton, {}, brush->optionsArrowRect().center());
    settle();
    EXPECT_EQ(modes->currentTool(), tool("VTStyleTool"));
    header = optionsShown();
    ASSERT_TRUE(header);
    for (const bool dark : {false, true}) {
        const QPalette before = QApplication::palette();
        if (dark)
            QApplication::setPalette(PaletteColors::darkPalette());
        settle();
        const QString suffix = dark ? QStringLiteral("-dark") : QString();
        TestPictures::save(PalettePopovers::openPopovers().last()->grab(), QStringLiteral("ToolsTest-style-brush-options%1.png").arg(suffix));
        TestPictures::save(controller->window()->grab(), QStringLiteral("ToolsTest-strip-with-options%1.png").arg(suffix));
        QApplication::setPalette(before);
    }
    auto *styles = PalettePopovers::openPopovers().last()->findChild<StyleToolPalette *>();
    ASSERT_TRUE(styles) << "the style brush lists the kinds of style it carries";
    QTest::mouseClick(styles->findChild<QPushButton *>(QStringLiteral("styleToolSelectNone")), Qt::LeftButton);
    settle();
    for (qint64 bit : {1, 2, 4, 8, 16, 32, 64, 128, 256})
        EXPECT_FALSE(styles->checkBoxForBit(bit)->isChecked()) << bit;
    QTest::mouseClick(styles->findChild<QPushButton *>(QStringLiteral("styleToolSelectAll")), Qt::LeftButton);
    settle();
    for (qint64 bit : {1, 2, 4, 8, 16, 32, 64, 128, 256})
        EXPECT_TRUE(styles->checkBoxForBit(bit)->isChecked()) << bit;
    styles->checkBoxForBit(4)->click();
    settle();
    EXPECT_FALSE(styles->checkBoxForBit(4)->isChecked());
    EXPECT_TRUE(styles->checkBoxForBit(1)->isChecked());
    PalettePopovers::closePalettePopovers(nullptr);
    settle();
}

// The zoom tool's options: the navigator's frame follows the window, a region drawn outside it
// zooms the window to it, and the zoom controls work.
TEST_F(CanvasToolsTest, TheZoomNavigatorFollowsTheWindowAndZoomsToADrawnRegion)
{
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    auto *zoomButton = strip->findChild<ToolView *>(QStringLiteral("toolPalette_%1").arg(int(ToolType::Zoom)));
    ASSERT_TRUE(zoomButton);
    zoomButton->runOptionsAction();
    settle();
    ASSERT_FALSE(PalettePopovers::openPopovers().isEmpty());
    auto *palette = PalettePopovers::openPopovers().last()->findChild<ZoomToolPalette *>();
    ASSERT_TRUE(palette);
    CanvasPreviewPalette *navigator = palette->navigator();
    ASSERT_TRUE(navigator);
    navigator->updateFrame();
    const QRectF frame = navigator->visibleFrame();
    EXPECT_TRUE(std::isfinite(frame.width()) && std::isfinite(frame.x()));
    EXPECT_GT(frame.width(), 0);

    // A scroll of the canvas moves the frame.
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    ASSERT_TRUE(scroll);
    controller->setZoom(4.0);
    settle();
    const QRectF zoomed = navigator->visibleFrame();
    EXPECT_LT(zoomed.width(), frame.width()) << "a closer look shows a smaller part";
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    settle();
    EXPECT_GT(navigator->visibleFrame().x(), zoomed.x());

    // Back to 100%, then a region drawn away from the frame zooms in.
    QTest::mouseClick(palette->button(QStringLiteral("actualSize")), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(controller->zoomLevel(), 1.0);
    navigator->updateFrame();
    const QRectF start = navigator->visibleFrame();
    QPointF from(start.right() + 4, start.bottom() - 4);
    if (from.x() + 30 > navigator->width())
        from = QPointF(2, 2);
    ASSERT_FALSE(start.contains(from));
    QTest::mousePress(navigator, Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(navigator, (from + QPointF(15, 5)).toPoint());
    QTest::mouseMove(navigator, (from + QPointF(25, 8)).toPoint());
    EXPECT_FALSE(navigator->selectRegion().isNull()) << "the dashed region is drawn";
    QTest::mouseRelease(navigator, Qt::LeftButton, {}, (from + QPointF(25, 8)).toPoint());
    settle();
    EXPECT_GT(controller->zoomLevel(), 1.0);
    EXPECT_LE(controller->zoomLevel(), 64.0);
    EXPECT_TRUE(navigator->selectRegion().isNull());
    QTest::mouseClick(palette->button(QStringLiteral("previous")), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(controller->zoomLevel(), 1.0);
    navigator->updateFrame();
    saveLightAndDark(PalettePopovers::openPopovers().last(), QStringLiteral("ToolsTest-zoom-options"));
    PalettePopovers::closePalettePopovers(nullptr);
    settle();
}

// Preferences the canvas follows --------------------------------------------------------------

// Each control of the canvas and appearance preferences, flipped as a person does, changes what
// the canvas does.
TEST_F(CanvasToolsTest, EveryCanvasPreferenceChangesWhatTheCanvasDoes)
{
    CanvasPreferences canvasPage;
    canvasPage.configure(QStringLiteral("Canvas"), CanvasPreferences::defaultsKeys(), nullptr);
    canvasPage.updateUI();
    AppearancePreferences appearancePage;
    appearancePage.configure(QStringLiteral("Appearance"), AppearancePreferences::defaultsKeys(), nullptr);
    appearancePage.updateUI();
    const auto flipBox = [&](const QString &key) {
        QCheckBox *box = canvasPage.preferenceView()->checkBoxForKey(key);
        ASSERT_TRUE(box) << key.toStdString();
        box->click();
    };
    const auto add = [&](const QRectF &rect, VTLayer *layer = nullptr) {
        auto shape = ShapedGraphic::make(rect);
        VFWithoutUndo(undo(), [&] { model()->addGraphic(shape, layer); });
        return shape;
    };
    SelectionHudPresenter *hud = controller->window()->graphicViewController()->selectionHud();
    const auto handleColourShown = [&](const QPointF &canvasPoint) {
        hud->hideSelectionHud();
        const QImage image = view->grab().toImage();
        const QPoint at = view->documentToView(canvasPoint).toPoint();
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (const QColor c = image.pixelColor(at + QPoint(dx, dy)); c.red() - c.blue() > 80)
                    return true;
        return false;
    };

    std::shared_ptr<ShapedGraphic> shape;
    VTLayer *firstLayer = model()->activeLayer();
    struct Row
    {
        const char *control;
        std::function<void()> scene;
        std::function<void()> flip;
        std::function<bool()> effect;
        bool effectBeforeTheFlip;
    };
    const Row rows[] = {
        {"Click through objects with no fill",
         [&] {
             shape = add(QRectF(100, 100, 200, 100));
             VFWithoutUndo(undo(), [&] { shape->setFillStyleDraws(false); });
         },
         [&] { flipBox(DrawingViewPreferences::VTClickThroughUnfilledPreferenceKey); },
         [&] {
             view->selection()->clearSelection();
             click(QPointF(200, 150));
             return view->selection()->selectedGraphics().empty();
         },
         false},
        {"Change active layer upon selection",
         [&] {
             VTLayer *other = nullptr;
             VFWithoutUndo(undo(), [&] { other = model()->newLayer(); });
             shape = add(QRectF(400, 100, 100, 100), other);
             model()->setActiveLayer(firstLayer);
         },
         [&] { flipBox(QStringLiteral("ChangeActiveLayerOnSelection")); },
         [&] {
             view->selection()->clearSelection();
             model()->setActiveLayer(firstLayer);
             click(QPointF(450, 150));
             return model()->activeLayer() == shape->layer();
         },
         false},
        {"Show Orientation handle",
         [&] { shape = add(QRectF(600, 150, 100, 100)); },
         [&] { flipBox(PreferencesController::DisplayRotationControlKey); },
         [&] {
             VFWithoutUndo(undo(), [&] { shape->setRotation(0); });
             view->selection()->clearAndSelectGraphic(shape);
             const QPointF knob = shape->pointForRotationKnob(view->knobScale());
             drag(knob, knob + QPointF(60, 40));
             return shape->rotation() != 0;
         },
         true},
        {"Control point size",
         [&] { shape = add(QRectF(800, 100, 100, 100)); },
         [&] {
             appearancePage.controlPointSizeSegmentedControl()->setSelectedSegment(2);
             appearancePage.controlPointSizeAction();
         },
         [&] {
             VFWithoutUndo(undo(), [&] { shape->setBounds(QRectF(800, 100, 100, 100)); });
             view->selection()->clearAndSelectGraphic(shape);
             // Just outside the reach of a medium handle at the bottom-right corner.
             drag(QPointF(905, 205), QPointF(945, 245));
             return shape->bounds().size() != QSizeF(100, 100);
         },
         false},
        {"Bezier control handles",
         [&] {
             shape = add(QRectF(200, 350, 200, 100));
             view->selection()->clearAndSelectGraphic(shape);
             modes->switchToTool(tool("VTBezierPointsTool"), true);
             drag(QPointF(200, 350), QPointF(240, 350), Qt::ControlModifier); // pulls handles out of a corner
         },
         [&] {
             ColorButton *well = appearancePage.bezierControlHandlesColorButton();
             well->setSelectedColor(QColor(255, 0, 0));
             emit well->colorChosen(well->selectedColor());
         },
         [&] { return handleColourShown(QPointF(180, 350)); },
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.control);
        row.scene();
        EXPECT_EQ(row.effect(), row.effectBeforeTheFlip) << "before the control is flipped";
        row.flip();
        settle();
        EXPECT_EQ(row.effect(), !row.effectBeforeTheFlip) << "after the control is flipped";
    }
    modes->switchToTool(tool("VTSelectionTool"), true);
}

TEST_F(CanvasToolsTest, KeysThatTypeNoLetterRecordedForToolsChooseThemOnTheCanvas)
{
    VTToolManager &manager = VTToolManager::sharedToolManager();
    std::vector<std::pair<VTTool *, char16_t>> factory;
    for (VTTool *each : manager.tools())
        factory.emplace_back(each, each->hotKey());
    const auto putBack = qScopeGuard([&] {
        for (const auto &[each, key] : factory)
            each->setHotKey(key);
    });
    KeyboardShortcutsController shortcuts(manager, {});
    KeyboardShortcutsWindow editor(shortcuts);
    const auto record = [&](const QString &label, int key, const QString &text) {
        for (const auto &shortcut : shortcuts.toolShortcuts()) {
            if (shortcut->archiveIdentifier() != label)
                continue;
            QKeySequenceEdit *recorder = editor.beginRecording(editor.itemForShortcut(shortcut.get()));
            ASSERT_TRUE(recorder);
            sendKey(recorder, QEvent::KeyPress, key, text);
            sendKey(recorder, QEvent::KeyRelease, key, text);
            emit recorder->editingFinished();
            QCoreApplication::processEvents();
            return;
        }
        ADD_FAILURE() << "no shortcut for " << label.toStdString();
    };
    struct Row
    {
        const char *label;
        int key;
        const char *text;
        const char *className;
        const char *shown;
    };
    const Row rows[] = {
        {"Diagramming", Qt::Key_Space, " ", "VTDiagramTool", "Space"},
        {"Pen", Qt::Key_F5, "", "VTPenTool", "F5"},
        {"Magnet", Qt::Key_Left, "", "VTMagnetTool", "Left"},
        {"Zoom", Qt::Key_Home, "", "VTZoomTool", "Home"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        record(QString::fromLatin1(row.label), row.key, QString::fromLatin1(row.text));
        VTTool *recorded = tool(row.className);
        EXPECT_EQ(recorded->hotKeyString(), QString::fromLatin1(row.shown)) << "not the first letter of the key's name";
        VTModePreferences page;
        ToolTableModel *table = page.toolModel();
        for (int r = 0; r < table->rowCount(); ++r) {
            if (manager.allTools()[r]->className == QString::fromLatin1(row.className)) {
                EXPECT_EQ(table->data(table->index(r, ToolTableModel::HotKeyColumn), Qt::DisplayRole).toString(),
                          QString::fromLatin1(row.shown))
                    << "the tools page spells the key as the tool does";
            }
        }
        modes->switchToSelectionMode();
        tap(view, row.key, QString::fromLatin1(row.text));
        EXPECT_EQ(modes->currentTool(), recorded) << "the key chooses the tool on the canvas";
    }
    modes->switchToSelectionMode();
    tap(view, Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(modes->currentTool(), tool("VTShapeTool")) << "S still belongs to the shape tool alone";
    modes->switchToSelectionMode();
}

TEST_F(CanvasToolsTest, ToolsReorderedInThePreferencesAreReorderedInTheWindow)
{
    VTToolManager &manager = VTToolManager::sharedToolManager();
    const auto putBack = qScopeGuard([&] { manager.reloadTools(true); });
    VTModePreferences page;
    ToolTableModel *table = page.toolModel();
    int magnetRow = -1;
    for (int row = 0; row < table->rowCount(); ++row)
        if (manager.allTools()[row]->className == QStringLiteral("VTMagnetTool"))
            magnetRow = row;
    ASSERT_GT(magnetRow, 0);
    QMimeData drag;
    drag.setData(ToolTableModel::RowDragType, QByteArray::number(magnetRow));
    ASSERT_TRUE(table->dropMimeData(&drag, Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(manager.tools().front(), tool("VTMagnetTool")) << "the registry takes the new order";
    tap(view, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(modes->currentTool(), tool("VTMagnetTool")) << "1 chooses the tool now first";
    modes->switchToSelectionMode();

    // The tool palette floating on the canvas follows the order and the tools switched off.
    ToolPaletteHostingView *strip = showCanvasTools();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->shownToolTypes().value(0), int(ToolType::Magnet));
    ASSERT_TRUE(table->setData(table->index(0, ToolTableModel::EnabledColumn), Qt::Unchecked, Qt::CheckStateRole));
    settle();
    EXPECT_FALSE(strip->shownToolTypes().contains(int(ToolType::Magnet))) << "a tool switched off leaves the palette";
    EXPECT_FALSE(strip->findChild<QToolButton *>(QStringLiteral("toolPalette_%1").arg(int(ToolType::Magnet))));
    ASSERT_TRUE(table->setData(table->index(0, ToolTableModel::EnabledColumn), Qt::Checked, Qt::CheckStateRole));
    settle();
    EXPECT_EQ(strip->shownToolTypes().value(0), int(ToolType::Magnet));
}

TEST_F(CanvasToolsTest, TheInspectorHUDShowsAsTheCanvasPreferenceSays)
{
    CanvasPreferences page;
    page.configure(QStringLiteral("Canvas"), CanvasPreferences::defaultsKeys(), nullptr);
    page.updateUI();
    QComboBox *when = page.preferenceView()->inspectorHUDPopUp();
    ASSERT_EQ(when->currentIndex(), 1) << "shown on selection by default";
    const auto choose = [&](int index) {
        when->setCurrentIndex(index);
        emit when->activated(index);
    };
    SelectionHudPresenter *hud = controller->window()->graphicViewController()->selectionHud();
    drawShape(QPointF(100, 100), QPointF(200, 200));
    drawShape(QPointF(300, 100), QPointF(400, 200));
    view->selection()->clearSelection();
    const QPointF onA(150, 150), onB(350, 150);

    enum Action { ClickA, ClickB, Command };
    struct Step
    {
        int choice; // the pop-up's item chosen first; -1 to keep it
        Action action;
        bool shown;
        const char *why;
    };
    const Step steps[] = {
        {-1, ClickA, true, "on selection: a new selection brings the HUD"},
        {-1, ClickA, false, "a click on the selection hides it"},
        {-1, ClickA, true, "and the next one brings it back"},
        {0, ClickB, false, "never: not shown on selection"},
        {-1, Command, true, "the HUD command shows it all the same"},
        {-1, ClickA, false, "until the selection changes"},
        {2, ClickB, false, "when clicked: a new selection leaves it hidden"},
        {-1, ClickB, true, "a click on the selection shows it"},
        {-1, ClickA, false, "and a new selection hides it again"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.why);
        if (step.choice >= 0)
            choose(step.choice);
        if (step.action == Command) {
            view->setFocus();
            ASSERT_TRUE(router.perform(CanvasCommandIds::ToggleHUD));
        } else {
            click(step.action == ClickA ? onA : onB);
        }
        EXPECT_EQ(hud->isShown(), step.shown);
    }
    choose(1);
}

TEST_F(CanvasToolsTest, TheToolBarChoosesToolsAndFollowsHotKeys)
{
    auto *bar = controller->window()->findChild<ToolBar *>();
    ASSERT_TRUE(bar);
    QAction *line = bar->actionForTool(tool("VTLineTool"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->toolTip().left(12), QStringLiteral("Line Tool (l"));
    line->trigger();
    EXPECT_EQ(modes->currentTool(), tool("VTLineTool"));
    tap(view, Qt::Key_Z, QStringLiteral("z"));
    EXPECT_TRUE(bar->actionForTool(tool("VTZoomTool"))->isChecked());
    EXPECT_FALSE(line->isChecked());
    EXPECT_EQ(controller->currentToolType(), int(ToolType::Zoom));
}

TEST_F(CanvasToolsTest, DrawnShapesLinesConnectionsAndTextAreThereAfterSavingAndReopening)
{
    const auto left = drawShape(QPointF(50, 50), QPointF(150, 150));
    const auto right = drawShape(QPointF(350, 50), QPointF(450, 150));
    modes->switchToTool(tool("VTConnectionTool"), false);
    drag(QPointF(100, 100), QPointF(400, 100));
    modes->switchToTool(tool("VTTextTool"), false);
    click(QPointF(100, 100));
    tap(view, Qt::Key_O, QStringLiteral("O"));
    tap(view, Qt::Key_K, QStringLiteral("K"));
    tap(view, Qt::Key_Escape, QString());
    modes->switchToTool(tool("VTLineTool"), false);
    drag(QPointF(100, 300), QPointF(300, 300));
    ASSERT_EQ(graphics().size(), 4u);
    // Kept in the build tree to look at: the tool bar and what was drawn.
    TestPictures::save(controller->window()->grab(), QStringLiteral("ToolsTest-drawn.png"));

    const QString path = sandbox.path(QStringLiteral("Drawn.tavlo"));
    Error error;
    ASSERT_TRUE(document->writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    auto reopened = std::make_shared<VTTavloDocument>();
    ASSERT_TRUE(reopened->readFromURL(path, {}, &error)) << error.toString().toStdString();
    VTModel *canvas = reopened->portfolio()->models().front().get();
    const GraphicList again = canvas->layerToAddGraphics()->graphics();
    ASSERT_EQ(again.size(), 4u);
    int lines = 0;
    int glued = 0;
    QStringList texts;
    for (const GraphicPtr &graphic : again) {
        if (const auto line = std::dynamic_pointer_cast<LineGraphic>(graphic)) {
            ++lines;
            glued += line->tail().isConnected() && line->head().isConnected();
        } else if (const auto solid = std::dynamic_pointer_cast<SolidGraphic>(graphic)) {
            texts << solid->textContents().text();
        }
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(glued, 1) << "the connection is still glued at both ends";
    EXPECT_TRUE(texts.contains(QStringLiteral("OK")));
}

TEST_F(CanvasToolsTest, TheActionToolRunsTheActionOfTheGraphicUnderTheRelease)
{
    const auto shape = drawShape(QPointF(100, 100), QPointF(200, 200));
    QList<QUrl> opened;
    Link::setURLOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    VFWithoutUndo(undo(), [&] { shape->setLink(std::make_shared<Link>(Link::withURL(QUrl(QStringLiteral("https://example.org/"))))); });
    modes->switchToTool(tool("VTBrowseTool"), true);
    hover(QPointF(150, 150));
    EXPECT_EQ(modes->targetGraphic(), shape.get());
    hover(QPointF(400, 400));
    EXPECT_EQ(modes->targetGraphic(), nullptr);
    // Pressing elsewhere and releasing over the shape runs its action.
    mouse(QEvent::MouseButtonPress, QPointF(400, 400));
    mouse(QEvent::MouseMove, QPointF(150, 150));
    mouse(QEvent::MouseButtonRelease, QPointF(150, 150));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});

    // Presenting, every graphic under the pointer is the target, in the presentation's highlight.
    const auto plain = drawShape(QPointF(300, 100), QPointF(400, 200));
    VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBehavior)->setIntegerValue(0);
    view->setPresentationMode(true);
    modes->switchToActionMode();
    const auto putBack = qScopeGuard([&] {
        view->setPresentationMode(false);
        VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBehavior)->setIntegerValue(0);
        Link::setURLOpener({});
    });
    hover(QPointF(350, 150));
    EXPECT_EQ(modes->targetGraphic(), plain.get()) << "without an action too";
    EXPECT_EQ(modes->targetHighlightMode(), int(VTAbstractDrawingView::presentationHighlightMode()));
    EXPECT_TRUE(modes->targetHighlightMode() & VTAbstractDrawingView::PresentationHighlightOutline);
    click(QPointF(350, 150));
    EXPECT_EQ(opened.size(), 1) << "a graphic without an action runs nothing";

    // A presentation that does not highlight on hovering leaves the target alone, yet a click
    // acts on the graphic under it.
    VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBehavior)->setIntegerValue(2);
    hover(QPointF(500, 500));
    EXPECT_EQ(modes->targetGraphic(), plain.get());
    click(QPointF(150, 150));
    EXPECT_EQ(opened.size(), 2) << "the click runs the action of the graphic it lands on";
}

// Presenting, the graphic under the pointer takes the highlight the presentation preferences
// choose: a glow in their colour that reaches their width out from its edge, and, when asked
// for, the badge of its action.
TEST_F(CanvasToolsTest, PresentingGlowsAroundTheGraphicUnderThePointerWithItsBadge)
{
    const auto shape = drawShape(QPointF(200, 200), QPointF(300, 280));
    VFWithoutUndo(undo(), [&] { shape->setLink(std::make_shared<Link>(Link::withURL(QUrl(QStringLiteral("https://example.org/"))))); });
    VFPreference *behaviour = VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBehavior);
    VFPreference *colour = VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightColor);
    VFPreference *width = VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightWidth);
    VFPreference *badge = VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBadge);
    const auto putBack = qScopeGuard([&] {
        view->setPresentationMode(false);
        for (VFPreference *preference : {behaviour, colour, width, badge})
            preference->restoreDefaultValue();
    });
    colour->setColorValue(VFColorValue {0.0, 0.6, 0.0, 1.0});
    width->setDoubleValue(8.0);
    controller->clearAndSelectGraphics({});
    view->setPresentationMode(true);
    modes->switchToActionMode();
    OverlayView *overlay = view->overlayView();
    ASSERT_TRUE(overlay);
    QWidget *surface = overlay->parentWidget();

    // What the overlay shows with the pointer over the shape, in overlay pixels.
    const auto hovered = [&](qint64 chosen, bool withBadge) {
        behaviour->setIntegerValue(chosen);
        badge->setBoolValue(withBadge);
        hover(QPointF(600, 600));
        settle();
        hover(QPointF(250, 240));
        settle();
        return surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = [&] {
        hover(QPointF(600, 600));
        settle();
        return surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }();
    // On the right edge, clear of the selection handles' places.
    const QPoint edge = overlay->canvasToOverlay().map(QPointF(300, 220)).toPoint();
    const auto greenAt = [](const QImage &image, const QPoint &point) {
        const QColor c = image.pixelColor(point);
        return c.green() - std::max(c.red(), c.blue());
    };

    const QImage glow = hovered(1, false);
    EXPECT_EQ(modes->targetGraphic(), shape.get()) << "the glow highlights on hovering";
    for (const int out : {2, 6}) {
        EXPECT_GT(greenAt(glow, edge + QPoint(out, 0)), 40) << out << " pixels out: "
                                                           << qPrintable(glow.pixelColor(edge + QPoint(out, 0)).name());
        EXPECT_EQ(greenAt(plain, edge + QPoint(out, 0)), 0) << "nothing green there before";
    }
    EXPECT_LT(greenAt(glow, edge + QPoint(7, 0)), greenAt(glow, edge + QPoint(2, 0))) << "it fades outwards";
    EXPECT_EQ(glow.pixelColor(edge + QPoint(20, 0)), plain.pixelColor(edge + QPoint(20, 0))) << "beyond its width";
    // The outline of the same width keeps closer to the edge.
    const QImage outline = hovered(0, false);
    EXPECT_GT(greenAt(outline, edge + QPoint(2, 0)), 40);
    EXPECT_EQ(outline.pixelColor(edge + QPoint(9, 0)), plain.pixelColor(edge + QPoint(9, 0)));

    // The badge of the link's action, where a link badge stands, only when it is asked for.
    const double scale = overlay->drawingScale();
    const QRect badgeArea = overlay->canvasToOverlay()
                                .mapRect(BadgeSlots::bounds(*shape, 0, scale))
                                .toAlignedRect()
                                .adjusted(2, 2, -2, -2);
    // Pixels of the badge's place that differ between two pictures.
    const auto changedIn = [&](const QImage &image, const QImage &without) {
        int changed = 0;
        for (int y = badgeArea.top(); y <= badgeArea.bottom(); ++y)
            for (int x = badgeArea.left(); x <= badgeArea.right(); ++x)
                changed += image.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        return changed;
    };
    ASSERT_FALSE(badgeArea.isEmpty());
    const int enough = badgeArea.width() * badgeArea.height() / 10;
    EXPECT_GT(changedIn(hovered(1, true), glow), enough) << "the badge is drawn over the glow";
    EXPECT_GT(changedIn(hovered(0, true), outline), enough) << "and over the outline";
    EXPECT_EQ(changedIn(hovered(1, false), glow), 0) << "not unless asked for";
}

TEST(GraphTextViewTest, SubscriptShrinksPlainRunsOnceAndUnscriptRestoresThePlainSize)
{
    AppTestSupport::ensureApplication();
    GraphTextView editor;
    TextAttributes attributes;
    attributes.character.fontSize = 12;
    editor.setContents(AttributedString(QStringLiteral("H2O"), attributes));
    editor.setSelectedRange({1, 1});
    editor.subscript();
    EXPECT_DOUBLE_EQ(editor.contents().characterAttributesAt(1).fontSize, 8.0) << "0.666 x 12 rounds to 8";
    EXPECT_EQ(editor.contents().characterAttributesAt(1).superscript, -1);
    editor.subscript();
    EXPECT_DOUBLE_EQ(editor.contents().characterAttributesAt(1).fontSize, 8.0) << "a lowered run keeps its size";
    EXPECT_DOUBLE_EQ(editor.contents().characterAttributesAt(0).fontSize, 12.0);
    editor.unscript();
    EXPECT_DOUBLE_EQ(editor.contents().characterAttributesAt(1).fontSize, 12.0);
    EXPECT_EQ(editor.contents().characterAttributesAt(1).superscript, 0);
}

TEST(GraphTextViewTest, ReturnEnterAndTabFollowThePreferences)
{
    Sandbox sandbox;
    AppTestSupport::ensureApplication();
    GraphTextView::registerDefaults();
    struct Row
    {
        bool tabInsertsTab;
        int key;
        const char *text;
        const char *expected; // what the text is afterwards
    };
    const Row rows[] = {
        {false, Qt::Key_Return, "\r", "a\n"},
        {false, Qt::Key_Tab, "\t", "a"},
        {true, Qt::Key_Tab, "\t", "a\t"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        VFPreference::preferenceForKey(GraphTextView::TabInsertsTabKey)->setBoolValue(row.tabInsertsTab);
        GraphTextView editor;
        editor.setContents(AttributedString(QStringLiteral("a")));
        QKeyEvent key(QEvent::KeyPress, row.key, {}, QString::fromLatin1(row.text));
        editor.keyPressEvent(&key);
        EXPECT_EQ(editor.contents().text(), QString::fromLatin1(row.expected));
    }
}

} // namespace
