#include "EditingTools.h"

#include "NamedPasteboard.h"
#include "ToolStrings.h"
#include "VTModeController.h"

#include "Canvas/GraphicView.h"
#include "Canvas/Overlay/OverlayView.h"

#include <TavloUI/DrawingViews/PaletteView.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Styles/VTStyleMatrix.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTConnection.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/VTSubpathPoints.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using ToolStrings::filled;

/// View units within which a click hits a point.
constexpr double PointReach = 6.0;
constexpr int PlainHighlight = 2;
constexpr int MagnetHighlight = 4;

double reachInPoints(const TavloView &view)
{
    return PointReach / std::max(view.zoom(), 0.01);
}

GraphicPtr editableGraphicUnder(TavloView &view, const QPointF &point)
{
    const GraphicPtr graphic = view.graphicUnderPoint(point, 0);
    if (!graphic || graphic->isLocked() || (graphic->layer() && graphic->layer()->isLocked()))
        return nullptr;
    return graphic;
}

} // namespace

void performUndoableChange(VTModel &model, const QString &actionName, const std::function<void()> &change)
{
    performUndoableChange(model.undoManager(), actionName, change);
}

void performUndoableChange(UndoManager *undo, const QString &actionName, const std::function<void()> &change)
{
    if (!undo) {
        change();
        return;
    }
    undo->beginUndoGrouping();
    change();
    undo->setActionName(actionName);
    undo->endUndoGrouping();
}

// Pen -------------------------------------------------------------------------------------------

QString VTPenTool::toolTip() const
{
    return filled("Pen Tool%@: Draw custom shapes. Double-click to close the shape; Ctrl-drag to extend Bézier "
                  "handles.",
                  parentheticalHotKeyString());
}

GraphicPtr VTPenTool::prototypeInModel(VTModel *model) const
{
    return model ? model->prototypeManager().freehandPrototype() : nullptr;
}

void VTPenTool::reset()
{
    m_points.clear();
    m_end = m_closing = m_pending = m_keep = false;
    if (m_scrollTimer)
        m_scrollTimer->stop();
    m_view = nullptr;
}

void VTPenTool::scrollTowardsPointer()
{
    TavloView *view = m_view.data();
    if (!view || !graphicBeingCreated())
        return;
    const QPointF point = view->viewToDocument(QPointF(view->mapFromGlobal(QCursor::pos())));
    if (view->visibleDocumentRect().contains(point))
        return;
    // Ten window units around the pointer.
    const double reach = 5.0 / std::max(view->pixelsPerPoint(), 0.01);
    view->ensureDocumentRectVisible(QRectF(point - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
    rebuild(*view);
}

std::vector<QPointF> VTPenTool::scaledPoints(std::vector<QPointF> points)
{
    if (points.size() == 3)
        points.insert(points.begin() + 2, 3, points[1]);
    return points;
}

void VTPenTool::insertAnchor(const QPointF &point)
{
    // Three equal points just before the closing handle.
    m_points.insert(m_points.end() - 1, 3, point);
}

void VTPenTool::removeAnchorBeforeEnd(int fromEnd)
{
    // The index is taken anew for each point, so the three points before it go.
    for (int i = 0; i < 3 && int(m_points.size()) >= fromEnd; ++i)
        m_points.erase(m_points.end() - fromEnd);
}

bool VTPenTool::nearFirstAnchor(const QPointF &point) const
{
    const QPointF first = m_points.front();
    return std::abs(point.x() - first.x()) < m_tolerance && std::abs(point.y() - first.y()) < m_tolerance;
}

void VTPenTool::selectPointKnob(TavloView &view, int number)
{
    if (VTSelection *selection = view.selection())
        selection->setSelectedKnob(VTKnob::knobWithNumber(number, VTKnob::PathPoint));
}

void VTPenTool::drawOverlay(QPainter &painter, TavloView &view)
{
    // The pen edits points as the point editor does: the shape being drawn and the selected
    // shapes show their vector points and handles.
    const VTSelection *selection = view.selection();
    if (const auto creating = std::dynamic_pointer_cast<ShapedGraphic>(graphicBeingCreated()))
        VTBezierPointsTool::drawVectorPoints(painter, view, *creating, selection);
    if (!selection)
        return;
    for (const GraphicPtr &graphic : selection->selectedGraphics())
        if (const auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(graphic); shaped && graphic != graphicBeingCreated())
            VTBezierPointsTool::drawVectorPoints(painter, view, *shaped, nullptr);
}

void VTPenTool::clearKnob(TavloView &view)
{
    if (VTSelection *selection = view.selection())
        selection->clearKnobSelection();
}

void VTPenTool::rebuild(TavloView &view)
{
    const auto graphic = std::dynamic_pointer_cast<ShapedGraphic>(graphicBeingCreated());
    if (!graphic || m_points.empty())
        return;
    QRectF bounds;
    const auto shape = BezierShape::bezierShapeWithScaledPoints(scaledPoints(m_points), graphic.get(), &bounds);
    VTModel *model = graphic->model();
    VFWithoutUndo(model ? model->undoManager() : nullptr, [&] { graphic->setShape(shape, bounds); });
    view.update();
}

void VTPenTool::beginShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view)
{
    (void)graphic;
    reset();
    // Four window units, in canvas points.
    m_tolerance = 4.0 * view.knobScale();
    m_points.assign(3, landingPoint(event.point));
    rebuild(view);
    selectPointKnob(view, int(m_points.size()) + 8);
    // Every tenth of a second, the canvas follows a pointer that left the visible area.
    if (!m_scrollTimer) {
        m_scrollTimer = std::make_unique<QTimer>();
        m_scrollTimer->setInterval(100);
        QObject::connect(m_scrollTimer.get(), &QTimer::timeout, [this] { scrollTowardsPointer(); });
        // Leaving the application abandons the shape half drawn: nothing stays of it.
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, m_scrollTimer.get(),
                         [this](Qt::ApplicationState state) {
                             if (state != Qt::ApplicationActive && graphicBeingCreated() && m_view)
                                 cancelTracking(*m_view);
                         });
    }
    m_view = &view;
    m_scrollTimer->start();
}

bool VTPenTool::finishShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view)
{
    (void)event;
    rebuild(view);
    return m_keep && !graphic.bounds().isEmpty();
}

void VTPenTool::finishConstruction(bool keep, const ToolMouseEvent &event, TavloView &view)
{
    m_keep = keep;
    clearKnob(view);
    VTGraphicTool::mouseUp(event, view);
    reset();
}

VTTool::Press VTPenTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    if (!graphicBeingCreated())
        return VTGraphicTool::mouseDown(event, view);
    const QPointF point = landingPoint(event.point);
    if (m_points.size() <= 5)
        insertAnchor(point);
    if (event.clickCount >= 2) {
        // The first click of a double click left an anchor floating: it goes again.
        if (m_points.size() >= 6)
            removeAnchorBeforeEnd(2);
        m_end = true;
        selectPointKnob(view, m_closing ? 11 : int(m_points.size()) + 8);
    } else if (nearFirstAnchor(point)) {
        m_closing = m_end = true;
        selectPointKnob(view, 11);
    } else if (m_closing) {
        selectPointKnob(view, 11);
    } else {
        selectPointKnob(view, int(m_points.size()) + 8);
    }
    rebuild(view);
    return Press::Tracking;
}

void VTPenTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    if (!graphicBeingCreated())
        startCreatingAfterPress(event, view);
    if (!graphicBeingCreated() || m_points.size() < 3)
        return;
    const int n = int(m_points.size());
    // The handle under the mouse, its mirror on the other side of the anchor, and the anchor.
    const int moving = m_closing ? n - 1 : n - 2;
    const int mirrored = m_closing ? 1 : (n == 3 ? n - 1 : n - 4);
    const int anchor = m_closing ? 0 : n - 3;
    QPointF point = landingPoint(event.point);
    if (event.modifiers & Qt::ShiftModifier)
        point = VTSubpathPoints::constrainPoint(point, m_points[size_t(anchor)]);
    if (point != m_points[size_t(moving)]) {
        const QPointF delta = point - m_points[size_t(moving)];
        m_points[size_t(moving)] = point;
        m_points[size_t(mirrored)] -= delta;
    }
    rebuild(view);
}

void VTPenTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    if (!graphicBeingCreated()) {
        VTGraphicTool::mouseUp(event, view);
        return;
    }
    if (m_end) {
        const size_t n = m_points.size();
        // Two anchors without handles make no area.
        const bool flat = n == 6 && m_points[0] == m_points[1] && m_points[2] == m_points[3];
        finishConstruction(n >= 6 && !flat, event, view);
        return;
    }
    insertAnchor(landingPoint(event.point));
    clearKnob(view);
    rebuild(view);
}

void VTPenTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (!graphicBeingCreated()) {
        VTGraphicTool::mouseMoved(event, view);
        return;
    }
    QPointF point = landingPoint(event.point);
    if (m_points.size() <= 5)
        insertAnchor(point);
    const int n = int(m_points.size());
    if (event.modifiers & Qt::ShiftModifier)
        point = VTSubpathPoints::constrainPoint(point, m_points[size_t(n - 6)]);
    const auto follow = [&] {
        const int count = int(m_points.size());
        if (point != m_points[size_t(count - 3)])
            std::fill(m_points.begin() + (count - 4), m_points.begin() + (count - 1), point);
    };
    if (nearFirstAnchor(point) && n >= 7) {
        // Near the first anchor the outline closes onto it without the floating anchor.
        if (!m_pending) {
            removeAnchorBeforeEnd(2);
            m_pending = true;
        }
    } else if (nearFirstAnchor(point)) {
        follow();
    } else {
        if (m_pending)
            insertAnchor(point);
        follow();
        m_pending = false;
    }
    rebuild(view);
}

bool VTPenTool::keyPressed(QKeyEvent &event, TavloView &view)
{
    if (!graphicBeingCreated())
        return false;
    ToolMouseEvent here;
    here.point = m_points.back();
    here.viewPoint = view.documentToView(here.point);
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishConstruction(m_points.size() >= 6, here, view);
        break;
    case Qt::Key_Escape:
        cancelTracking(view);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (m_points.size() < 7) {
            cancelTracking(view);
            break;
        }
        removeAnchorBeforeEnd(5);
        clearKnob(view);
        rebuild(view);
        return true;
    default:
        return false;
    }
    if (VTModeController *modes = modeControllerFor(view))
        modes->graphicViewPerformedMouseDown();
    return true;
}

void VTPenTool::cancelTracking(TavloView &view)
{
    if (graphicBeingCreated())
        clearKnob(view);
    VTGraphicTool::cancelTracking(view);
    reset();
}

// Point editor ----------------------------------------------------------------------------------

QString VTBezierPointsTool::toolTip() const
{
    return filled("Point Editor%@: Alter shapes and lines. Double-click to add vector points; Ctrl-drag vector "
                  "points to extend Bézier handles.",
                  parentheticalHotKeyString());
}

VTSubpathPoints VTBezierPointsTool::outlineOf(const ShapedGraphic &graphic)
{
    return VTSubpathPoints::fromPath(graphic.bezierPath());
}

void VTBezierPointsTool::setOutline(ShapedGraphic &graphic, const VTSubpathPoints &outline)
{
    // Only the first outline is edited; the others (a hole, say) stay as they are.
    QPainterPath path = outline.path();
    path.addPath(BezierShape::outlinesAfterFirst(graphic.bezierPath()));
    QRectF bounds;
    const auto shape = BezierShape::bezierShapeWithPath(path, &graphic, &bounds);
    if (shape && !bounds.isEmpty())
        graphic.setShape(shape, bounds);
}

std::optional<VTKnob> VTBezierPointsTool::knobUnderPoint(const ShapedGraphic &graphic, const QPointF &point,
                                                         const TavloView &view)
{
    return outlineOf(graphic).knobUnderPoint(point, reachInPoints(view));
}

std::shared_ptr<ShapedGraphic> VTBezierPointsTool::knobCandidate(TavloView &view, const QPointF &point,
                                                                 std::optional<VTKnob> *knob) const
{
    VTSelection *selection = view.selection();
    if (!selection || selection->selectedGraphics().size() != 1)
        return nullptr;
    auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(selection->selectedGraphics().front());
    if (!shaped)
        return nullptr;
    *knob = knobUnderPoint(*shaped, point, view);
    return *knob ? shaped : nullptr;
}

void VTBezierPointsTool::becomeActiveTool(TavloView &view)
{
    view.update();
}

void VTBezierPointsTool::resignActiveTool(TavloView &view)
{
    view.update();
}

void VTBezierPointsTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(event.point, event.modifiers);
}

void VTBezierPointsTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    (void)modifiers;
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor();
}

QCursor VTBezierPointsTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)modifiers;
    const auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(view.graphicUnderPoint(point, CanvasQuery::DeepestGroupMember));
    VTSelection *selection = view.selection();
    std::optional<VTKnob> knob;
    if (knobCandidate(view, point, &knob))
        return QCursor(Qt::SizeAllCursor);
    if (shaped && selection && selection->graphicIsSelected(shaped.get()) && !isTemporary()
        && shaped->isStrokeHitByPoint(point, reachInPoints(view)))
        return QCursor(Qt::CrossCursor); // a double click adds a point here
    return QCursor(Qt::ArrowCursor);
}

bool VTBezierPointsTool::addPoint(ShapedGraphic &graphic, const QPointF &point, TavloView &view)
{
    VTSubpathPoints outline = outlineOf(graphic);
    const int index = outline.insertPointOnOutline(point, reachInPoints(view));
    VTModel *model = graphic.model();
    if (index < 0 || !model)
        return false;
    performUndoableChange(*model, UndoStrings::tr("Add Point"), [&] {
        graphic.convertToBezierShape();
        setOutline(graphic, outline);
    });
    if (VTSelection *selection = view.selection())
        selection->setSelectedKnob(VTKnob::knobWithNumber(index, VTKnob::PathPoint));
    view.update();
    return true;
}

VTTool::Press VTBezierPointsTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    // A point of the one selected shape wins, even inside a group.
    std::optional<VTKnob> knob;
    GraphicPtr candidate = knobCandidate(view, event.point, &knob);
    if (!candidate)
        candidate = view.graphicUnderPoint(event.point, CanvasQuery::DeepestGroupMember);
    const bool shiftOrCtrl = event.modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!candidate && shiftOrCtrl)
        return Press::Handled;
    if (std::dynamic_pointer_cast<Group>(candidate)) {
        VTSelection *selection = view.selection();
        candidate = selection && !selection->selectedGraphics().empty() ? selection->selectedGraphics().front() : nullptr;
    }
    const auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(candidate);
    if (!shaped || shaped->isLocked() || shaped->geometryLocked())
        return Press::PassToView;
    if (event.clickCount >= 2) {
        if (shaped->isStrokeHitByPoint(event.point, reachInPoints(view)) && addPoint(*shaped, event.point, view))
            return Press::Handled;
        return Press::PassToView;
    }
    if (!knob)
        return shiftOrCtrl ? Press::Handled : Press::PassToView;
    m_graphic = shaped;
    m_knob = *knob;
    m_start = outlineOf(*shaped);
    m_startShape = shaped->shape();
    m_startBounds = shaped->bounds();
    m_wasBezier = shaped->isBezierShaped();
    m_moved = false;
    if (VTSelection *selection = view.selection())
        selection->setSelectedKnob(m_knob);
    return Press::Tracking;
}

void VTBezierPointsTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_graphic)
        return;
    m_moved = true;
    VTSubpathPoints outline = m_start;
    QPointF point = event.point;
    if (event.modifiers & Qt::ShiftModifier)
        point = VTSubpathPoints::constrainPoint(point, m_start.pointAtIndex(m_knob.knobNumber).anchor);
    outline.moveKnob(m_knob, point, event.modifiers & Qt::ControlModifier);
    VTModel *model = m_graphic->model();
    VFWithoutUndo(model ? model->undoManager() : nullptr, [&] { setOutline(*m_graphic, outline); });
    view.update();
}

void VTBezierPointsTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_graphic)
        return;
    mouseDragged(event, view);
    std::shared_ptr<ShapedGraphic> graphic = std::exchange(m_graphic, nullptr);
    VTModel *model = graphic->model();
    if (!model)
        return;
    const VTSubpathPoints moved = outlineOf(*graphic);
    // Back to the start without undo, then the whole edit as one undoable change.
    VFWithoutUndo(model->undoManager(), [&] { graphic->setShape(m_startShape, m_startBounds); });
    if (!m_moved)
        return;
    performUndoableChange(*model, UndoStrings::tr("Move"), [&] {
        graphic->convertToBezierShape();
        setOutline(*graphic, moved);
    });
    view.update();
}

void VTBezierPointsTool::cancelTracking(TavloView &view)
{
    std::shared_ptr<ShapedGraphic> graphic = std::exchange(m_graphic, nullptr);
    if (!graphic)
        return;
    VTModel *model = graphic->model();
    VFWithoutUndo(model ? model->undoManager() : nullptr, [&] { graphic->setShape(m_startShape, m_startBounds); });
    view.update();
}

void VTBezierPointsTool::drawVectorPoints(QPainter &painter, const TavloView &view, const ShapedGraphic &shaped,
                                          const VTSelection *chosenIn)
{
    // The vector points of the outline, their handles on stalks; a chosen point is filled.
    const VTSubpathPoints outline = outlineOf(shaped);
    const QColor pointColor(0, 100, 230);
    const QColor handleColor = OverlayView::bezierControlHandlesColor();
    for (int i = 0; i < outline.count(); ++i) {
        const VTSubpathPoints::Point p = outline.pointAtIndex(i);
        const QPointF anchor = view.documentToView(p.anchor);
        painter.setPen(QPen(handleColor, 1));
        for (const QPointF &control : {p.controlIn, p.controlOut}) {
            if (control == p.anchor)
                continue;
            const QPointF at = view.documentToView(control);
            painter.drawLine(anchor, at);
            painter.setBrush(Qt::white);
            painter.drawEllipse(at, 3, 3);
        }
        const bool chosen = chosenIn && chosenIn->isKnobSelected(VTKnob::knobWithNumber(i, VTKnob::PathPoint));
        painter.setPen(QPen(pointColor, 1));
        painter.setBrush(chosen ? pointColor : QColor(Qt::white));
        painter.drawRect(QRectF(anchor - QPointF(3, 3), QSizeF(6, 6)));
    }
}

void VTBezierPointsTool::drawOverlay(QPainter &painter, TavloView &view)
{
    VTSelection *selection = view.selection();
    if (!selection)
        return;
    const GraphicList selected = selection->selectedGraphics();
    for (const GraphicPtr &graphic : selected)
        if (const auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(graphic))
            drawVectorPoints(painter, view, *shaped, selected.size() == 1 ? selection : nullptr);
}

// Style brush -----------------------------------------------------------------------------------

QString VTStyleTool::toolTip() const
{
    return filled("Style Brush%@: Alt-click to copy an object’s styles, then click to paste those styles on other "
                  "objects",
                  parentheticalHotKeyString());
}

qint64 VTStyleTool::allowedStyles() const
{
    return VFPreference::preferenceForKey(ToolStrings::StyleBrushStylesKey, AllStyles)->integerValue();
}

void VTStyleTool::setAllowedStyles(qint64 mask)
{
    VFPreference::preferenceForKey(ToolStrings::StyleBrushStylesKey, AllStyles)->setIntegerValue(mask);
}

void VTStyleTool::selectAllStyles()
{
    sendWillChange();
    setAllowedStyles(AllStyles);
    clearContents();
}

void VTStyleTool::selectNoStyles()
{
    sendWillChange();
    setAllowedStyles(0);
    clearContents();
}

void VTStyleTool::toggleStyle(qint64 bit)
{
    sendWillChange();
    const qint64 mask = allowedStyles();
    const qint64 toggled = (mask & bit) ? mask & ~bit : mask | bit;
    if (toggled == 0) {
        QApplication::beep(); // the last attribute stays
        return;
    }
    setAllowedStyles(toggled);
    clearContents();
}

QMimeData &VTStyleTool::styleBrushPasteboard()
{
    return NamedPasteboard::pasteboardWithName(ToolStrings::StyleBrushPasteboard);
}

void VTStyleTool::clearContents()
{
    styleBrushPasteboard().clear();
    brushChanged();
}

void VTStyleTool::brushChanged()
{
    redrawTheStyleBrush();
}

namespace {

/// Pictures are drawn at twice their size in points, for screens of high density.
constexpr qreal BrushPictureScale = 2.0;

QImage emptyPicture(int points)
{
    QImage image(QSize(points, points) * BrushPictureScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(BrushPictureScale);
    image.fill(Qt::transparent);
    return image;
}

/// One of the brush's named pictures, 16 × 16 points, with its top left at `origin`.
void drawBrushPart(QPainter &painter, const char *name, const QPointF &origin)
{
    const QIcon picture = InkedPicture::icon(QStringLiteral(":/tools/%1.svg").arg(QLatin1String(name)));
    painter.drawPixmap(QRectF(origin, QSizeF(16, 16)), picture.pixmap(QSize(16, 16), BrushPictureScale),
                       QRectF(QPointF(), QSizeF(16, 16) * BrushPictureScale));
}

} // namespace

QImage VTStyleTool::plainBrushImage()
{
    QImage image = emptyPicture(16);
    QPainter painter(&image);
    for (const char *part : {"BrushBristles", "BrushHandle", "BrushArrows"})
        drawBrushPart(painter, part, QPointF());
    return image;
}

QImage VTStyleTool::brushImage() const
{
    if (m_brushImage.isNull()) {
        m_brushImage = emptyPicture(18);
        redrawTheStyleBrush();
    }
    return m_brushImage;
}

std::shared_ptr<ShapedGraphic> VTStyleTool::polygonWithStyleFromBrushPasteboard() const
{
    const std::optional<PlistDictionary> style = brushStyle();
    if (!style)
        return nullptr;
    auto polygon = ShapedGraphic::make(QRectF(0, 0, 18, 18));
    GraphicReferenceContext::performWithoutInheritanceUpdates([&] { polygon->applyStyle(*style); });
    // The paint on the bristles' tip, in the picture's coordinates.
    const std::vector<QPointF> points = {{6, 16}, {9, 14}, {11, 12}, {9, 10}, {7, 8}, {6, 9}, {4.5, 8}, {1, 10}};
    QRectF bounds;
    const auto shape = BezierShape::bezierShapeWithPolygonPoints(points, polygon.get(), &bounds);
    polygon->setShape(shape, bounds);
    return polygon;
}

void VTStyleTool::redrawTheStyleBrush() const
{
    // Nothing to draw on before the picture is first asked for.
    if (m_brushImage.isNull())
        return;
    m_brushImage.fill(Qt::transparent);
    {
        QPainter painter(&m_brushImage);
        painter.setRenderHint(QPainter::Antialiasing);
        if (const std::shared_ptr<ShapedGraphic> polygon = polygonWithStyleFromBrushPasteboard()) {
            polygon->setStrokeStyleDraws(false);
            polygon->setShadowStyleDraws(false);
            polygon->draw(painter, VTDrawingViewProperties {});
        }
        // The 16-point bristles and handle sit at the bottom left of the 18-point picture.
        for (const char *part : {"BrushBristles", "BrushHandle"})
            drawBrushPart(painter, part, QPointF(0, 2));
    }
    m_brushCursor.reset();
    NotificationCenter::defaultCenter().post(ToolStrings::ToolIconDidChange, this);
}

QIcon VTStyleTool::image() const
{
    return QIcon(QPixmap::fromImage(brushImage()));
}

namespace {

/// A cursor from one of the brush's pictures at one pixel per point: the X11 cursor takes a
/// picture's pixels and its hot spot as they are, so a picture drawn for dense screens would
/// show at twice its size with the hot spot away from the bristles' tip.
QCursor brushCursorFrom(const QImage &picture)
{
    const qreal ratio = picture.devicePixelRatio();
    QImage cursorImage = ratio == 1.0 ? picture
                                      : picture.scaled((QSizeF(picture.size()) / ratio).toSize(), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
    cursorImage.setDevicePixelRatio(1.0);
    return QCursor(QPixmap::fromImage(cursorImage), VTStyleTool::BrushHotSpot.x(), VTStyleTool::BrushHotSpot.y());
}

} // namespace

QCursor VTStyleTool::brushCursor() const
{
    if (!m_brushCursor)
        m_brushCursor = brushCursorFrom(brushImage());
    return *m_brushCursor;
}

QCursor VTStyleTool::plainBrushCursor()
{
    static const QCursor cursor = brushCursorFrom(plainBrushImage());
    return cursor;
}

std::optional<PlistDictionary> VTStyleTool::readStylePlistFromPasteboard(const QMimeData &pasteboard)
{
    if (!pasteboard.hasFormat(VTStyleMatrix::GraphicStyleType))
        return std::nullopt;
    Error error;
    const Plist style = PlistIO::read(pasteboard.data(VTStyleMatrix::GraphicStyleType), &error);
    if (!style.isDictionary()) {
        qWarning("Data is not a property list: %s", qPrintable(error.localizedDescription()));
        return std::nullopt;
    }
    return style.toDictionary();
}

void VTStyleTool::writeStylePlist(const PlistDictionary &style, QMimeData &pasteboard)
{
    NamedPasteboard::declareOnly(pasteboard, VTStyleMatrix::GraphicStyleType,
                                 PlistIO::write(Plist(style), PlistIO::Format::Binary));
}

std::optional<PlistDictionary> VTStyleTool::brushStyle() const
{
    return readStylePlistFromPasteboard(styleBrushPasteboard());
}

VTTool::Press VTStyleTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTModel *model = view.graphModel();
    if (!model)
        return Press::Handled;
    const bool full = styleBrushPasteboard().hasFormat(VTStyleMatrix::GraphicStyleType);
    const GraphicPtr graphic = view.hitGraphic(event.point, model->allGraphics(), false);
    VTSelection *selection = view.selection();
    // Stencils are only copied from: a click there always takes up the graphic's style.
    const bool inStencil = qobject_cast<PaletteView *>(&view);
    if (inStencil || (event.modifiers & Qt::AltModifier) || !full || sampleMode()) {
        setSampleMode(false);
        if (!graphic) {
            QApplication::beep();
            return Press::Handled;
        }
        PlistDictionary style;
        graphic->addStyle(StyleTypeMask(allowedStyles()), style);
        writeStylePlist(style, styleBrushPasteboard());
        brushChanged();
        // In a stencil the brush never selects: its selection stays as it was.
        if (selection && !inStencil)
            selection->clearAndSelectGraphic(graphic);
        return Press::Handled;
    }
    const std::optional<PlistDictionary> style = brushStyle();
    if (!style)
        return Press::Handled; // the read has said why
    Graphic *outermost = graphic ? graphic->greatestAncestor() : nullptr;
    if (!graphic || (outermost && outermost->isLocked()) || !graphic->canApplyStyle(*style)) {
        QApplication::beep();
        return Press::Handled;
    }
    performUndoableChange(*model, UndoStrings::tr("Brush"), [&] { graphic->applyStyle(*style); });
    if (selection)
        selection->clearAndSelectGraphic(graphic);
    view.update();
    return Press::Handled;
}

void VTStyleTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    VTModeController *modes = modeControllerFor(view);
    VTModel *model = view.graphModel();
    if (!modes || !model)
        return;
    modes->setCurrentCursor(event.point, event.modifiers);
    const GraphicPtr graphic = view.visibleDocumentRect().contains(event.point)
                                   ? view.hitGraphic(event.point, model->allGraphics(), false)
                                   : nullptr;
    const bool painting = !(event.modifiers & Qt::AltModifier) && styleBrushPasteboard().hasFormat(VTStyleMatrix::GraphicStyleType);
    Graphic *outermost = graphic ? graphic->greatestAncestor() : nullptr;
    if (!graphic || (painting && outermost && outermost->isLocked()))
        modes->setTargetGraphic(nullptr);
    else
        modes->setTargetGraphic(graphic.get(), 0, PlainHighlight);
}

QCursor VTStyleTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point;
    if (sampleMode())
        return sampleModeCursor();
    const bool full = styleBrushPasteboard().hasFormat(VTStyleMatrix::GraphicStyleType);
    return (modifiers & Qt::AltModifier) || !full ? plainBrushCursor() : brushCursor();
}

void VTStyleTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    // Alt pressed or let go switches between copying and painting at once.
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(view.viewToDocument(QPointF(view.mapFromGlobal(QCursor::pos()))), modifiers);
}

void VTStyleTool::popupMenu(QMenu &menu)
{
    struct Attribute
    {
        qint64 bit;
        const char *title;
    };
    static const Attribute attributes[] = {{1, "Fill"},   {2, "Stroke"},     {4, "Shadow"},
                                           {16, "Image"}, {8, "Font"},       {32, "Shape"},
                                           {64, "Line Type"}, {128, "Line Endings"}, {256, "Text Position"}};
    const qint64 mask = allowedStyles();
    for (const Attribute &attribute : attributes) {
        QAction *item = menu.addAction(ToolStrings::localized(attribute.title));
        item->setCheckable(true);
        item->setChecked(mask & attribute.bit);
        const qint64 bit = attribute.bit;
        QObject::connect(item, &QAction::triggered, [this, bit] { toggleStyle(bit); });
    }
    menu.addSeparator();
    if (mask != AllStyles)
        QObject::connect(menu.addAction(ToolStrings::localized("All Styles")), &QAction::triggered, [this] { selectAllStyles(); });
    if (mask != 0)
        QObject::connect(menu.addAction(ToolStrings::localized("No Styles")), &QAction::triggered, [this] { selectNoStyles(); });
    if (styleBrushPasteboard().hasFormat(VTStyleMatrix::GraphicStyleType))
        QObject::connect(menu.addAction(ToolStrings::localized("Clear Contents")), &QAction::triggered,
                         [this] { clearContents(); });
}

// Rubber stamp ----------------------------------------------------------------------------------

QString VTStampTool::toolTip() const
{
    return filled("Rubber Stamp%@: Alt-click to copy an object, then click to stamp out copies.",
                  parentheticalHotKeyString());
}

QMimeData &VTStampTool::stampPasteboard()
{
    return NamedPasteboard::pasteboardWithName(ToolStrings::RubberStampPasteboard);
}

bool VTStampTool::hasContents() const
{
    return stampPasteboard().hasFormat(PasteboardTypes::GraphicsPasteboardType);
}

void VTStampTool::contentsChanged()
{
    NotificationCenter::defaultCenter().post(ToolStrings::ToolPreferencesChanged, this);
    sendWillChange();
}

void VTStampTool::clearContents()
{
    stampPasteboard().clear();
    contentsChanged();
}

QImage VTStampTool::toolDraggedImage() const
{
    if (!hasContents())
        return {};
    const GraphicList graphics = PasteboardHelper::pasteboardHelper()->pasteboardGraphics(stampPasteboard(), nullptr);
    if (graphics.empty())
        return {};
    return VTGraphic2Image(graphics, nullptr).newImage();
}

VTTool::Press VTStampTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTModel *model = view.graphModel();
    if (!model)
        return Press::Handled;
    m_location = event.point;
    if (!(event.modifiers & Qt::AltModifier) && hasContents() && !sampleMode()) {
        // The stamp drops its contents as a drag with no source would: into the open group,
        // onto the layers they were picked up from, on the drop's landing.
        const QPointF at = view.documentToView(event.point);
        const QMimeData &contents = stampPasteboard();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &contents, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        QDropEvent drop(at, Qt::CopyAction, &contents, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &drop);
        if (drop.isAccepted() && model->undoManager())
            model->undoManager()->setActionName(UndoStrings::tr("Stamp"));
        view.update();
        return Press::Handled;
    }
    setSampleMode(false);
    const GraphicPtr graphic = view.graphicUnderPoint(event.point, 0);
    if (!graphic || graphic->isLocked()) {
        QApplication::beep();
        return Press::Handled;
    }
    stampPasteboard().clear();
    PasteboardHelper::pasteboardHelper()->loadGraphics({graphic}, model, QColor(Qt::white), 1.0, stampPasteboard());
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(event.point, event.modifiers);
    contentsChanged();
    updateStamp(event.modifiers, view);
    return Press::Handled;
}

void VTStampTool::updateStamp(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    if (sampleMode())
        return;
    VTModeController *modes = modeControllerFor(view);
    const bool wasPreviewing = std::exchange(m_previewing, false);
    const bool inside = m_location && view.visibleDocumentRect().contains(*m_location);
    const bool editing = modes && modes->activeTextEditor();
    GraphicPtr target;
    if (inside && !editing) {
        if (!(modifiers & Qt::AltModifier) && hasContents())
            m_previewing = true;
        else
            target = view.graphicUnderPoint(*m_location, 0);
    }
    if (modes)
        modes->setTargetGraphic(target.get(), 0, PlainHighlight);
    if (wasPreviewing || m_previewing)
        view.update();
}

void VTStampTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    m_location = event.point;
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(event.point, event.modifiers);
    updateStamp(event.modifiers, view);
}

void VTStampTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view); modes && m_location)
        modes->setCurrentCursor(*m_location, modifiers);
    updateStamp(modifiers, view);
}

void VTStampTool::mouseExited(TavloView &view)
{
    m_location.reset();
    updateStamp({}, view);
}

void VTStampTool::resignActiveTool(TavloView &view)
{
    if (std::exchange(m_previewing, false))
        view.update();
}

QCursor VTStampTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point;
    if (sampleMode())
        return sampleModeCursor();
    return (modifiers & Qt::AltModifier) || !hasContents() ? QCursor(Qt::PointingHandCursor) : QCursor(Qt::CrossCursor);
}

void VTStampTool::drawOverlay(QPainter &painter, TavloView &view)
{
    if (!m_previewing || !m_location)
        return;
    const QImage image = toolDraggedImage();
    if (image.isNull())
        return;
    // The picture is drawn at the canvas's zoom, centred on the mouse.
    const QSizeF size = QSizeF(image.size()) / image.devicePixelRatio() * view.zoom();
    const QPointF centre = view.documentToView(*m_location);
    painter.save();
    painter.setOpacity(0.5);
    painter.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), image);
    painter.restore();
}

void VTStampTool::popupMenu(QMenu &menu)
{
    QAction *clear = menu.addAction(ToolStrings::localized("Clear Contents"));
    clear->setEnabled(hasContents());
    QObject::connect(clear, &QAction::triggered, [this] { clearContents(); });
}

// Magnets ---------------------------------------------------------------------------------------

QString VTMagnetTool::toolTip() const
{
    return filled("Magnet Tool%@: Click a shape to add a magnet for guiding connection lines. Drag a magnet to move "
                  "it. Alt-click a magnet to delete it.",
                  parentheticalHotKeyString());
}

QPointF VTMagnetTool::guideDelta(const QRectF &frame, const QPointF &point)
{
    const auto axis = [](double origin, double size, double p) {
        const double step = size * 0.25;
        if (step <= 0)
            return origin - p;
        const int k = std::clamp(int(std::floor((p - origin + step * 0.5) / step)), 0, 4);
        return origin + k * step - p;
    };
    return {axis(frame.x(), frame.width(), point.x()), axis(frame.y(), frame.height(), point.y())};
}

QPointF VTMagnetTool::snappedPoint(const std::vector<QPointF> &magnets, int excluded, const QPointF &point,
                                   const QRectF &frame, std::vector<QLineF> *guides)
{
    const QPointF delta = guideDelta(frame, point);
    // The nearest magnet on one axis, strictly nearer than the frame's line (capped at the
    // snapping distance); ties keep the frame, and among magnets the later one.
    const auto nearestMagnet = [&](double frameDistance, auto coordinate) {
        double best = std::min(frameDistance, SnapDistance);
        int found = -1;
        for (int i = int(magnets.size()) - 1; i >= 0; --i) {
            if (i == excluded)
                continue;
            const double distance = std::abs(coordinate(magnets[size_t(i)]) - coordinate(point));
            if (distance < best) {
                best = distance;
                found = i;
            }
        }
        return found;
    };
    QPointF result = point;
    const double frameX = std::abs(delta.x());
    const int magnetX = nearestMagnet(frameX, [](const QPointF &p) { return p.x(); });
    if (magnetX < 0 && frameX <= SnapDistance) {
        result.setX(point.x() + delta.x());
        if (guides)
            guides->emplace_back(QPointF(result.x(), frame.top()), QPointF(result.x(), frame.bottom()));
    } else if (magnetX >= 0) {
        result.setX(magnets[size_t(magnetX)].x());
        if (guides)
            guides->emplace_back(magnets[size_t(magnetX)], QPointF(result.x(), point.y()));
    }
    const double frameY = std::abs(delta.y());
    const int magnetY = nearestMagnet(frameY, [](const QPointF &p) { return p.y(); });
    if (magnetY < 0 && frameY <= SnapDistance) {
        result.setY(point.y() + delta.y());
        if (guides)
            guides->emplace_back(QPointF(frame.left(), result.y()), QPointF(frame.right(), result.y()));
    } else if (magnetY >= 0) {
        result.setY(magnets[size_t(magnetY)].y());
        if (guides)
            guides->emplace_back(magnets[size_t(magnetY)], result);
    }
    return result;
}

QPointF VTMagnetTool::nearestPointOnOutline(const QPainterPath &outline, const QPointF &point)
{
    QPointF best = point;
    double bestDistance = std::numeric_limits<double>::max();
    for (const QPolygonF &polygon : outline.toSubpathPolygons()) {
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[i + 1];
            const QPointF ab = b - a;
            const double length = QPointF::dotProduct(ab, ab);
            const double t = length > 0 ? std::clamp(QPointF::dotProduct(point - a, ab) / length, 0.0, 1.0) : 0.0;
            const QPointF on = a + t * ab;
            const double distance = QLineF(on, point).length();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = on;
            }
        }
    }
    return best;
}

void VTMagnetTool::showGuides(TavloView &view, const std::vector<QLineF> &guides)
{
    if (auto *canvas = qobject_cast<GraphicView *>(&view))
        canvas->showActiveGuides(guides, false);
}

VTTool::Press VTMagnetTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    int index = -1;
    const GraphicPtr graphic = magneticGraphicAt(view, event.point, &index);
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get());
    VTModel *model = graphic ? graphic->model() : nullptr;
    if (!magnetic || !model)
        return Press::Handled;
    VTModeController *modes = modeControllerFor(view);
    if (event.modifiers & Qt::AltModifier) {
        // Alt-click deletes a magnet; on the shape away from its magnets it does nothing.
        if (index >= 0) {
            performUndoableChange(*model, UndoStrings::tr("Delete Magnet"), [&] { magnetic->removeMagnet(index); });
            view.update();
        }
        if (modes)
            modes->setTargetGraphic(graphic.get(), 0, MagnetHighlight);
        return Press::Handled;
    }
    m_original = magnetic->magnets();
    m_snapTargets.clear();
    for (int i = 0; i < int(m_original.size()); ++i)
        m_snapTargets.push_back(magnetic->canvasMagnetLocation(i));
    m_added = index < 0;
    if (m_added)
        VFWithoutUndo(model->undoManager(), [&] { index = magnetic->createMagnetAtViewLocation(event.point); });
    m_graphic = graphic;
    m_index = index;
    m_moved = false;
    if (modes)
        modes->setTargetGraphic(graphic.get(), 0, MagnetHighlight);
    view.update();
    return Press::Tracking;
}

void VTMagnetTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(m_graphic.get());
    auto *solid = dynamic_cast<SolidGraphic *>(m_graphic.get());
    VTModel *model = m_graphic ? m_graphic->model() : nullptr;
    if (!magnetic || !solid || !model)
        return;
    m_moved = true;
    // On the outline, lined up with the frame and the other magnets while smart guides are on
    // (Ctrl turns them the other way for the moment).
    QPointF point = nearestPointOnOutline(m_graphic->enclosingTransform().map(solid->outlinePath()), event.point);
    const bool guides = model->portfolio() && (model->portfolio()->smartGuidesEnabled() != bool(event.modifiers & Qt::ControlModifier));
    std::vector<QLineF> lines;
    if (guides)
        point = snappedPoint(m_snapTargets, m_index, point, m_graphic->enclosingTransform().mapRect(m_graphic->bounds()), &lines);
    showGuides(view, lines);
    VFWithoutUndo(model->undoManager(), [&] { magnetic->setMagnetLocation(magnetic->unitLocationForCanvasPoint(point), m_index); });
    view.update();
}

void VTMagnetTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    (void)event;
    showGuides(view, {});
    GraphicPtr graphic = std::exchange(m_graphic, nullptr);
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get());
    VTModel *model = graphic ? graphic->model() : nullptr;
    if (!magnetic || !model || (!m_added && !m_moved))
        return;
    // One undoable change from the magnets at the press to those at the release.
    const std::vector<ConnectionMagnet> final = magnetic->magnets();
    VFWithoutUndo(model->undoManager(), [&] { magnetic->setMagnets(m_original); });
    performUndoableChange(*model, UndoStrings::tr(m_added ? "Add Magnet" : "Move Magnet"),
                          [&] { magnetic->setMagnets(final); });
    if (VTModeController *modes = modeControllerFor(view))
        modes->setTargetGraphic(graphic.get(), m_index + 1, MagnetHighlight);
    view.update();
}

void VTMagnetTool::restore(TavloView &view)
{
    GraphicPtr graphic = std::exchange(m_graphic, nullptr);
    if (auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get()); magnetic && graphic->model())
        VFWithoutUndo(graphic->model()->undoManager(), [&] { magnetic->setMagnets(m_original); });
    showGuides(view, {});
    view.update();
}

void VTMagnetTool::cancelTracking(TavloView &view)
{
    if (m_graphic)
        restore(view);
}

GraphicPtr VTMagnetTool::magneticGraphicAt(TavloView &view, const QPointF &point, int *magnet)
{
    *magnet = -1;
    VTModel *model = view.graphModel();
    if (!model)
        return nullptr;
    // A magnet stands on the outline, half outside the shape: the frontmost shape with one
    // within reach wins.
    for (const GraphicPtr &graphic : model->allGraphics()) {
        const auto *magnetic = dynamic_cast<const VTMagneticGraphic *>(graphic.get());
        const VTLayer *layer = graphic->layer();
        if (!magnetic || graphic->isLocked() || (layer && !layer->isVisibleAndUnlocked()))
            continue;
        if (const int index = magnetic->magnetUnderPoint(point, view.knobScale()); index >= 0) {
            *magnet = index;
            return graphic;
        }
    }
    const GraphicPtr graphic = editableGraphicUnder(view, point);
    return dynamic_cast<VTMagneticGraphic *>(graphic.get()) ? graphic : nullptr;
}

void VTMagnetTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    VTModeController *modes = modeControllerForHover(event.point, view);
    if (!modes)
        return;
    int magnet = -1;
    const GraphicPtr graphic = magneticGraphicAt(view, event.point, &magnet);
    modes->setTargetGraphic(graphic.get(), graphic ? magnet + 1 : 0, MagnetHighlight);
    modes->setCurrentCursor(event.point, event.modifiers);
}

void VTMagnetTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(view.viewToDocument(QPointF(view.mapFromGlobal(QCursor::pos()))), modifiers);
}

QCursor VTMagnetTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    // Over a magnet: Alt deletes it, else a press drags it.
    int magnet = -1;
    if (magneticGraphicAt(view, point, &magnet) && magnet >= 0)
        return QCursor((modifiers & Qt::AltModifier) ? Qt::ForbiddenCursor : Qt::CrossCursor);
    return QCursor((modifiers & Qt::AltModifier) ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

