/*
 * Keeps a floating bar of palette buttons matched to the selection and laid out over a canvas
 * area. The container widget shrinks to its first child, the bar: a stored origin and the area's
 * corner give its place, and a change of either, or of the bar's own size or visibility, ends in
 * fitToBar(). The controller makes both widgets, listens for graphics and text-editing
 * notifications, and turns the selection into a list of palette types; a list that differs from
 * the stored one rebuilds the buttons. Frames it is given have y upwards and are flipped before
 * they reach the container.
 */
#include "SelectionHudController.h"

#include "HudPaletteChoice.h"

#include "TextEditor/CanvasTextEditing.h"

#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>
#include <TavloUI/DrawingViews/TavloViewModelInterface.h>
#include <TavloUI/SelectionHud/SelectionHUDView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QEvent>
#include <QtCore/QTimer>

#include <cmath>

// Container ---------------------------------------------------------------------------------------

HudContainerView::HudContainerView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("selectionHudContainer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    fitToBar();
}

QWidget *HudContainerView::bar() const
{
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.front();
}

void HudContainerView::setArea(const QRect &area)
{
    m_area = area;
    fitToBar();
}

void HudContainerView::setBarFrame(const QRect &frame)
{
    // The origin is stored before the bar is resized, since the resize can reach eventFilter() and
    // run fitToBar(), which must already see the new corner.
    m_barOrigin = frame.topLeft();
    if (QWidget *hud = bar())
        hud->setGeometry(QRect(QPoint(0, 0), frame.size()));
    fitToBar();
}

QRect HudContainerView::barFrame() const
{
    const QWidget *hud = bar();
    return QRect(m_barOrigin, hud ? hud->size() : QSize());
}

void HudContainerView::fitToBar()
{
    QWidget *hud = bar();
    // isHidden() is asked rather than isVisible(), which is also false while a parent is hidden:
    // the container thus keeps the bar's size while it is itself hidden.
    const bool shows = hud && !hud->isHidden() && !hud->size().isEmpty();
    // With the area at (20, 10) and the bar's origin at (100, 50) the widget lies at (120, 60) in
    // the parent.
    setGeometry(shows ? QRect(m_area.topLeft() + m_barOrigin, hud->size()) : QRect(m_area.topLeft(), QSize(0, 0)));
    // The bar keeps the corner of the widget laid over it.
    if (shows && hud->pos() != QPoint(0, 0))
        hud->move(0, 0);
}

bool HudContainerView::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded)
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
    const bool handled = QWidget::event(event);
    // A bar hidden while the layer was hidden told nobody.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved || event->type() == QEvent::Show)
        fitToBar();
    return handled;
}

// fitToBar() may move the bar, which brings a Move event back here; the second run finds the bar
// at (0, 0) and leaves it, so the calls end.
bool HudContainerView::eventFilter(QObject *watched, QEvent *event)
{
    // The bar that sizes itself to its buttons, shows or hides takes the widget along.
    if (watched == bar()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show
            || event->type() == QEvent::Hide))
        fitToBar();
    return QWidget::eventFilter(watched, event);
}

// Controller --------------------------------------------------------------------------------------

SelectionHudController::SelectionHudController(const std::shared_ptr<TavloViewModelInterface> &viewModel, QObject *parent)
    : QObject(parent), m_viewModel(viewModel), m_hudPaletteTypes(HudPaletteChoice::fullList())
{
    // The container comes first because the bar is made inside it. It has no parent until the
    // presenter puts it into the scroll area.
    m_container = new HudContainerView;
    m_bar = new SelectionHUDView(this, std::dynamic_pointer_cast<TavloViewModel>(viewModel), m_container);
    observePortfolio();
}

SelectionHudController::~SelectionHudController()
{
    // The pointer is null by now if a parent widget destroyed the container first, and deleting
    // null does nothing.
    delete m_container.data();
}

void SelectionHudController::observePortfolio()
{
    auto viewModel = m_viewModel.lock();
    if (!viewModel)
        return;
    VTModel *canvas = viewModel->currentModel();
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    NotificationCenter &center = portfolio ? *portfolio->notificationCenter() : NotificationCenter::defaultCenter();
    QPointer<SelectionHudController> self(this);
    // Typing starts and ends: the text-editing palettes come, and go again once, when that
    // editor ends.
    m_editingBegan = center.addObserver(
        QString::fromLatin1(ModelNotifications::PortfolioDidBeginEditingTextAreaNotification), portfolio,
        [self, &center](const Notification &n) {
            // The text area travels as a plain void pointer. A missing entry gives null, and the
            // check below then ends the handler.
            const auto *area = static_cast<const TextArea *>(
                n.userInfo.value(QString::fromLatin1(ModelNotifications::TextAreaKey)).value<void *>());
            const VSStyledTextView *editor = area ? area->personalEditor() : nullptr;
            if (!editor || !self)
                return;
            self->setPaletteTypes();
            self->refreshGraphicPalettes();
            self->m_editingEnded = center.addObserver(
                QString::fromLatin1(CanvasTextEditing::TextDidEndEditingNotification), editor,
                [self](const Notification &) {
                    if (!self)
                        return;
                    self->m_editingEnded = {};
                    self->setPaletteTypes();
                    self->refreshGraphicPalettes();
                });
        });
    m_graphicsDidChange = center.addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio, [self](const Notification &n) {
            // Moving, resizing or turning graphics changes no kind of palette the bar offers.
            if (!self || GraphicsDidChangeNotificationKinds(n) == GraphicChangeKind::Geometry)
                return;
            const VTSelection *selection = self->selection();
            // Changes that touch only unselected graphics stop here, so the list is not worked out
            // again for them.
            if (selection && GraphicsDidChangeNotificationAffectsAnyGraphicWhere(n, [selection](const Graphic &graphic) {
                    return selection->graphicIsSelected(&graphic);
                }))
                self->setPaletteTypes();
        });
}

void SelectionHudController::refreshGraphicPalettes()
{
    // The colour control edits the text colour while text is edited, the fill otherwise: the
    // palettes learn which when the editing begins and ends (once the editor has come or gone).
    QTimer::singleShot(0, this, [this] {
        // The view model is locked when the timer fires, not when it is set, as it may be gone by
        // then. A destroyed controller cancels the call.
        if (auto viewModel = std::dynamic_pointer_cast<TavloViewModel>(m_viewModel.lock()))
            viewModel->updateGraphicPalettes();
    });
}

void SelectionHudController::setShowingPopover(bool showing)
{
    if (m_showingPopover == showing)
        return;
    // While this is true the presenter's placement returns early, so the bar stays put under its
    // open popover.
    m_showingPopover = showing;
    emit showingPopoverChanged();
}

void SelectionHudController::setHudPaletteTypes(const QList<PaletteType> &types)
{
    if (m_hudPaletteTypes == types)
        return;
    // The list is stored before the buttons are rebuilt and the signal comes last, so listeners
    // find both the list and the bar up to date.
    m_hudPaletteTypes = types;
    rebuildButtons();
    emit hudPaletteTypesChanged();
}

const VTSelection *SelectionHudController::selection() const
{
    // The view model is held only for the length of this call, so the raw pointer returned owns
    // nothing and is for immediate use.
    auto viewModel = m_viewModel.lock();
    return viewModel ? viewModel->currentSelection() : nullptr;
}

GraphicList SelectionHudController::selectedGraphics() const
{
    const VTSelection *current = selection();
    return current ? current->selectedGraphics() : GraphicList {};
}

void SelectionHudController::setPaletteTypes()
{
    if (m_viewModel.expired()) {
        setHudPaletteTypes({});
        return;
    }
    // An empty selection still goes through HudPaletteChoice; only a lost view model gives an
    // empty list outright.
    setHudPaletteTypes(HudPaletteChoice::paletteTypesForSelection(selectedGraphics()));
}

void SelectionHudController::rebuildButtons()
{
    if (m_bar)
        m_bar->rebuild();
}

void SelectionHudController::setHudFrame(const QRectF &frame)
{
    if (!m_container || !m_bar)
        return;
    // The layer counts y down; the frame's origin is its bottom left corner.
    const double top = m_container->area().height() - frame.y() - frame.height();
    // In an area 600 high, a frame at y 100 with height 30 gets the top 600 - 100 - 30 = 470. Each
    // value is rounded to the nearest whole point by itself.
    m_container->setBarFrame(QRect(int(std::lround(frame.x())), int(std::lround(top)), int(std::lround(frame.width())),
                                   int(std::lround(frame.height()))));
}
