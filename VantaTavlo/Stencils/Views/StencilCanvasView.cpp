/*
 * Shows one stencil canvas inside a palette, scaled to the width available and centred on the
 * collection's background colour. The inner palette view does the drawing, while context menus and
 * drops are passed on to the collection host. Handlers look up the canvas when they run, because
 * setCollection() can exchange it under a living view. The height for a given width comes from the
 * inner view and drives both the layout and the placement of that view.
 */
#include "StencilCanvasView.h"

#include "StencilCollectionHost.h"
#include "StencilGraphicPopovers.h"
#include "StencilViewMenus.h"

#include "Stencils/StencilEditCommands.h"
#include "Stencils/StencilPaletteWindowHost.h"

#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

// `collection` and `palette` are kept by address, so the palette must outlive the view's handlers
// and the collection must live until setCollection() replaces it.
StencilCanvasView::StencilCanvasView(GraphicCollectionViewModel &collection, StencilCollectionHost &palette,
                                     const std::weak_ptr<TavloViewModel> &viewModel,
                                     VTIStencilPresenter *presenter, CommandRouter *router, QWidget *parent)
    : QWidget(parent), m_collection(&collection), m_host(std::make_unique<StencilPaletteWindowHost>(viewModel))
{
    setObjectName(QStringLiteral("stencilCanvas"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not consult heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_view = new StencilPaletteView(this);
    m_view->setGraphModel(collection.model().get());
    m_host->setView(m_view);
    m_view->setHost(m_host.get());
    if (presenter && router)
        new StencilEditCommands(*m_view, *presenter, *router);
    // A right click shows the commands on the graphic under the pointer, else on the canvas,
    // with the view's own two: an editable copy of the stencil, and a new stencil.
    m_view->setContextMenuHandler([&palette](StencilPaletteView &view, const GraphicPtr &graphic, const QPoint &at) {
        VTModel *canvas = view.graphModel();
        // A graphic under the pointer always gets a menu; bare canvas gets one only if the palette
        // has commands for it.
        if (!canvas || (!graphic && !palette.hasEmptyCanvasMenu(*canvas)))
            return;
        if (graphic)
            palette.select(graphic);
        StencilViewMenus::execMenu(view, at, [&](QMenu &menu) {
            palette.fillObjectMenu(menu, *canvas, graphic);
            // Ends the menu here for a graphic, so the two stencil-wide commands below appear on
            // bare canvas only.
            if (graphic)
                return;
            menu.addSeparator();
            QAction *copy = menu.addAction(tr("Edit a Copy as Document", "edit a copy of the stencil action"));
            copy->setObjectName(QStringLiteral("copyStencil"));
            connect(copy, &QAction::triggered, &view, [&view] { view.copyStencil(); });
            QAction *made = menu.addAction(tr("New Stencil Document", "new stencil document action"));
            made->setObjectName(QStringLiteral("newStencilDocument"));
            connect(made, &QAction::triggered, &view, [&view] { view.newStencil(); });
        });
    });
    // Graphics dropped on the canvas: reordered, moved in from another section, or copied in
    // from a document, into a stencil the user may change.
    m_view->setDropHandler({[&palette](const QMimeData &data) {
                                // Both conditions must hold for a drag to be accepted: graphics in
                                // the data and a stencil that may be changed.
                                return data.hasFormat(PasteboardTypes::GraphicUTType) && palette.isWritable();
                            },
                            [this, &palette](const QMimeData &data) {
                                VTModel *canvas = m_view->graphModel();
                                return canvas && palette.dropGraphics(data, *canvas, 0, this);
                            }});
}

// The host is a member and would be destroyed before QWidget deletes its children, so the view is
// deleted by hand first.
StencilCanvasView::~StencilCanvasView()
{
    // The view works through the host until it goes.
    delete m_view;
}

void StencilCanvasView::setCollection(GraphicCollectionViewModel &collection)
{
    m_collection = &collection;
    // The same canvas is not set again, yet the repaint below still happens, since the new
    // collection may bring another background colour.
    if (m_view->graphModel() != collection.model().get())
        m_view->setGraphModel(collection.model().get());
    update();
}

void StencilCanvasView::showGraphicPopover(const GraphicPtr &graphic)
{
    // The previous popover goes before any check, so passing null simply dismisses it.
    delete m_info.data();
    const VTModel *canvas = m_view->graphModel();
    if (!graphic || !canvas)
        return;
    const GraphicList &shown = canvas->graphics();
    // A graphic that is no longer in the canvas's list gets no popover.
    if (std::find(shown.begin(), shown.end(), graphic) == shown.end())
        return;
    m_info = new StencilPopoverWindow(new StencilGraphicPopover(*graphic), m_view);
    // A click anywhere else dismisses it, as a popover goes.
    m_info->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_info->setAttribute(Qt::WA_DeleteOnClose);
    // The bounds are converted to view coordinates and rounded outwards, so a span from 10.2 to
    // 20.5 becomes 10 to 21 and the graphic stays fully covered.
    m_info->showAt(m_view->documentToView(graphic->bounds()).toAlignedRect());
}

StencilPopoverWindow *StencilCanvasView::graphicPopover() const
{
    return m_info.data();
}

int StencilCanvasView::heightForWidth(int width) const
{
    // The width is raised to at least 1 before the view is asked, and a fractional height is
    // rounded up, so 41.2 gives 42 and the last row is not cut off.
    return std::max(1, int(std::ceil(m_view->heightForWidth(double(std::max(1, width)), 1.0))));
}

QSize StencilCanvasView::sizeHint() const
{
    return {200, heightForWidth(200)};
}

void StencilCanvasView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Takes the height the canvas needs but no more than there is, and splits the rest evenly. If
    // 200 is needed out of 300, the view starts at 50; if only 120 is available, it gets 120 and
    // starts at 0.
    const int height = std::min(this->height(), heightForWidth(width()));
    m_view->setFrame(QRect(0, (this->height() - height) / 2, width(), height));
}

void StencilCanvasView::paintEvent(QPaintEvent *)
{
    // Colours the strips that centring leaves above and below the view.
    QPainter(this).fillRect(rect(), m_collection->stencilBackgroundColor());
}
