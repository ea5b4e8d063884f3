/*
 * Lets a user pick a jump target on a picture of a canvas and keeps the pick in step with
 * bindings. At construction the bound target of the current jump kind is put into the picture;
 * afterwards the picture reports selection changes to the coordinator, which writes them back.
 * Both paths read the kind afresh to choose the binding that takes part. Construction and resizing
 * also fit the picture to the viewport.
 */
#include "CanvasJumpSelectionView.h"

#include "ActionViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtWidgets/QScrollBar>

void CanvasJumpSelectionCoordinator::canvasSelectionDidChange(CanvasSelectionView &view)
{
    // The bindings of the other kinds keep their values, and a kind not listed here writes
    // nothing.
    switch (m_bindings.type.value()) {
    case DocumentJumpType::HighlightObject:
        m_bindings.selectGraphicTarget.setValue(view.selectedGraphic());
        break;
    case DocumentJumpType::CenterOnPoint:
        m_bindings.centerAtPointTarget.setValue(view.selectedPoint());
        break;
    case DocumentJumpType::ZoomToRect:
        m_bindings.zoomRectTarget.setValue(view.selectedRect());
        break;
    default:
        break;
    }
}

// A null source passes through both lookups as null, and an action view model without inspected
// graphics also gives no canvas.
VTModel *CanvasJumpSelectionView::shownCanvas(TavloViewModel *dataSource)
{
    VTModel *canvas = dataSource ? dataSource->currentModel() : nullptr;
    const std::shared_ptr<ActionViewModel> action = dataSource ? dataSource->actionViewModel.get() : nullptr;
    return canvas && action && !action->inspectedGraphics().empty() ? canvas : nullptr;
}

CanvasJumpSelectionView::CanvasJumpSelectionView(TavloViewModel *dataSource, CanvasJumpSelectionCoordinator::Bindings bindings,
                                                 ControlBinding<double> canvasZoomLevel, QWidget *parent)
    : CanvasJumpSelectionView(shownCanvas(dataSource), std::move(bindings), std::move(canvasZoomLevel), parent)
{
}

CanvasJumpSelectionView::CanvasJumpSelectionView(VTModel *canvas, CanvasJumpSelectionCoordinator::Bindings bindings,
                                                 ControlBinding<double> canvasZoomLevel, QWidget *parent)
    : QScrollArea(parent), m_coordinator(std::move(bindings)), m_zoomLevel(std::move(canvasZoomLevel)),
      m_picture(new CanvasSelectionView)
{
    setObjectName(QStringLiteral("canvasJumpSelectionView"));
    m_picture->setCanvasDelegate(&m_coordinator);
    setWidget(m_picture);
    if (canvas) {
        m_picture->setGraphModel(canvas);
        const QRectF extent = canvas->finiteCanvasRect();
        const double w = extent.width();
        const double h = extent.height();
        const CanvasJumpSelectionCoordinator::Bindings &bound = m_coordinator.bindings();
        switch (bound.type.value()) {
        case DocumentJumpType::HighlightObject:
            m_picture->setSelectedGraphic(bound.selectGraphicTarget.value());
            break;
        case DocumentJumpType::CenterOnPoint:
            m_picture->setSelectedPoint(bound.centerAtPointTarget.value().value_or(QPointF(w * 0.5, h * 0.5)));
            break;
        case DocumentJumpType::ZoomToRect:
            // With no rectangle stored, an extent of 800 by 600 gives one at (200, 150) sized 400
            // by 300, half of each side.
            m_picture->setSelectedRect(bound.zoomRectTarget.value().value_or(QRectF(w * 0.25, h * 0.25, w * 0.5, h * 0.5)));
            break;
        default:
            break;
        }
        m_picture->updateSize();
    }
    updateView();
}

void CanvasJumpSelectionView::updateView()
{
    auto *picture = qobject_cast<CanvasSelectionView *>(widget());
    if (!picture)
        return;
    // The frame is the visible area divided by the zoom level; the canvas is drawn to fit it.
    const double zoom = m_zoomLevel.value();
    VTModel *canvas = picture->graphModel();
    if (zoom > 0 && canvas) {
        // A viewport of 400 by 300 at zoom 0.5 gives a frame of 800 by 600; a canvas of 1600 by
        // 600 is then drawn at min(0.5, 1) = 0.5. The smaller ratio keeps both sides within the
        // frame.
        const QSizeF frame = QSizeF(viewport()->size()) / zoom;
        const QRectF extent = canvas->finiteCanvasRect();
        // An empty extent would mean dividing by zero, so the picture keeps its earlier zoom.
        if (extent.width() > 0 && extent.height() > 0 && !frame.isEmpty())
            picture->setZoom(std::min(frame.width() / extent.width(), frame.height() / extent.height()));
    }
    picture->updateSize();
    // The pick in the middle of what shows.
    const QPointF centre = picture->documentToView(picture->centerPointOfSelection());
    const QSize visible = viewport()->size();
    // For a centre at 500 and a viewport 400 wide the bar goes to 300. Scroll bars clamp to their
    // range, so a pick near an edge stays off the middle.
    horizontalScrollBar()->setValue(int(centre.x() - visible.width() * 0.5));
    verticalScrollBar()->setValue(int(centre.y() - visible.height() * 0.5));
}

void CanvasJumpSelectionView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateView();
}
