/*
 * Decides when the selection HUD shows and where it lies. Signals from the canvas view and scroll
 * bars, filtered mouse and resize events, and portfolio notifications lead either to showing and
 * hiding or straight to placeSelectionHud(). That method converts the selection and the viewport
 * into the layer's upward coordinates, asks SelectionHudPlacement for a frame, shifts it off the
 * tool palette and hands it to the controller, which is made on the first show that needs it. A
 * temporary hide differs from a plain one by a flag: placement goes on meanwhile and may bring the
 * HUD back.
 */
#include "SelectionHudPresenter.h"

#include "SelectionHudController.h"
#include "SelectionHudPlacement.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>

#include <TavloUI/SelectionHud/SelectionHUDView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <utility>

namespace {

/// The text area of the one selected graphic while its text is typed, else null.
TextArea *typedTextArea(const GraphicList &selected)
{
    // Exactly one graphic must be selected; with several, or with a graphic that is not solid, no
    // text counts as typed.
    auto *solid = selected.size() == 1 ? dynamic_cast<SolidGraphic *>(selected.front().get()) : nullptr;
    return solid && solid->textArea()->personalEditor() ? solid->textArea() : nullptr;
}

} // namespace

// Both the view and the scroll area must exist here. Nothing is shown or observed in a portfolio
// yet: that starts with the first selection or canvas signal.
SelectionHudPresenter::SelectionHudPresenter(GraphicView *view, QAbstractScrollArea *scrollArea, QObject *parent)
    : QObject(parent), m_view(view), m_scrollArea(scrollArea)
{
    connect(view, &GraphicView::selectionChanged, this, [this] {
        observePortfolio();
        // A selection made again as it was keeps the HUD as it is; a click on it toggles it.
        if (m_view->selectionActuallyChanged())
            autoshowSelectionHud();
        else if (isShown() || m_temporarilyHiding)
            positionSelectionHud();
    });
    connect(view, &GraphicView::canvasChanged, this, [this] {
        observePortfolio();
        autoshowSelectionHud();
    });
    for (QScrollBar *bar : {scrollArea->horizontalScrollBar(), scrollArea->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &SelectionHudPresenter::positionSelectionHud);
    view->installEventFilter(this);
    scrollArea->installEventFilter(this);
}

// Defined here because the header only declares SelectionHudController, and the unique pointer
// needs the whole type to delete it.
SelectionHudPresenter::~SelectionHudPresenter() = default;

SelectionHudPresenter::Activation SelectionHudPresenter::activation()
{
    const int value = PreferencesController::inspectorHUDActivationPreference()->enumeratedValue();
    // A stored number outside 0 to 2, such as 7, counts as OnSelection.
    return value >= Never && value <= WhenSelectionIsClicked ? Activation(value) : OnSelection;
}

void SelectionHudPresenter::autoshowSelectionHud()
{
    if (activation() == OnSelection)
        showSelectionHud();
    else
        hideSelectionHud();
}

void SelectionHudPresenter::toggleHud()
{
    // The flag overrides only the Never setting; an empty selection or suppressed visibility still
    // keeps the HUD away. It is cleared straight after, so later shows obey the preference again.
    m_forceDisplay = true;
    toggleSelectionHud();
    m_forceDisplay = false;
}

bool SelectionHudPresenter::isShown() const
{
    // The container can be null although the controller lives, as the scroll area that is its
    // parent may have deleted it.
    return m_controller && m_controller->view() && m_controller->view()->isVisible();
}

bool SelectionHudPresenter::eventFilter(QObject *watched, QEvent *event)
{
    // A drag on the canvas hides the HUD for the moment; it comes back when the drag ends.
    if (watched == m_view && event->type() == QEvent::MouseMove && m_view->isTracking() && isShown()
        && static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
        temporarilyHideSelectionHud();
    // Alt is remembered from the press, because the key may be up again by the time the button is
    // released.
    if (watched == m_view && event->type() == QEvent::MouseButtonPress)
        m_pressHeldAlt = static_cast<QMouseEvent *>(event)->modifiers() & Qt::AltModifier;
    // After a press with Alt, or while a crop is edited, it waits for the next placement.
    if (watched == m_view && event->type() == QEvent::MouseButtonRelease && m_temporarilyHiding && !m_pressHeldAlt)
        QTimer::singleShot(0, this, [this] {
            // An event filter sees the release before the view does, so the check waits until the
            // view has handled it, and tests the hold again in case something ended it meanwhile.
            if (m_temporarilyHiding && m_view && !m_view->isTracking() && !m_view->isCropping())
                reshowSelectionHudIfAppropriate();
        });
    // Zooming resizes the canvas view; resizing the window resizes the scroll area.
    if (event->type() == QEvent::Resize) {
        // The area is updated even while the HUD is hidden, so that a later show starts from the
        // right size.
        if (m_controller && watched == m_scrollArea)
            m_controller->view()->setArea(m_scrollArea->rect());
        if (isShown())
            QTimer::singleShot(0, this, &SelectionHudPresenter::positionSelectionHud);
    }
    return QObject::eventFilter(watched, event);
}

void SelectionHudPresenter::observePortfolio()
{
    VTModel *canvas = m_view ? m_view->graphModel() : nullptr;
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    // The pointer is only compared, so repeated signals for the same portfolio do not register the
    // observer again.
    if (portfolio == m_observedPortfolio)
        return;
    m_observedPortfolio = portfolio;
    m_graphicsChanged = {};
    if (!portfolio)
        return;
    // A moved or resized selection takes the HUD along.
    m_graphicsChanged = portfolio->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio, [this](const Notification &n) {
            // A HUD that was plainly hidden ignores changes; one on hold is still placed, since
            // placement is what may bring it back.
            if (!isShown() && !m_temporarilyHiding)
                return;
            placeSelectionHud(GraphicsDidChangeOnlyGeometry(n) ? Refresh::PlaceOnly : Refresh::PaletteTypes);
        });
}

void SelectionHudPresenter::showSelectionHud()
{
    if (!m_view || !m_scrollArea || m_suppressVisibilityChanges || (activation() == Never && !m_forceDisplay))
        return;
    const GraphicList selected = m_view->selectedGraphics();
    // Invisible graphics do not count: a selection made of them alone hides the HUD.
    bool wanted = std::any_of(selected.begin(), selected.end(), [](const GraphicPtr &g) { return g && g->isVisible(); });
    // Both text observations are dropped before the new state is examined, so none is left on a
    // text that is no longer typed.
    m_textSelectionChanged = {};
    m_textChanged = {};
    TextArea *typed = typedTextArea(selected);
    NotificationCenter *centre = typed && typed->solidGraphic()->portfolio()
                                     ? typed->solidGraphic()->portfolio()->notificationCenter()
                                     : nullptr;
    // Shown on a click, while a text is typed the HUD follows its text selection.
    if (typed && activation() == WhenSelectionIsClicked) {
        // Without editable ranges the HUD hides, but the observer below is registered before that
        // happens, so the next change of the text selection runs this method again.
        wanted = !typed->editableTextRanges().isEmpty();
        if (centre)
            m_textSelectionChanged = centre->addObserver(
                QString::fromLatin1(ModelNotifications::TextAreaDidChangeSelectionNotification), typed,
                [this](const Notification &) { QTimer::singleShot(0, this, &SelectionHudPresenter::showSelectionHud); });
    }
    if (!wanted) {
        hideSelectionHud();
        return;
    }
    if (!m_controller) {
        auto viewModel = m_view->viewModel();
        if (!viewModel)
            return;
        m_controller = std::make_unique<SelectionHudController>(viewModel);
        // The container becomes a child of the scroll area, not of its viewport, so it does not
        // scroll with the canvas. A change of parent leaves a widget hidden, and show() below
        // brings it up.
        m_controller->view()->setParent(m_scrollArea);
        m_controller->view()->setArea(m_scrollArea->rect());
    }
    // A typed text that grows or shrinks takes the HUD along.
    if (typed && centre)
        m_textChanged = centre->addObserver(QString::fromLatin1(ModelNotifications::TextAreaTextDidChangeNotification), typed,
                                            [this](const Notification &) {
                                                QTimer::singleShot(0, this, &SelectionHudPresenter::positionSelectionHud);
                                            });
    m_controller->view()->show();
    m_controller->view()->raise();
    // Placement comes last and has the final word: it ends a pending temporary hide, or hides the
    // HUD again when the selection is out of sight.
    positionSelectionHud();
}

void SelectionHudPresenter::hideSelectionHud()
{
    if (m_controller && !m_suppressVisibilityChanges)
        m_controller->view()->hide();
}

void SelectionHudPresenter::toggleSelectionHud()
{
    if (isShown())
        hideSelectionHud();
    else
        showSelectionHud();
}

void SelectionHudPresenter::temporarilyHideSelectionHud()
{
    if (!m_controller || m_suppressVisibilityChanges)
        return;
    hideSelectionHud();
    // Set after the hide, this flag lets the next placement that finds the selection in view show
    // the HUD again.
    m_temporarilyHiding = true;
}

void SelectionHudPresenter::reshowSelectionHudIfAppropriate()
{
    if (!m_temporarilyHiding || m_suppressVisibilityChanges)
        return;
    // The flag is cleared before the knobs are looked at, so with knobs selected the HUD stays
    // hidden and later placements do not bring it back.
    m_temporarilyHiding = false;
    const VTSelection *selection = m_view ? m_view->selection() : nullptr;
    if (selection && selection->selectedKnobs().empty())
        showSelectionHud();
}

void SelectionHudPresenter::giveWayToDistanceGuides(bool on)
{
    if (on) {
        temporarilyHideSelectionHud();
        // This stays false when no hold came about, for instance without a controller; the call
        // that switches the guides off then does nothing.
        m_givingWay = m_temporarilyHiding;
        return;
    }
    // The flag must be cleared before the placement, which keeps the HUD on hold for as long as it
    // is set.
    if (std::exchange(m_givingWay, false) && m_temporarilyHiding && m_view && !m_view->isTracking())
        positionSelectionHud();
}

QRectF SelectionHudPresenter::clearOfToolView(const QRectF &frame) const
{
    // The tool palette on the canvas lives in the scroll view's parent's coordinates, y down.
    auto *zoomScroll = qobject_cast<ZoomScrollView *>(m_scrollArea.data());
    const HudContainerView *layer = m_controller ? m_controller->view() : nullptr;
    if (!zoomScroll || !layer || !zoomScroll->parentWidget())
        return frame;
    const QRect area = layer->area();
    const QPointF topLeft(frame.x(), area.height() - frame.y() - frame.height());
    const QRectF there(zoomScroll->mapTo(zoomScroll->parentWidget(), area.topLeft() + topLeft.toPoint()), frame.size());
    // Only the sideways shift is taken over: if the frame lies at x 120 there and the free place
    // is at 160, it moves by 40. The two coordinate systems differ by an offset alone, so the
    // shift needs no mapping back.
    return frame.translated(zoomScroll->rectAvoidingToolView(there).x() - there.x(), 0);
}

void SelectionHudPresenter::positionSelectionHud()
{
    placeSelectionHud(Refresh::PaletteTypes);
}

void SelectionHudPresenter::placeSelectionHud(Refresh refresh)
{
    if (!m_controller || !m_view || !m_scrollArea)
        return;
    // An open popover hangs on the bar, so neither the bar's place nor its buttons change until it
    // closes.
    if (m_controller->showingPopover())
        return;
    HudContainerView *layer = m_controller->view();
    // A nudge of thousands places the bar again: the selection is neither listed nor measured.
    const VTSelection *selection = m_view->selection();
    if (!selection || selection->countUpTo(1) == 0)
        return;
    // The HUD layer counts y upwards from its bottom edge.
    const QRect area = layer->area();
    const double height = area.height();
    // Takes a canvas rectangle through the view and the scroll area into the layer, then turns y
    // over. In a layer 600 high, a box from 100 to 200 counted downwards becomes 400 to 500
    // counted upwards.
    auto toLayer = [&](const QRectF &canvasRect) {
        const QRectF inView(m_view->documentToView(canvasRect.topLeft()), m_view->documentToView(canvasRect.bottomRight()));
        const QRectF r(m_view->mapTo(m_scrollArea.data(), inView.topLeft()) - QPointF(area.topLeft()), inView.size());
        return QRectF(r.x(), height - r.bottom(), r.width(), r.height());
    };
    QRectF s = toLayer(m_view->selectedGraphicsBounds());
    bool editing = false;
    // Counting stops at two, so the full list of graphics is fetched only when it holds a single
    // one.
    if (const GraphicList selected = m_view->selection()->countUpTo(2) == 1 ? m_view->selectedGraphics() : GraphicList();
        selected.size() == 1) {
        if (const auto *solid = dynamic_cast<const SolidGraphic *>(selected.front().get())) {
            editing = solid->textArea()->personalEditor() != nullptr;
            // Text that overflows its shape is kept clear of the bar too.
            if (const QRectF text = solid->textDrawingBounds(); !text.isEmpty())
                s = s.united(toLayer(text));
        }
    }
    const QWidget *viewport = m_scrollArea->viewport();
    const QRect visibleInLayer(viewport->mapTo(m_scrollArea.data(), QPoint(0, 0)) - area.topLeft(), viewport->size());
    // QRect's bottom() is one less than y plus height, hence the extra 1: a viewport at 0 and 585
    // high in a layer of 600 ends at 584 and gives 600 - 584 - 1 = 15.
    const QRectF v(visibleInLayer.x(), height - visibleInLayer.bottom() - 1, visibleInLayer.width(),
                   visibleInLayer.height());

    const bool onHold = m_temporarilyHiding;
    // The palettes come before the bar is measured, because other buttons can change its size.
    if (refresh == Refresh::PaletteTypes)
        m_controller->setPaletteTypes();
    QWidget *bar = m_controller->hudView();
    // The canvas under the bar's old place shows again: the see-through layer above it does
    // not make Qt repaint it there. A bar that stays as it was (a letter typed, say) leaves the
    // canvas as it is.
    const QRect before = bar->isVisible() ? QRect(m_view->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size()) : QRect();
    // The old frame is taken before adjustSize(), which may already alter it, so that the
    // comparison at the end notices a new size as well as a new place.
    const QRect placedBefore = layer->barFrame();
    bar->adjustSize();
    const SelectionHudPlacement placement = SelectionHudPlacement::place(s, v, bar->size(), editing);
    if (placement.hidden) {
        // The hide is a temporary one, so scrolling the selection back into view shows the HUD
        // again through the scroll bar signals.
        temporarilyHideSelectionHud();
        return;
    }
    // While visibility is suppressed or distance guides show, the hold stays on: the bar is moved
    // below but not shown.
    if (onHold && !m_suppressVisibilityChanges && !m_givingWay) {
        m_temporarilyHiding = false;
        layer->show();
        layer->raise();
    }
    m_arrowOnBottomEdge = placement.arrowOnBottomEdge();
    // The bar's popovers open on the side away from the selection.
    if (auto window = std::dynamic_pointer_cast<TavloViewModel>(m_view->viewModel()))
        window->selectionHUDPopoverArrowOnBottomEdge.set(m_arrowOnBottomEdge);
    m_controller->setHudFrame(clearOfToolView(placement.frame));
    if (!before.isEmpty() && layer->barFrame() != placedBefore)
        m_view->update(before);
}
