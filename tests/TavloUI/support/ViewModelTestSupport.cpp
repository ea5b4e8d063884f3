/*
 * Wires the fixture's parts together before the view model sees them, and takes them apart in an
 * order that differs from plain member destruction.
 */
#include "ViewModelTestSupport.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>

WindowFixture::WindowFixture()
{
    undo.setGroupsByEvent(false);
    portfolio.setNotificationCenter(&center);
    portfolio.setUndoManager(&undo);
    VFWithoutUndo(&undo, [&] {
        for (VTModel *&canvas : canvases)
            canvas = portfolio.addModel();
    });
    viewModel = std::make_shared<TavloViewModel>(&center, &scheduler);
    viewModel->setTavloWindowController(&controller);
    viewModel->portfolio.set(&portfolio);
}

WindowFixture::~WindowFixture()
{
    // `controller` is declared after `viewModel` and would otherwise be destroyed first, so the
    // view model is released here while everything it was given still exists.
    tokens.clear();
    viewModel.reset();
}

GraphicPtr WindowFixture::addShape(VTModel *canvas, const QRectF &bounds)
{
    GraphicPtr shape = ShapedGraphic::make(bounds);
    VFWithoutUndo(&undo, [&] { canvas->addGraphic(shape, canvas->layers().front().get()); });
    return shape;
}

void WindowFixture::traceNotices(const QStringList &names)
{
    for (const QString &name : names)
        tokens.push_back(center.addObserver(name, nullptr, [this](const Notification &n) { trace << n.name; }));
}
