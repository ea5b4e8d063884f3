// What one key costs in a document window: the work a key press starts and what it repaints,
// counted in the real window with the keys a person types.
#include "support/AppTestSupport.h"
#include "support/PaintCounter.h"
#include "support/TextWindow.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/TextEditor/GraphTextView.h>

#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/StyleEnums.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/TextAttributes.h>
#include <TavloShapes/TextStyles/VSLayoutManager.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace AppTestSupport;

namespace {

struct KeyResponse : TextWindowTest
{
    void SetUp() override
    {
        TextWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        QWidget *top = window->view->window();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        window->view->setFocus();
    }
};

} // namespace

TEST_F(KeyResponse, AKeyValidatesOnlyTheCommandsItsShortcutMayTrigger)
{
    // A command bound to a shortcut of its own, as the menus bind theirs, that counts how often
    // it is asked whether it may run.
    int validations = 0;
    int runs = 0;
    CommandContext context;
    context.addCommand(
        QStringLiteral("countedCommand"), [&](const QVariant &) { ++runs; },
        [&](CommandState &, const QVariant &) { ++validations; });
    router.addApplicationContext(&context);
    QAction action(QStringLiteral("Counted"));
    action.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F9")));
    window->view->window()->addAction(&action);
    router.bindAction(&action, QStringLiteral("countedCommand"));

    QTest::keyClick(window->view, Qt::Key_Right);
    QTest::keyClick(window->view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(validations, 0) << "keys of other shortcuts";
    ASSERT_TRUE(window->startTyping());
    QTest::keyClicks(window->view, QStringLiteral("abc"));
    EXPECT_EQ(validations, 0) << "typed letters";

    QTest::keyClick(window->view, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_GE(validations, 1);
    EXPECT_EQ(runs, 1) << "the command's own shortcut still runs it";
    router.removeContext(&context);
}

TEST_F(KeyResponse, ALetterTypedAloneAsksNoCommandOfControlAndThatLetter)
{
    // Asking some commands costs a pass over the canvas or a question to the display (Bring to
    // Front, Paste): a letter typed into a text must not ask those of its Ctrl shortcut.
    struct Case
    {
        const char *shortcut;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool asked;
    };
    const Case cases[] = {
        {"Ctrl+B", Qt::Key_B, Qt::NoModifier, false},
        {"Ctrl+Shift+F", Qt::Key_F, Qt::ShiftModifier, false},
        {"Ctrl+Alt+B", Qt::Key_B, Qt::ControlModifier, false},
        {"Meta+B", Qt::Key_B, Qt::NoModifier, false},
        {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, true},
        {"Ctrl+Alt+B", Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, true},
        // A shortcut's key may lie on the shifted level: Ctrl++ is typed as Ctrl+Shift+=.
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, true},
    };
    CanvasTextEditing *editing = window->startTyping();
    ASSERT_TRUE(editing);
    for (const Case &test : cases) {
        int validations = 0;
        CommandContext context;
        context.addCommand(
            QStringLiteral("countedCommand"), [](const QVariant &) {},
            [&](CommandState &, const QVariant &) { ++validations; });
        router.addApplicationContext(&context);
        QAction action(QStringLiteral("Counted"));
        action.setShortcut(QKeySequence(QString::fromLatin1(test.shortcut)));
        window->view->window()->addAction(&action);
        router.bindAction(&action, QStringLiteral("countedCommand"));
        QTest::keyClick(window->view, test.key, test.modifiers);
        EXPECT_EQ(validations > 0, test.asked)
            << test.shortcut << " by " << QKeySequence(test.key | test.modifiers).toString().toStdString();
        window->view->window()->removeAction(&action);
        router.removeContext(&context);
    }
    ASSERT_TRUE(editing->editor());
    const QString typed = editing->editor()->contents().text();
    EXPECT_TRUE(typed.endsWith(QStringLiteral("bfb"))) << "the letters still go into the text: " << typed.toStdString();
}

TEST_F(KeyResponse, ATypedLetterRepaintsItsGraphicAndNotTheWholeCanvas)
{
    // Two more shapes beside the one typed into, behind it (Return types into the frontmost
    // of a selection), selected with it or not: typing repaints neither of them.
    const GraphicPtr below = ShapedGraphic::make(QRectF(100, 260, 120, 80));
    const GraphicPtr beside = ShapedGraphic::make(QRectF(360, 100, 120, 80));
    VTLayer *layer = window->shape->layer();
    VFWithoutUndo(window->document->undoManager(),
                  [&] { window->shape->model()->insertGraphics({below, beside}, layer->graphics().size(), layer); });
    VTSelection *selection = window->controller->viewModel()->currentSelection();
    OverlayView *overlay = window->controller->window()->graphicViewController()->overlayView();
    ASSERT_TRUE(overlay);
    const std::pair<const char *, GraphicList> selections[] = {
        {"one selected", {window->shape}},
        {"three selected", {window->shape, below, beside}},
    };
    for (const auto &[name, selected] : selections) {
        selection->clearAndSelectGraphic(window->shape);
        selection->selectGraphics(selected);
        ASSERT_TRUE(window->startTyping()) << name;
        settleEvents();
        const QRect shape = window->view->documentToView(window->shape->bounds()).toAlignedRect();
        for (const Qt::Key key : {Qt::Key_X, Qt::Key_Backspace}) {
            PaintCounter canvas(*window->view);
            // The layer over the canvas (badges, knobs, guides) repaints no more of itself.
            PaintCounter over(*overlay);
            QTest::keyClick(window->view, key);
            settleEvents();
            EXPECT_GE(canvas.paints, 1) << name << ", key " << key;
            const QRect painted = canvas.area.boundingRect();
            // Around the shape: its text's box may reach over it (a replaced selection repaints
            // the whole box), never out to the shapes beside it (below).
            EXPECT_TRUE(painted.intersects(shape)) << name << ", key " << key;
            EXPECT_LT(painted.width() * painted.height(), window->view->width() * window->view->height() / 4)
                << name << ", key " << key;
            const QRect overPainted = over.area.boundingRect();
            EXPECT_LT(overPainted.width() * overPainted.height(), overlay->width() * overlay->height() / 4)
                << name << ", key " << key;
            for (const GraphicPtr &other : {below, beside}) {
                const QRect away = window->view->documentToView(other->bounds()).toAlignedRect();
                EXPECT_FALSE(canvas.area.intersects(away)) << name << ", key " << key;
                const QPoint toOverlay = overlay->mapFromGlobal(window->view->mapToGlobal(QPoint()));
                EXPECT_FALSE(over.area.intersects(away.translated(toOverlay))) << name << ", key " << key;
            }
        }
        QTest::keyClick(window->view, Qt::Key_Escape);
        settleEvents();
    }
}

// A key typed into a long text repaints the lines it changed and the caret, and the window
// then shows what a full repaint draws: each letter at once and no stale pixel, as a line wraps,
// Return splits a paragraph, Backspace joins two, the caret moves, and the box grows to fit.
TEST_F(KeyResponse, AKeyInALongTextRepaintsWhatItChangedAndLeavesNoStalePixels)
{
    const QStringList words = QStringLiteral("the quick brown fox jumps over a lazy dog while every shape keeps its own text "
                                             "and lines run between them on canvas of many pages with notes written beside")
                                  .split(QLatin1Char(' '));
    QStringList paragraphs;
    for (int p = 0; p < 8; ++p) {
        QStringList paragraph;
        for (int w = 0; w < 16; ++w)
            paragraph.append(words[(p * 7 + w * 3) % words.size()]);
        paragraphs.append(paragraph.join(QLatin1Char(' ')));
    }
    const std::shared_ptr<ShapedGraphic> shape = window->shape;
    VFWithoutUndo(window->document->undoManager(), [&] {
        shape->setBounds(QRectF(20, 20, 330, 520));
        shape->setTextPlacement(VTTextVerticalPlacement::Top);
        shape->setTextContents(AttributedString(paragraphs.join(QLatin1Char('\n')), defaultTextAttributes()));
    });
    TavloView *view = window->view;
    QWidget *top = view->window();
    // Room for the whole box beside the sidebars, above the status bar.
    top->resize(std::max(top->width(), 1200), std::max(top->height(), 900));
    settleEvents();
    CanvasTextEditing *editing = window->startTyping();
    ASSERT_TRUE(editing);
    // Return selects all of the text; the right arrow takes the caret to its end.
    QTest::keyClick(view, Qt::Key_Right);
    settleEvents();
    const QRect box = view->documentToView(shape->bounds()).toAlignedRect();
    ASSERT_TRUE(view->visibleRegion().boundingRect().contains(box)) << "the whole box shows";

    // The canvas's pixels on screen and as a full repaint draws them now.
    const QRect area(view->mapTo(top, QPoint()), view->visibleRegion().boundingRect().size());
    const auto onScreen = [&] {
        const QImage screen = top->screen()->grabWindow(top->winId()).toImage();
        const qreal ratio = screen.devicePixelRatio();
        return screen.copy(QRect(area.topLeft() * ratio, area.size() * ratio)).convertToFormat(QImage::Format_RGB32);
    };
    const auto repainted = [&] { return top->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };
    const auto stalePixels = [](const QImage &shown, const QImage &fresh) {
        if (shown.size() != fresh.size())
            return -1;
        int stale = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = fresh.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 || std::abs(qBlue(a) - qBlue(b)) > 8)
                    ++stale;
            }
        return stale;
    };
    // The first paragraph's lines, in view units.
    const auto firstParagraph = [&] {
        const VSStyledTextView *editor = editing->editor();
        const QRectF lines = editor->layoutManager().layout().paragraphAreas().front().area;
        return view->documentToView(shape->textArea()->editorTransform().mapRect(lines)).toAlignedRect();
    };
    const auto lineCount = [&] { return editing->editor()->layoutManager().layout().lineCount(); };

    struct Step
    {
        const char *what;
        std::function<void()> press;
        bool repaintsTheTop; // the first paragraph's lines, which stay as they were when false
    };
    const auto type = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [=] { QTest::keyClick(view, key, modifiers); };
    };
    int linesBefore = 0;
    const Step steps[] = {
        {"a letter at the end", type(Qt::Key_X), false},
        {"another letter", type(Qt::Key_Y), false},
        {"a word wrapping the last line",
         [&] {
             linesBefore = lineCount();
             while (lineCount() == linesBefore)
                 QTest::keyClicks(view, QStringLiteral(" wrap"));
         },
         false},
        {"Return", type(Qt::Key_Return), false},
        {"a letter in the new paragraph", type(Qt::Key_Z), false},
        {"Backspace twice, joining the paragraphs", [&] { type(Qt::Key_Backspace)(); type(Qt::Key_Backspace)(); }, false},
        {"the caret to the start",
         [&] {
             for (int line = lineCount(); line > 0; --line)
                 QTest::keyClick(view, Qt::Key_Up);
             QTest::keyClick(view, Qt::Key_Home);
         },
         true},
        {"a letter at the start", type(Qt::Key_A), true},
        {"Return at the start", type(Qt::Key_Return), true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const QRect first = firstParagraph();
        const QImage before = onScreen();
        PaintCounter canvas(*view);
        step.press();
        settleEvents();
        // Read before the fresh repaint below, which paints all of the canvas.
        const QRegion painted = canvas.area;
        const QImage shown = onScreen();
        EXPECT_NE(shown, before) << "the key shows";
        EXPECT_EQ(stalePixels(shown, repainted()), 0);
        EXPECT_EQ(painted.intersects(first), step.repaintsTheTop);
        if (!step.repaintsTheTop) {
            EXPECT_NE(painted.intersected(box), QRegion(box)) << "not the whole box";
        }
    }
    ASSERT_GT(lineCount(), linesBefore);

    // A box that grows with its text is repainted whole as it grows.
    VFWithoutUndo(window->document->undoManager(), [&] { shape->setTextFlow(VTTextFlow::ResizeToFit); });
    settleEvents();
    const QSizeF size = shape->bounds().size();
    PaintCounter canvas(*view);
    for (int line = lineCount(); line > 0; --line)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, QStringLiteral("grown"));
    settleEvents();
    ASSERT_NE(shape->bounds().size(), size) << "the box grew";
    const QRect grown = view->documentToView(shape->bounds()).toAlignedRect();
    EXPECT_EQ(canvas.area.intersected(grown), QRegion(grown));
    EXPECT_EQ(stalePixels(onScreen(), repainted()), 0);
}

// A nudge refreshes the shown geometry palette once; a typed letter changes nothing the
// shown font palette tells (the attributes where the letters go stay), so it is left alone.
// The palettes of the sidebar's hidden tabs are passed by.
TEST_F(KeyResponse, AKeyRefreshesTheShownInspectorAtMostOnceAndAHiddenOneNotAtAll)
{
    TavloViewModel &viewModel = *window->controller->viewModel();
    struct Case
    {
        const char *name;
        PaletteType palette;
        std::shared_ptr<InspectorViewModel> shown;
        bool typing;
        Qt::Key key;
        int refreshes;
    };
    const Case cases[] = {
        {"a nudge", PaletteType::geometry, viewModel.geometryViewModel.get(), false, Qt::Key_Right, 1},
        {"a typed letter", PaletteType::font, viewModel.textStyleViewModel.get(), true, Qt::Key_X, 0},
    };
    for (const Case &c : cases) {
        InspectorsMenu::openPalette(*window->controller, c.palette);
        settleEvents();
        if (c.typing) {
            ASSERT_TRUE(window->startTyping()) << c.name;
        }
        settleEvents();
        ASSERT_TRUE(c.shown) << c.name;
        ASSERT_FALSE(c.shown->mayPassBy()) << c.name << ": the palette is shown";
        InspectorViewModelList hidden;
        for (const std::shared_ptr<InspectorViewModel> &palette : viewModel.graphicPalettes.get())
            if (palette->mayPassBy())
                hidden.push_back(palette);
        ASSERT_FALSE(hidden.empty()) << c.name << ": the sidebar's other tabs are built and hidden";

        int shownRefreshes = 0;
        int hiddenRefreshes = 0;
        const NotificationToken shownCount = c.shown->observeRefresh([&](int) { ++shownRefreshes; });
        std::vector<NotificationToken> hiddenCounts;
        for (const std::shared_ptr<InspectorViewModel> &palette : hidden)
            hiddenCounts.push_back(palette->observeRefresh([&](int) { ++hiddenRefreshes; }));
        QTest::keyClick(window->view, c.key);
        settleEvents();
        EXPECT_EQ(shownRefreshes, c.refreshes) << c.name;
        EXPECT_EQ(hiddenRefreshes, 0) << c.name;
    }
}

// A nudge moves the selection as a whole: of the palettes shown beside the canvas it refreshes
// those that show where the selection is, which show it moved, and leaves the others as they
// are. Those still follow what comes next: a change of the shape, a resize, undo, another
// selection.
TEST_F(KeyResponse, ANudgeRefreshesThePalettesThatShowWhereTheSelectionIsAndTheOthersFollowLaterChanges)
{
    TavloViewModel &viewModel = *window->controller->viewModel();
    InspectorsMenu::openPalette(*window->controller, PaletteType::smart);
    settleEvents();
    const std::shared_ptr<GeometryViewModel> geometry = viewModel.geometryViewModel.get();
    const std::shared_ptr<ShapeViewModel> shapes = viewModel.shapeViewModel.get();
    const std::shared_ptr<TextPositionViewModel> text = viewModel.textPositionViewModel.get();
    for (const std::shared_ptr<InspectorViewModel> &shown : std::initializer_list<std::shared_ptr<InspectorViewModel>> {geometry, shapes, text})
        ASSERT_FALSE(shown->mayPassBy()) << "the smart palette shows the geometry, the shape and the text position";
    const std::shared_ptr<ShapedGraphic> other = ShapedGraphic::make(QRectF(400, 300, 50, 50));
    VFWithoutUndo(window->document->undoManager(), [&] { window->document->portfolio()->models().front()->addGraphics({other}); });
    settleEvents();
    const auto x = [&] { return geometry->graphicXPosition().wrappedValue().singleValue().value_or(-1); };
    const auto width = [&] { return geometry->width().wrappedValue().singleValue().value_or(UnitValue()).value; };
    const auto shapeName = [&] {
        const auto &shown = shapes->flattened()->shape().wrappedValue().singleValue();
        return shown && shown->shape ? shown->shape->shapeName() : QString();
    };
    const double startX = x();
    UndoManager *undo = window->document->undoManager();

    struct Row
    {
        const char *name;
        std::function<void()> cause;
        double x;
        double width;
        QString shape;
        bool styleRefreshes;
    };
    const Row rows[] = {
        {"a nudge", [&] { QTest::keyClick(window->view, Qt::Key_Right); }, startX + 1, 200, QStringLiteral("Rectangle"), false},
        {"another nudge", [&] { QTest::keyClick(window->view, Qt::Key_Down); }, startX + 1, 200, QStringLiteral("Rectangle"), false},
        {"a new shape", [&] { window->shape->setShape(Shape::shapeWithShapeName(QStringLiteral("Circle"))); }, startX + 1, 200,
         QStringLiteral("Circle"), true},
        {"a resize", [&] { window->shape->setBounds(window->shape->bounds().adjusted(0, 0, 40, 0)); }, startX + 1, 240,
         QStringLiteral("Circle"), true},
        {"the resize undone", [&] { undo->undo(); }, startX + 1, 200, QStringLiteral("Circle"), true},
        {"the new shape undone", [&] { undo->undo(); }, startX + 1, 200, QStringLiteral("Rectangle"), true},
        {"the nudges undone", [&] { undo->undo(); undo->undo(); }, startX, 200, QStringLiteral("Rectangle"), true},
        {"another selection", [&] { viewModel.currentSelection()->clearAndSelectGraphic(other); }, startX + 300, 50,
         QStringLiteral("Rectangle"), true},
        {"a nudge of it", [&] { QTest::keyClick(window->view, Qt::Key_Left); }, startX + 299, 50, QStringLiteral("Rectangle"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int geometryRefreshes = 0;
        int styleRefreshes = 0;
        const NotificationToken geometryCount = geometry->observeRefresh([&](int) { ++geometryRefreshes; });
        const NotificationToken shapeCount = shapes->observeRefresh([&](int) { ++styleRefreshes; });
        const NotificationToken textCount = text->observeRefresh([&](int) { ++styleRefreshes; });
        undo->closeAutomaticGroup();
        row.cause();
        undo->closeAutomaticGroup();
        settleEvents();
        EXPECT_EQ(geometryRefreshes, 1);
        EXPECT_EQ(styleRefreshes > 0, row.styleRefreshes);
        EXPECT_DOUBLE_EQ(x(), row.x);
        EXPECT_DOUBLE_EQ(width(), row.width);
        EXPECT_EQ(shapeName(), row.shape);
    }
}
