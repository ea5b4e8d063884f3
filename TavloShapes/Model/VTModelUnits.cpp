// A canvas's units, ruler origin, zoom meaning and page geometry.

#include "VTModel.h"

#include "PrototypeManager.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/TextStyles/TextTag.h>
#include <TavloShapes/UndoStrings.h>
#include <Vanta/UndoManager.h>

#include <algorithm>
#include <cmath>
#include <optional>

// The settings behind the canvas's unit and geometry methods, made on first use by
// VTModel::unitsState(). It listens to its own scale, so a change made directly on the object from
// displayScale() is also registered for undo.
struct VTModelUnitsState
{
    explicit VTModelUnitsState(VTModel &canvas)
        : scale(VTScale::create())
        , snapshot(scale->clone())
    {
        observer = scale->addChangeObserver([&canvas](const VTScale &) { VTModelUnitsState::scaleDidChange(canvas); });
    }
    // The observer refers to the canvas, so it must not stay on a scale that someone else still
    // holds once this state is gone.
    ~VTModelUnitsState() { scale->removeChangeObserver(observer); }
    // A copy would share the scale and the observer's number, and both destructors would then
    // remove the same observer.
    VTModelUnitsState(const VTModelUnitsState &) = delete;
    VTModelUnitsState &operator=(const VTModelUnitsState &) = delete;

    // The scale's setters know nothing of undo: the canvas keeps the values it had last and
    // registers their return whenever the scale tells of a change.
    static void scaleDidChange(VTModel &canvas)
    {
        VTModelUnitsState &state = canvas.unitsState();
        // By now the scale already has its new values, so the earlier ones can come only from the
        // snapshot, and it must be read before it is replaced.
        std::shared_ptr<VTScale> old = state.snapshot;
        state.snapshot = state.scale->clone();
        // Undoing sets the live scale, which calls the observer again. After a change from S1 to
        // S2 the snapshot is S2; the undo restores S1, and this method then registers the return
        // to S2.
        canvas.registerUndo([old](VTModel &m) { m.displayScale()->setValuesFromScale(*old); },
                            UndoStrings::tr("Change Scale"));
        canvas.postModelDidChange(
            {{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QStringLiteral("displayScale")}});
        // Texts showing lengths in the canvas's units show them anew.
        TextTag::notifyOfChangeToTagTypes(TextTagType::Units, &canvas);
    }

    std::shared_ptr<VTScale> scale;
    std::shared_ptr<VTScale> snapshot;
    int observer = 0;
    // Empty means that the ruler follows the top-left of the canvas, which differs from an origin
    // set to that same point.
    std::optional<QPointF> rulerOrigin;
    bool keepGraphicsToScale = false;
    VTBaseZoomSetting zoom = VTBaseZoomSetting::Points;
    double scaleFactor = 1.0;
    QPointF origin;
    std::unique_ptr<PrototypeManager> prototypes;
};

namespace {

QVariantMap settingKey(const char *name)
{
    return {{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QString::fromLatin1(name)}};
}

// Rounds `value` out to a whole number of `step`s counted from `base`.
double floorToStep(double value, double base, double step)
{
    // The small allowance absorbs rounding errors. With base 0 and step 100, 250 goes down to 200,
    // but 199.99999999 counts as 200 and does not drop to 100.
    return base + std::floor((value - base) / step + 1e-9) * step;
}
double ceilToStep(double value, double base, double step)
{
    // The same allowance the other way: 250 goes up to 300, while 200.00000001 stays at 200.
    return base + std::ceil((value - base) / step - 1e-9) * step;
}

} // namespace

VTModelUnitsState &VTModel::unitsState() const
{
    // Even const getters may be the first to need the state. The const_cast is there because its
    // observer later registers undo and posts changes on the canvas.
    if (!m_unitsState)
        m_unitsState = std::make_shared<VTModelUnitsState>(const_cast<VTModel &>(*this));
    return *m_unitsState;
}

std::shared_ptr<VTScale> VTModel::displayScale() const
{
    return unitsState().scale;
}

void VTModel::setDisplayScale(const VTScale &scale)
{
    // Handing the canvas its own scale does nothing. Undo and notices are not handled here, as the
    // scale's observer sees to both.
    if (&scale != unitsState().scale.get())
        unitsState().scale->setValuesFromScale(scale);
}

QPointF VTModel::rulerOrigin() const
{
    const VTModelUnitsState &state = unitsState();
    return state.rulerOrigin ? *state.rulerOrigin : finiteCanvasRect().topLeft();
}

bool VTModel::hasCustomRulerOrigin() const
{
    return unitsState().rulerOrigin.has_value();
}

void VTModel::setRulerOrigin(const QPointF &origin)
{
    // NaN never equals itself, so without this test it would slip past the comparison below.
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return;
    VTModelUnitsState &state = unitsState();
    // An empty origin equals no point, so setting the ruler to where it stands by default still
    // makes it a custom origin.
    if (state.rulerOrigin == origin)
        return;
    const std::optional<QPointF> old = state.rulerOrigin;
    state.rulerOrigin = origin;
    registerUndo(
        [old](VTModel &m) {
            // The state before may have been no custom origin at all, which a call to
            // setRulerOrigin could not bring back.
            if (old)
                m.setRulerOrigin(*old);
            else
                m.resetRulerOrigin();
        },
        UndoStrings::tr("Move Ruler Origin"));
    postModelDidChange(settingKey("rulerOrigin"));
}

void VTModel::resetRulerOrigin()
{
    VTModelUnitsState &state = unitsState();
    if (!state.rulerOrigin)
        return;
    const QPointF old = *state.rulerOrigin;
    state.rulerOrigin.reset();
    registerUndo([old](VTModel &m) { m.setRulerOrigin(old); }, UndoStrings::tr("Reset Ruler Origin"));
    postModelDidChange(settingKey("rulerOrigin"));
}

bool VTModel::keepGraphicsToScale() const
{
    return unitsState().keepGraphicsToScale;
}

void VTModel::setKeepGraphicsToScale(bool keep)
{
    VTModelUnitsState &state = unitsState();
    if (state.keepGraphicsToScale == keep)
        return;
    state.keepGraphicsToScale = keep;
    registerUndo([keep](VTModel &m) { m.setKeepGraphicsToScale(!keep); }, UndoStrings::tr("Change Scale"));
    postModelDidChange(settingKey("keepGraphicsToScale"));
}

VTBaseZoomSetting VTModel::zoomWYSIWYG() const
{
    return unitsState().zoom;
}

void VTModel::setZoomWYSIWYG(VTBaseZoomSetting setting)
{
    VTModelUnitsState &state = unitsState();
    if (!CanvasEnums::isValid(setting) || state.zoom == setting)
        return;
    const VTBaseZoomSetting old = state.zoom;
    state.zoom = setting;
    registerUndo([old](VTModel &m) { m.setZoomWYSIWYG(old); }, UndoStrings::tr("Change Zoom Setting"));
    QVariantMap info = settingKey("zoomWYSIWYG");
    info.insert(QString::fromLatin1(ModelNotifications::ModelWYSIWYGChangeKey), true);
    postModelDidChange(info);
}

double VTModel::scale() const
{
    return unitsState().scaleFactor;
}

void VTModel::setScale(double scale)
{
    VTModelUnitsState &state = unitsState();
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(scale >= minimumScale && scale <= maximumScale) || state.scaleFactor == scale)
        return;
    const double old = state.scaleFactor;
    state.scaleFactor = scale;
    registerUndo([old](VTModel &m) { m.setScale(old); }, UndoStrings::tr("Change Canvas Size"));
    QVariantMap info = settingKey("scale");
    info.insert(QString::fromLatin1(ModelNotifications::ModelDidChangeCanvasSizeNotification), true);
    postModelDidChange(info);
}

QRectF VTModel::finiteCanvasRect() const
{
    const VTModelUnitsState &state = unitsState();
    // Dividing turns the canvas size into the graphics' coordinates: a size of 800 by 600 at a
    // scale of 2 covers 400 by 300.
    return QRectF(state.origin, canvasSize() / state.scaleFactor);
}

void VTModel::setCanvasOrigin(const QPointF &origin)
{
    VTModelUnitsState &state = unitsState();
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()) || state.origin == origin)
        return;
    const QPointF old = state.origin;
    state.origin = origin;
    registerUndo([old](VTModel &m) { m.setCanvasOrigin(old); }, UndoStrings::tr("Change Canvas Size"));
    postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelDidChangeCanvasSizeNotification), true}});
}

QSizeF VTModel::pageSize() const
{
    const GraphDocument *document = portfolio() ? portfolio()->document() : nullptr;
    // `info` is a local value, so the canvas's orientation and margins are applied without
    // altering the document's print settings. With no portfolio or document it starts from the
    // defaults.
    PrintInfo info = document ? document->printInfo() : PrintInfo();
    info.orientation = orientation() == VTPageOrientation::Landscape ? PrintInfo::Orientation::Landscape
                                                                     : PrintInfo::Orientation::Portrait;
    if (customMargins()) {
        info.leftMargin = leftMargin();
        info.rightMargin = rightMargin();
        info.topMargin = topMargin();
        info.bottomMargin = bottomMargin();
    }
    const QSizeF printable = info.imageableBounds().size();
    // The printable area is divided by both factors: 500 points at a scaling factor of 1 and a
    // canvas scale of 0.5 hold 1000 units of the canvas. If there is no printable area or no
    // positive factor, the whole paper is used undivided.
    const double factor = info.scalingFactor * scale();
    if (printable.isEmpty() || !(factor > 0))
        return info.orientedPaperSize();
    return printable / factor;
}

// One page at the canvas's top-left, grown over the graphics (and the autosizing margin) on the
// sides the canvas autosizes at; the canvas's own edges hold on the other sides. The top-left
// moves only when graphics lie beyond it, so moving a graphic within the page moves no edge.
QRectF VTModel::autosizedRect(const QSizeF &pageSize) const
{
    const QRectF finite = finiteCanvasRect();
    QRectF content;
    for (const GraphicPtr &graphic : graphics())
        content = content.united(graphic->drawingBounds());
    const QSizeF page(pageSize.width() > 0 ? pageSize.width() : 0, pageSize.height() > 0 ? pageSize.height() : 0);
    QRectF grown(finite.topLeft(), page);
    // Without this test an empty canvas would grow by the autosizing margin around a null
    // rectangle.
    if (!content.isNull()) {
        const double margin = autosizingMargin();
        grown = grown.united(content.adjusted(-margin, -margin, margin, margin));
    }
    // Each side is chosen on its own. With the canvas at 0, a page 600 wide, graphics from 100 to
    // 700 and a margin of 20, the right edge goes to 720 if AutosizeRight is set and otherwise
    // stays where the canvas ends.
    const int sides = autosizingBehavior();
    return QRectF(QPointF((sides & AutosizeLeft) ? grown.left() : finite.left(),
                          (sides & AutosizeTop) ? grown.top() : finite.top()),
                  QPointF((sides & AutosizeRight) ? grown.right() : finite.right(),
                          (sides & AutosizeBottom) ? grown.bottom() : finite.bottom()));
}

// An infinite canvas takes in its graphics on all sides, and this goes before autosizing; any
// other canvas keeps its own rectangle. Pagination then rounds whichever came out to whole pages.
QRectF VTModel::drawingRectWithPageSize(const QSizeF &pageSize, bool paginate) const
{
    const QRectF finite = finiteCanvasRect();
    QRectF rect = finite;
    if (isInfiniteCanvas())
        for (const GraphicPtr &graphic : graphics())
            rect = rect.united(graphic->drawingBounds());
    else if (sizesItselfToGraphics())
        rect = autosizedRect(pageSize);
    if (!paginate || !(pageSize.width() > 0) || !(pageSize.height() > 0))
        return rect;
    // Pages are counted from the canvas's own corner, not from the drawing's edge. With the canvas
    // at 0 and pages 600 wide, a drawing from -50 to 700 is widened to -600 and 1200.
    const double left = std::min(finite.left(), floorToStep(rect.left(), finite.left(), pageSize.width()));
    const double top = std::min(finite.top(), floorToStep(rect.top(), finite.top(), pageSize.height()));
    // The std::max keeps at least one full page, even when the rectangle has no width.
    const double right = std::max(left + pageSize.width(), ceilToStep(rect.right(), finite.left(), pageSize.width()));
    const double bottom = std::max(top + pageSize.height(), ceilToStep(rect.bottom(), finite.top(), pageSize.height()));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QSizeF VTModel::canvasSizeForRendering() const
{
    return drawingRectWithPageSize(pageSize(), canvasSizeIsMeasuredInPages()).size();
}

void VTModel::updateGeometryForViewRect(const QRectF &viewRect)
{
    const GraphicPtr background = canvasBackgroundGraphic();
    // Only a background outside the layers is fitted here; one that belongs to a layer keeps its
    // bounds.
    if (!background || background->layer())
        return;
    // On an infinite canvas the background has to cover both the view and the canvas. An invalid
    // view rectangle falls back to the canvas alone.
    const QRectF wanted = isInfiniteCanvas() && viewRect.isValid() ? viewRect.united(finiteCanvasRect()) : finiteCanvasRect();
    if (background->bounds() != wanted) {
        // Following the view is no edit of the canvas.
        background->disallowNotifications();
        VFWithoutUndo(undoManager(), [&] { background->setBounds(wanted); });
        // Must pair with the call above, or later real changes to the background would go
        // unannounced.
        background->allowNotifications();
    }
}

// Made on first use and kept in the units state, so each canvas has its own prototypes and later
// calls return the same manager.
PrototypeManager &VTModel::prototypeManager() const
{
    VTModelUnitsState &state = unitsState();
    if (!state.prototypes)
        state.prototypes = std::make_unique<PrototypeManager>();
    return *state.prototypes;
}
