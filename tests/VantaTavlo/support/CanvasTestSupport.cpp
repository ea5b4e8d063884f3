#include "CanvasTestSupport.h"

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPointingDevice>
#include <QtWidgets/QApplication>

CanvasHarness::CanvasHarness()
{
    withoutUndo([&] { canvas = document.portfolio()->addModel(); });
    withoutUndo([&] { canvas->setCanvasSize(QSizeF(1000, 800)); });
    // Tests that want smart guides switch them on.
    withoutUndo([&] { document.portfolio()->setSmartGuidesEnabled(false); });
    viewModel = TavloViewModel::make();
    viewModel->portfolio.set(document.portfolio());
    viewModel->setCurrentModel(canvas);
    view = area.graphicView();
    area.view()->resize(600, 520);
    view->setViewModel(viewModel);
    area.view()->show();
    area.view()->activateWindow();
    view->setFocus();
    QCoreApplication::processEvents();
}

CanvasHarness::~CanvasHarness()
{
    view->setViewModel(nullptr);
}

void CanvasHarness::withoutUndo(const std::function<void()> &f)
{
    VFWithoutUndo(document.undoManager(), f);
}

GraphicPtr CanvasHarness::addShape(const QRectF &bounds)
{
    GraphicPtr shape = ShapedGraphic::make(bounds);
    withoutUndo([&] { canvas->addGraphic(shape, canvas->layerAtIndex(0)); });
    return shape;
}

std::shared_ptr<TableGroup> CanvasHarness::addTable(const GraphicList &cells)
{
    std::shared_ptr<TableGroup> table;
    withoutUndo([&] {
        VTSelection scratch;
        scratch.setGraphModel(canvas);
        table = canvas->makeTableWithGraphics(cells, scratch);
    });
    return table;
}

GraphicPtr CanvasHarness::addGroup(const GraphicList &graphics)
{
    GraphicPtr group;
    withoutUndo([&] {
        VTSelection scratch;
        scratch.setGraphModel(canvas);
        group = canvas->groupGraphics(graphics, scratch);
    });
    return group;
}

void CanvasHarness::snapToGrid(double spacing)
{
    withoutUndo([&] {
        auto grid = canvas->gridInfo() ? canvas->gridInfo() : GridInfo::make();
        grid->setMajorGridSpacing(spacing);
        grid->setMinorGridSteps(1);
        grid->setSnapsToGrid(true);
        canvas->setGridInfo(grid);
    });
}

void CanvasHarness::send(QEvent::Type type, const QPointF &point, Qt::MouseButton button, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers)
{
    const QPointF at = view->documentToView(point);
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, modifiers);
    event.setTimestamp(m_time += 700); // apart enough that clicks do not count as double clicks
    QApplication::sendEvent(view, &event);
}

void CanvasHarness::press(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void CanvasHarness::drag(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, modifiers);
}

void CanvasHarness::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, modifiers);
}

void CanvasHarness::click(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    press(point, modifiers);
    release(point, modifiers);
}

void CanvasHarness::doubleClick(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    click(point, modifiers);
    const QPointF at = view->documentToView(point);
    m_time += 10; // the second click follows at once, as Qt reports it
    QMouseEvent second(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    second.setTimestamp(m_time - 690);
    QApplication::sendEvent(view, &second);
    release(point, modifiers);
}

void CanvasHarness::dragFromTo(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers, int steps)
{
    press(from, modifiers);
    for (int i = 1; i <= steps; ++i)
        drag(from + (to - from) * (double(i) / steps), modifiers);
    release(to, modifiers);
}

void CanvasHarness::rightClick(const QPointF &point)
{
    send(QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton, {});
    send(QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton, {});
}

void CanvasHarness::key(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(view, &release);
}

std::set<Graphic *> CanvasHarness::selected() const
{
    std::set<Graphic *> set;
    for (const GraphicPtr &g : viewModel->currentSelection()->selectedGraphics())
        set.insert(g.get());
    return set;
}

PlistDictionary CanvasHarness::canvasPlist() const
{
    PropertyListExportContext context(document.portfolio());
    return ModelCoding::propertyListRepresentation(*canvas, context);
}

UndoManager &CanvasHarness::undo() const
{
    return *document.undoManager();
}

void CanvasHarness::settle()
{
    undo().closeAutomaticGroup();
    QCoreApplication::processEvents();
}
