// The style widget: chit selection and dragging in the matrix, which chits a selection
// shows, and how refresh requests are filtered and merged.

#include "support/TestStyles.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/Controls/ControlHelpers.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/Styles/VTStyleToolDelegate.h>
#include <TavloUI/Styles/VTStyleWidgetController.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A window controller that writes styles as binary property lists and has one tool.
class FakeWindowController : public VTStyleToolDelegate
{
public:
    // Binary data that readStyle can turn back into a dictionary, so tests can look inside a drag.
    // With `refuse` set there is no data, and the matrix then has to give up the drag.
    std::optional<QByteArray> dataForStyle(const PlistDictionary &style) override
    {
        if (refuse)
            return std::nullopt;
        return PlistIO::write(Plist(style), PlistIO::Format::Binary);
    }
    // The number 3 has no meaning beyond agreeing with the two methods below.
    int currentToolType() const override { return 3; }
    // False until a test sets `inspecting`, so by default a refresh passes the tool over and goes
    // on to the selection.
    bool isInspectingTool(int toolType) const override { return inspecting && toolType == 3; }
    GraphicPtr prototypeFor(int toolType, VTModel *) const override { return toolType == 3 ? prototype : nullptr; }

    bool refuse = false;
    bool inspecting = false;
    GraphicPtr prototype;
};

// A matrix that records its drags instead of running them.
class RecordingMatrix : public VTStyleMatrix
{
public:
    std::vector<StyleDrag> drags;

protected:
    // Nothing here waits for a drop, so a test can send a mouse move and look at `drags` directly
    // afterwards.
    void startDrag(const StyleDrag &drag, const QPointF &) override { drags.push_back(drag); }
};

// A view with the focus that supplies graphics of its own.
class SourceView : public QLineEdit, public VTStyleWidgetDataSource
{
public:
    GraphicList graphics;
    // Asked for only while this view has the focus. The list is returned by value, so a test
    // changes what is shown by assigning `graphics` and refreshing again.
    GraphicList selectedGraphics() const override { return graphics; }
};

// Undoes FakeWindowController::dataForStyle, giving access to the kinds and styles inside the
// dragged bytes.
PlistDictionary readStyle(const QByteArray &data)
{
    Error error;
    return PlistIO::read(data, &error).toDictionary();
}

// Every call makes a new graphic, but two calls with the same colour give equal styles. Shapes of
// different colours differ in the fill alone, which the selection tests rely on.
std::shared_ptr<ShapedGraphic> filled(const VTColor &colour)
{
    auto shape = ShapedGraphic::make(QRectF(0, 0, 30, 30));
    giveFillAndStroke(*shape, colour, 1);
    return shape;
}

struct StyleMatrixTest : ::testing::Test
{
    void SetUp() override
    {
        ensureApplication();
        // The matrix gets its drag data from this delegate; without one, no drag is made.
        matrix.setStyleToolDelegate(&controller);
        // Fill, stroke, shadow, image, shape, font, text position: seven chits of one shape.
        const int kinds[] = {1, 2, 4, 16, 32, 8, 256};
        // The grid has to exist before cells can be put at its positions. Each cell is then handed
        // over to the matrix, which owns it from there on.
        matrix.renewRows(1, 7);
        for (int i = 0; i < 7; ++i) {
            auto cell = std::make_unique<VTStyleCell>();
            cell->setCellStyle(kinds[i], shape);
            matrix.putCell(std::move(cell), 0, i);
        }
        // The matrix stands in no layout and is never shown here, so it must be given its size by
        // hand before mouse positions and drag images are taken from it.
        matrix.resize(matrix.sizeHint());
    }
    QPoint centreOf(int row, int column) const { return matrix.cellFrameAtRow(row, column).center(); }
    // Reads the on state of the cells in row 0. The columns come out in rising order, whatever the
    // order of the clicks.
    std::vector<int> selectedColumns() const
    {
        std::vector<int> columns;
        for (int c = 0; c < matrix.numberOfColumns(); ++c)
            if (matrix.cellAtRow(0, c)->state())
                columns.push_back(c);
        return columns;
    }
    void click(int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&matrix, Qt::LeftButton, modifiers, centreOf(0, column));
    }

    FakeWindowController controller;
    std::shared_ptr<ShapedGraphic> shape = filled(VTColor::srgb(0, 0.5, 0));
    // Declared last and so destroyed first, while the controller it points to still exists.
    RecordingMatrix matrix;
};

TEST_F(StyleMatrixTest, AClickSelectsJustThatChit)
{
    click(1);
    click(3);
    EXPECT_EQ(selectedColumns(), std::vector<int>{3});
    EXPECT_EQ(matrix.selectedCell(), matrix.cellAtRow(0, 3));
    EXPECT_TRUE(matrix.drags.empty());
}

TEST_F(StyleMatrixTest, CtrlTogglesAndShiftExtendsFromTheFirstSelectedChit)
{
    click(2, Qt::ControlModifier);
    click(6, Qt::ControlModifier);
    EXPECT_EQ(selectedColumns(), (std::vector<int>{2, 6}));
    // The range runs from 2, the first selected chit, to 4 and is added to what is selected, so 6
    // stays. Had it started from 6, the chit clicked last, 5 would be selected and 3 would not.
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(selectedColumns(), (std::vector<int>{2, 3, 4, 6}));
    // Chit 6 is already on, so this Ctrl click takes it out again and leaves the range alone.
    click(6, Qt::ControlModifier);
    EXPECT_EQ(selectedColumns(), (std::vector<int>{2, 3, 4}));
}

TEST_F(StyleMatrixTest, ADragInAVerticalMatrixSelectsARangeOfRows)
{
    RecordingMatrix column;
    column.setIsHorizontal(false);
    column.renewRows(5, 1);
    column.resize(column.sizeHint());
    const QPoint from = column.cellFrameAtRow(1, 0).center();
    const QPoint to = column.cellFrameAtRow(3, 0).center();
    QTest::mousePress(&column, Qt::LeftButton, {}, from);
    // The event is built by hand with no button as its cause but the left one held down, which is
    // how Qt reports movement during a press.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), column.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&column, &move);
    QTest::mouseRelease(&column, Qt::LeftButton, {}, to);
    std::vector<int> rows;
    for (int r = 0; r < 5; ++r)
        if (column.cellAtRow(r, 0)->state())
            rows.push_back(r);
    // Moving along the column of chits selects, with row 2 included although the mouse never
    // reported a position there. Moving across a row of chits starts a style drag instead, as the
    // tests below show.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(column.drags.empty());
}

TEST_F(StyleMatrixTest, AOneChitMatrixNeverKeepsItsChitSelected)
{
    RecordingMatrix single;
    single.renewRows(1, 1);
    single.resize(single.sizeHint());
    QTest::mouseClick(&single, Qt::LeftButton, {}, single.cellFrameAtRow(0, 0).center());
    // With a single chit there is nothing to choose between, so the click must leave it off.
    EXPECT_TRUE(single.selectedCells().empty());
}

TEST_F(StyleMatrixTest, DraggingAnUnselectedChitDragsOnlyItsStyle)
{
    click(0, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    const QPoint from = centreOf(0, 1);
    QTest::mousePress(&matrix, Qt::LeftButton, {}, from);
    // Twenty pixels straight down leads across the row and not along it, so the move starts a drag
    // and does not extend the selection.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 20)), matrix.mapToGlobal(QPointF(from + QPoint(0, 20))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&matrix, &move);
    ASSERT_EQ(matrix.drags.size(), 1u);
    const PlistDictionary style = readStyle(matrix.drags.front().data);
    // Column 1 holds kind 2. Were the selected chits dragged along, their bits 1 and 4 would be in
    // here as well, giving 7.
    EXPECT_EQ(style.integerValue(QString::fromLatin1(VTStyleCell::StyleTypeKey)), 2);
    EXPECT_EQ(matrix.drags.front().image.size(), matrix.cellSize());
    // A lone chit is dragged with an image of its own size, placed at the corner of its cell; a
    // dragged selection uses the whole matrix, as the next test shows.
    EXPECT_EQ(matrix.drags.front().origin, QPointF(matrix.cellFrameAtRow(0, 1).topLeft()));
    // The selection is left as it was.
    EXPECT_EQ(selectedColumns(), (std::vector<int>{0, 2}));
}

TEST_F(StyleMatrixTest, DraggingASelectedChitDragsTheWholeSelection)
{
    click(0, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    // Called without the mouse so that the origin can be chosen: for a selection the point comes
    // back unchanged in `origin`.
    auto drag = matrix.styleDragForCellAtRow(0, 2, QPointF(3, 4));
    ASSERT_TRUE(drag);
    // These are the kinds in columns 0 and 2, not the column numbers: 1 | 4 is 5.
    EXPECT_EQ(readStyle(drag->data).integerValue(QString::fromLatin1(VTStyleCell::StyleTypeKey)), 1 | 4);
    EXPECT_EQ(drag->image.size(), matrix.size());
    EXPECT_EQ(drag->origin, QPointF(3, 4));
    // The chits are drawn off, then on again.
    EXPECT_EQ(selectedColumns(), (std::vector<int>{0, 2}));
    // An unselected chit's part of the image stays empty.
    EXPECT_EQ(drag->image.pixelColor(centreOf(0, 1)).alpha(), 0);
    // The counterpart to the empty part: without this check an entirely blank image would pass as
    // well.
    EXPECT_NE(drag->image.pixelColor(centreOf(0, 0)).alpha(), 0);
}

TEST_F(StyleMatrixTest, NoDataNoDrag)
{
    controller.refuse = true;
    EXPECT_FALSE(matrix.styleDragForCellAtRow(0, 0, {}));
    // Set back so that the next refusal can only come from the missing delegate.
    controller.refuse = false;
    matrix.setStyleToolDelegate(nullptr);
    EXPECT_FALSE(matrix.styleDragForCellAtRow(0, 0, {}));
    // Column 9 lies outside the seven columns; asking for it must give no drag instead of reading
    // a cell that is not there.
    EXPECT_FALSE(matrix.styleDragForCellAtRow(0, 9, {}));
}

TEST_F(StyleMatrixTest, DoubleClickBringsUpTheInspectorsOfTheChitsKinds)
{
    QSet<QString> shown;
    // The presenter is shared by all matrices and holds a reference to the local `shown`, so it
    // has to be cleared before this test returns.
    VTStyleMatrix::setInspectorPresenter([&](const QSet<QString> &identifiers) { shown = identifiers; });
    QTest::mouseDClick(&matrix, Qt::LeftButton, {}, centreOf(0, 0));
    VTStyleMatrix::setInspectorPresenter({});
    EXPECT_EQ(shown, QSet<QString>{QStringLiteral("com.vantaworks.VantaTavlo.FillInspector")});

    // Stroke has no preferred inspector of its own. Kinds that do have one give one identifier
    // each, the line inspector ahead of the shape inspector, and the full mask gives seven.
    EXPECT_TRUE(VTStyleMatrix::preferredInspectorIdentifiers(2).isEmpty());
    EXPECT_EQ(VTStyleMatrix::preferredInspectorIdentifiers(128 | 32),
              (QStringList{QStringLiteral("com.vantaworks.VantaTavlo.LineInspector"),
                           QStringLiteral("com.vantaworks.VantaTavlo.ShapeInspector")}));
    EXPECT_EQ(VTStyleMatrix::preferredInspectorIdentifiers(0xFFFFFF).size(), 7);
}

struct StyleWidgetTest : ::testing::Test
{
    void SetUp() override
    {
        ensureApplication();
        widget = VTStyleWidgetController::styleWidgetController();
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(widget->view());
        plain = new QLineEdit;
        layout->addWidget(plain);
        source = new SourceView;
        layout->addWidget(source);
        viewModel = std::make_shared<TestViewModel>(doc.canvas);
        widget->setViewModel(viewModel, &controller);
        // The window must be shown and active before focus can be given. A hidden widget would not
        // refresh either, as a later test checks.
        window.show();
        QApplication::setActiveWindow(&window);
        // A plain line edit supplies no graphics, so a refresh does not stop at the focus and goes
        // on to the tool and the selection.
        plain->setFocus();
    }

    // Unused chits stay in the matrices and are only made transparent, so that is what tells shown
    // from not shown. The all-styles chit comes first, then the row from left to right; an empty
    // result means that neither matrix shows anything.
    std::vector<int> shownKinds() const
    {
        std::vector<int> kinds;
        VTStyleCell *all = widget->allStylesMatrix()->cellAtRow(0, 0);
        if (!all->isTransparent())
            kinds.push_back(int(all->cellStyle()));
        VTStyleMatrix *styles = widget->stylesMatrix();
        for (int c = 0; c < styles->numberOfColumns(); ++c) {
            if (!styles->cellAtRow(0, c)->isTransparent())
                kinds.push_back(int(styles->cellAtRow(0, c)->cellStyle()));
        }
        return kinds;
    }

    DocumentFixture doc;
    FakeWindowController controller;
    std::shared_ptr<TestViewModel> viewModel;
    QWidget window;
    QLineEdit *plain = nullptr;
    SourceView *source = nullptr;
    // Destroyed before the other members, so the window, the view model and the delegate it was
    // given still exist at that moment.
    std::unique_ptr<VTStyleWidgetController> widget;
};

TEST_F(StyleWidgetTest, WhichChitsASelectionShows)
{
    auto shape = [] { return filled(VTColor::srgb(1, 0, 0)); };
    auto table = [&] {
        GraphicList cells{shape(), shape()};
        return GraphicPtr(TableGroup::tableWithGraphics(cells, 1, 2));
    };
    auto line = [] { return makeTestLine({{0, 0}, {40, 40}}, 1); };
    auto group = [&] { return GraphicPtr(std::make_shared<Group>(GraphicList{shape(), shape()})); };
    const int all = 0xFFFFFF;
    struct Case
    {
        const char *name;
        GraphicList graphics;
        std::vector<int> kinds;
    };
    // The first graphic that is not a plain group decides which kinds are offered, and the others
    // can only take some away. A table offers just the all-styles chit, so table and shape give
    // {all}, while shape and table give nothing. Different fills cost both bit 1 and nothing else.
    const Case cases[] = {
        {"a shape", {shape()}, {all, 1, 2, 16, 4, 32, 8, 256}},
        {"two shapes of different fills", {shape(), filled(VTColor::srgb(0, 0, 1))}, {all, 2, 16, 4, 32, 8, 256}},
        {"a table and a shape", {table(), shape()}, {all}},
        {"a shape and a table", {shape(), table()}, {}},
        {"plain groups only", {group(), group()}, {}},
        {"a group and a shape", {group(), shape()}, {all, 1, 2, 16, 4, 32, 8, 256}},
        {"a line without default font", {line()}, {all, 2, 4, 64, 128}},
        // Graphics of different classes never look alike, whatever their styles.
        {"a shape and a line", {shape(), line()}, {all}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One widget goes through all the cases, so chits left over from the case before would
        // show up as extra kinds.
        widget->setGraphics(c.graphics);
        EXPECT_EQ(shownKinds(), c.kinds);
    }
}

TEST_F(StyleWidgetTest, DifferentFontsLoseTheFontChitAndTheRowNeverShrinks)
{
    auto text = filled(VTColor::srgb(1, 0, 0));
    text->setTextContents(AttributedString(QStringLiteral("Hi")));
    auto large = filled(VTColor::srgb(1, 0, 0));
    TextAttributes attributes;
    // Only the size differs from the default font of the other text. That costs the font chit, bit
    // 8, but not the text position chit, bit 256.
    attributes.character.fontSize = 40;
    large->setTextContents(AttributedString(QStringLiteral("Hi"), attributes));
    widget->setGraphics({text, large});
    EXPECT_EQ(shownKinds(), (std::vector<int>{0xFFFFFF, 1, 2, 16, 4, 32, 256}));
    widget->setGraphics({text});
    EXPECT_EQ(shownKinds(), (std::vector<int>{0xFFFFFF, 1, 2, 16, 4, 32, 8, 256}));
    widget->setGraphics({makeTestLine({{0, 0}, {10, 10}}, 1)});
    // A line fills only four chits, for 2, 4, 64 and 128. The row keeps the seven columns it grew
    // to for the shape, and the spare cells are blanked and let go of their graphic.
    EXPECT_EQ(widget->stylesMatrix()->numberOfColumns(), 7);
    EXPECT_TRUE(widget->stylesMatrix()->cellAtRow(0, 6)->isTransparent());
    EXPECT_EQ(widget->stylesMatrix()->cellAtRow(0, 6)->graphic(), nullptr);
}

TEST_F(StyleWidgetTest, ChitsCarryToolTipsAndShowTheirStyle)
{
    auto shape = filled(VTColor::srgb(1, 0, 0));
    widget->setGraphics({shape});
    VTStyleMatrix *styles = widget->stylesMatrix();
    VTStyleCell *fill = styles->cellAtRow(0, 0);
    EXPECT_TRUE(fill->titleAsTooltip());
    EXPECT_FALSE(fill->isBordered());
    EXPECT_EQ(styles->toolTipAtPoint(styles->cellFrameAtRow(0, 0).center()), fill->toolTipString());
    QCoreApplication::processEvents(); // lays the grown row out
    const QImage shown = styles->grab().toImage();
    // The cell frame is in points while the grabbed image is in pixels, so the position is scaled
    // by the device pixel ratio before the pixel is read.
    EXPECT_EQ(shown.pixelColor(styles->cellFrameAtRow(0, 0).center() * shown.devicePixelRatio()), QColor(255, 0, 0));

    widget->setGraphics({});
    // The cell is still there but empty, so there must be no tool tip at all, not an old or an
    // empty one.
    EXPECT_EQ(styles->toolTipAtPoint(styles->cellFrameAtRow(0, 0).center()), std::nullopt);
    EXPECT_TRUE(shownKinds().empty());
}

TEST_F(StyleWidgetTest, RefreshShowsTheFocusedSourceThenTheToolThenTheSelectionThenTheBackground)
{
    auto selected = doc.addShape(QRectF(0, 0, 20, 20));
    auto line = makeTestLine({{0, 0}, {40, 40}}, 1);

    // Nothing selected: the canvas background.
    widget->performQueuedUpdate();
    EXPECT_EQ(widget->allStylesMatrix()->cellAtRow(0, 0)->graphic(), doc.canvas->canvasBackgroundGraphic());
    // The background offers only fill, stroke and image besides all styles.
    EXPECT_EQ(shownKinds(), (std::vector<int>{0xFFFFFF, 1, 2, 16}));

    viewModel->currentSelection()->selectGraphic(selected);
    widget->performQueuedUpdate();
    EXPECT_EQ(widget->allStylesMatrix()->cellAtRow(0, 0)->graphic(), selected);

    // Both are needed: the tool must be inspecting and must also have a prototype to show. The
    // shape selected above stays selected but gives way.
    controller.inspecting = true;
    controller.prototype = line;
    widget->performQueuedUpdate();
    EXPECT_EQ(widget->allStylesMatrix()->cellAtRow(0, 0)->graphic(), line);

    auto sourceShape = filled(VTColor::srgb(0, 0, 1));
    source->graphics = {sourceShape};
    source->setFocus();
    widget->performQueuedUpdate();
    EXPECT_EQ(widget->allStylesMatrix()->cellAtRow(0, 0)->graphic(), sourceShape);
}

TEST_F(StyleWidgetTest, AFocusedCanvasViewSuppliesItsOwnSelection)
{
    // A second canvas with its own view model, as a stencil or picker view inside the window has.
    DocumentFixture other;
    auto otherShape = other.addShape(QRectF(0, 0, 20, 20));
    auto otherViewModel = std::make_shared<TestViewModel>(other.canvas);
    otherViewModel->currentSelection()->selectGraphic(otherShape);
    auto windowShape = doc.addShape(QRectF(0, 0, 20, 20));
    viewModel->currentSelection()->selectGraphic(windowShape);

    auto *view = new TavloView;
    view->setViewModel(otherViewModel);
    window.layout()->addWidget(view);
    // The line edit supplies no graphics itself; the canvas view is its parent, so the refresh has
    // to look upwards from the widget with the focus.
    auto *inside = new QLineEdit(view);
    view->show(); // added after the window was shown

    for (QWidget *focus : {static_cast<QWidget *>(view), static_cast<QWidget *>(inside)}) {
        SCOPED_TRACE(focus == view ? "the view has the focus" : "a widget inside the view has the focus");
        focus->setFocus();
        widget->performQueuedUpdate();
        EXPECT_EQ(widget->allStylesMatrix()->cellAtRow(0, 0)->graphic(), otherShape);
    }

    plain->setFocus();
    widget->performQueuedUpdate();
    EXPECT_EQ(widget->allStylesMatrix()->cellAtRow(0, 0)->graphic(), windowShape) << "the window's selection again";
}

TEST_F(StyleWidgetTest, RefreshRequestsAreFilteredAndMerged)
{
    auto selected = doc.addShape(QRectF(0, 0, 20, 20));
    viewModel->currentSelection()->selectGraphic(selected);
    // The requests below are compared with this window, so nothing after this would mean much if
    // the widget were not in it.
    ASSERT_EQ(widget->styleMatrixWindow(), &window);

    QWidget other;
    // The request names a window that the widget is not in, so it is dropped without queuing
    // anything.
    widget->updateGraphics(&other);
    EXPECT_FALSE(widget->updateQueued());

    // The second request finds an update already waiting and adds nothing. The chits stay empty
    // until the event loop runs, and then one pass clears the queue and shows the selection.
    widget->updateGraphics(&window);
    widget->updateGraphics(&window);
    EXPECT_TRUE(widget->updateQueued());
    EXPECT_TRUE(shownKinds().empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget->updateQueued());
    EXPECT_EQ(widget->allStylesMatrix()->cellAtRow(0, 0)->graphic(), selected);

    // Hidden, the widget does not refresh.
    widget->allStylesMatrixView()->hide();
    widget->updateGraphics(&window);
    EXPECT_FALSE(widget->updateQueued());
}

TEST_F(StyleWidgetTest, RefreshWaitsForRunningScripts)
{
    // A script command starts: the refresh waits out the rest of the delay.
    ControlHelpers::noteScriptCommandStarted();
    widget->updateGraphics(&window);
    // The request is neither dropped nor queued: it is handed to the timer, which is why both are
    // checked.
    EXPECT_FALSE(widget->updateQueued());
    ASSERT_TRUE(widget->deferredUpdateTimer()->isActive());
    // The delay is in seconds and timers count in milliseconds; rounding up keeps a fraction from
    // making the limit too small.
    const int delay = int(std::ceil(VTStyleWidgetController::ScriptCommandDelay * 1000));
    EXPECT_LE(widget->deferredUpdateTimer()->interval(), delay);
    // The timer gets only what is left of the delay, so the time since the command was noted is
    // missing from it. Up to 100 ms are allowed for that.
    EXPECT_GT(widget->deferredUpdateTimer()->interval(), delay - 100);

    // Once the delay has passed, the refresh runs at once.
    QThread::msleep(unsigned(delay + 20));
    widget->updateGraphics(&window);
    EXPECT_TRUE(widget->updateQueued());

    // Invalidating must leave no timer behind that could still call for a refresh.
    widget->invalidate();
    EXPECT_FALSE(widget->deferredUpdateTimer()->isActive());
}

} // namespace

namespace {

TEST(StyleWidgetOwnership, AControllerOutlivingItsViewShowsNothingMore)
{
    ensureApplication();
    auto widget = VTStyleWidgetController::styleWidgetController();
    {
        QWidget toolbar;
        // The toolbar becomes the parent and so the owner of the view. Leaving the block destroys
        // both, while the controller lives on and must then report a null view.
        widget->view()->setParent(&toolbar);
    }
    EXPECT_EQ(widget->view(), nullptr);
    QWidget window;
    // Each of these calls would normally reach the matrices inside the view. With the view gone
    // they have to do nothing, and the request for another window must not leave an update queued.
    widget->setGraphics({filled(VTColor::srgb(1, 0, 0))});
    widget->updateGraphics(&window);
    widget->performQueuedUpdate();
    EXPECT_EQ(widget->styleMatrixWindow(), nullptr);
    EXPECT_FALSE(widget->updateQueued());
}

} // namespace
