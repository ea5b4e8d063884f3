/*
 * Shows a layer's print, visibility and lock settings in its row and lets clicks change them.
 * LayerRowColumns::forLayer() chooses button, placeholder or nothing for each column, and the
 * right-hand widget applies the choice in refresh(). That runs at construction, when the hover
 * state changes, on layer notifications from the model and when the view model reports its
 * read-only state. A click passes isEditable() and then LayerRowToggles::click(), which only
 * writes to the layer; redrawing is left to the notifications. The left-hand widget just reserves
 * space.
 */
#include "LayerRowControls.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

constexpr int visibilityColumnWidth = 16;
constexpr int lockColumnWidth = 14;
constexpr int toggleHeight = 10;

// One registration serves three notifications, told apart by name in the callback. It listens to
// the whole model and does not check which layer changed, so changes to sibling layers refresh
// this row as well. A layer without a model gives an empty token and no updates.
NotificationToken observeLayerChanges(const std::shared_ptr<VTLayer> &layer, std::function<void()> refresh)
{
    if (!layer || !layer->model())
        return {};
    return NotificationCenter::defaultCenter().addObserver(
        {}, layer->model(), [refresh = std::move(refresh)](const Notification &notification) {
            if (notification.name == QLatin1String(ModelNotifications::LayerDidChangeInModelNotification)
                || notification.name == QLatin1String(ModelNotifications::ActiveLayerDidChangeNotification)
                || notification.name == QLatin1String(ModelNotifications::StructuralChangeNotification))
                refresh();
        });
}

// The button has no parent yet; adding it to the row's layout gives it one, and with it an owner.
QToolButton *toggleButton(const QString &name, int width)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setPointSize(9);
    font.setBold(true);
    button->setFont(font);
    button->setIconSize(QSize(width, toggleHeight));
    button->setFixedSize(width, toggleHeight + 4);
    return button;
}

QWidget *placeholder(int width)
{
    auto *space = new QWidget;
    space->setFixedSize(width, toggleHeight);
    return space;
}

} // namespace

// A column gets a placeholder when it has no button itself but a column to its left does. With
// display off, a layer that is only non-printing gives Button, Placeholder, Placeholder; one that
// is only hidden gives Nothing, Button, Placeholder; one that is only locked gives Nothing,
// Nothing, Button.
LayerRowColumns LayerRowColumns::forLayer(const VTLayer &layer, bool display)
{
    // An artboard layer does not count as non-printing, so its print toggle appears only with
    // display.
    const bool nonPrinting = !layer.isPrintable() && !layer.isArtboardLayer();
    const bool hidden = !layer.isVisible();
    LayerRowColumns columns;
    columns.print = display || nonPrinting ? Button : Nothing;
    columns.visibility = display || hidden ? Button : (nonPrinting ? Placeholder : Nothing);
    columns.lock = display || layer.isLocked() ? Button : (nonPrinting || hidden ? Placeholder : Nothing);
    return columns;
}

namespace LayerRowToggles {

void click(VTLayer &layer, Toggle toggle, bool alternate)
{
    VTModel *model = layer.model();
    // A layer without a model has no undo manager here; its setters then run ungrouped.
    UndoManager *undo = model ? model->undoManager() : nullptr;
    // One step, named by the setters.
    if (undo)
        undo->beginUndoGrouping();
    {
        // With alternate, each test is reversed. For print this leaves printing alone and inverts
        // the other two separately: a visible, locked layer becomes hidden and unlocked.
        const bool print = alternate ? toggle != Toggle::print : toggle == Toggle::print;
        const bool visibility = alternate ? toggle != Toggle::visibility : toggle == Toggle::visibility;
        const bool lock = alternate ? toggle != Toggle::lock : toggle == Toggle::lock;
        if (print)
            layer.setPrintable(!layer.isPrintable());
        if (visibility)
            layer.setVisible(!layer.isVisible());
        if (lock)
            layer.setLocked(!layer.isLocked());
    }
    // Uses the pointer fetched at the start, so that the begin and the end of the group reach the
    // same manager.
    if (undo)
        undo->endUndoGrouping();
}

// A layer outside a model is not editable. A model without a portfolio passes the first test, and
// without a view model that test alone decides.
bool isEditable(const VTLayer &layer, const TavloViewModel *viewModel)
{
    const VTModel *model = layer.model();
    if (!model || (model->portfolio() && model->portfolio()->readOnly()))
        return false;
    return !viewModel || (!viewModel->readOnly() && !viewModel->isEditingReferenceGraphics());
}

} // namespace LayerRowToggles

// Left -------------------------------------------------------------------------------------------

LayerRowLeftControls::LayerRowLeftControls(std::shared_ptr<VTLayer> layer, TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_layer(layer), m_viewModel(viewModel), m_mark(new QLabel)
{
    setObjectName(QStringLiteral("layerRowLeftControls"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The place of the active layer's mark, which the row behind draws (PaletteTableRowView,
    // told by the layers coordinator): the names of all the rows stay aligned.
    m_mark->setObjectName(QStringLiteral("layerActiveMark"));
    m_mark->setFixedSize(3, 16);
    row->addWidget(m_mark);
}

// Right ------------------------------------------------------------------------------------------

LayerRowRightControls::LayerRowRightControls(std::shared_ptr<VTLayer> layer, TavloViewModel *viewModel,
                                             QWidget *parent)
    : QWidget(parent), m_layer(layer), m_viewModel(viewModel),
      m_print(toggleButton(QStringLiteral("layerPrintToggle"), visibilityColumnWidth)),
      m_visibility(toggleButton(QStringLiteral("layerVisibilityToggle"), visibilityColumnWidth)),
      m_lock(toggleButton(QStringLiteral("layerLockToggle"), lockColumnWidth)),
      m_visibilityPlaceholder(placeholder(visibilityColumnWidth)), m_lockPlaceholder(placeholder(lockColumnWidth))
{
    setObjectName(QStringLiteral("layerRowRightControls"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->setAlignment(Qt::AlignVCenter);
    // Each placeholder follows the button it replaces and has the same width. At most one of the
    // pair is shown, so the columns to the left do not shift. Print is the leftmost column and
    // needs none.
    for (QWidget *item : {static_cast<QWidget *>(m_print), static_cast<QWidget *>(m_visibility),
                          m_visibilityPlaceholder, static_cast<QWidget *>(m_lock), m_lockPlaceholder})
        row->addWidget(item);
    connect(m_print, &QToolButton::clicked, this, [this] { clicked(LayerRowToggles::Toggle::print); });
    connect(m_visibility, &QToolButton::clicked, this, [this] { clicked(LayerRowToggles::Toggle::visibility); });
    connect(m_lock, &QToolButton::clicked, this, [this] { clicked(LayerRowToggles::Toggle::lock); });
    // The callbacks capture this, so the registrations must not outlive the widget; their tokens
    // are members for that reason.
    m_token = observeLayerChanges(layer, [this] { refresh(); });
    if (m_viewModel)
        m_readOnlyToken = m_viewModel->observeReadOnly([this](bool) { refresh(); });
    refresh();
}

void LayerRowRightControls::setDisplay(bool display)
{
    if (display == m_display)
        return;
    m_display = display;
    refresh();
}

// Keeps the event filter on whichever row holds this widget. ParentAboutToChange arrives while
// parentWidget() is still the old row, ParentChange once it is the new one, so the filter is
// removed from the one and installed on the other.
bool LayerRowRightControls::event(QEvent *event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QWidget::event(event);
}

// Qt sends the row no Leave when the pointer moves onto one of its children, so the toggles stay
// up while they are being clicked. The event is passed on to the base class and the row still
// handles it.
bool LayerRowRightControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        setDisplay(event->type() == QEvent::Enter);
    return QWidget::eventFilter(watched, event);
}

LayerRowColumns LayerRowRightControls::columns() const
{
    const std::shared_ptr<VTLayer> layer = m_layer.lock();
    // Once the layer is gone, all three cells are Nothing.
    return layer ? LayerRowColumns::forLayer(*layer, m_display) : LayerRowColumns();
}

QToolButton *LayerRowRightControls::button(LayerRowToggles::Toggle toggle) const
{
    switch (toggle) {
    case LayerRowToggles::Toggle::print:
        return m_print;
    case LayerRowToggles::Toggle::visibility:
        return m_visibility;
    case LayerRowToggles::Toggle::lock:
        // Lock leaves the switch for the final return, which gives every path a value.
        break;
    }
    return m_lock;
}

void LayerRowRightControls::refresh()
{
    const std::shared_ptr<VTLayer> layer = m_layer.lock();
    // Without its layer the widget stays as it was last drawn.
    if (!layer)
        return;
    const LayerRowColumns shown = columns();
    m_print->setVisible(shown.print == LayerRowColumns::Button);
    m_visibility->setVisible(shown.visibility == LayerRowColumns::Button);
    m_visibilityPlaceholder->setVisible(shown.visibility == LayerRowColumns::Placeholder);
    m_lock->setVisible(shown.lock == LayerRowColumns::Button);
    m_lockPlaceholder->setVisible(shown.lock == LayerRowColumns::Placeholder);
    // Icons and tool tips tell the present state, not what a click would do.
    m_print->setIcon(InspectorRows::picture(layer->isPrintable() ? QStringLiteral("printer") : QStringLiteral("no.printer")));
    m_print->setToolTip(layer->isPrintable() ? tr("The layer prints") : tr("The layer does not print"));
    m_visibility->setIcon(InspectorRows::picture(layer->isVisible() ? QStringLiteral("eye") : QStringLiteral("eye.slash.fill")));
    m_visibility->setToolTip(layer->isVisible() ? tr("The layer is visible") : tr("The layer is hidden"));
    m_lock->setIcon(InspectorRows::picture(layer->isLocked() ? QStringLiteral("lock.fill") : QStringLiteral("lock.open")));
    m_lock->setToolTip(layer->isLocked() ? tr("The layer is locked") : tr("The layer is unlocked"));
    // Editability does not affect which columns show; a layer that cannot be edited still displays
    // its state through disabled buttons.
    const bool editable = LayerRowToggles::isEditable(*layer, m_viewModel);
    for (QToolButton *button : {m_print, m_visibility, m_lock})
        button->setEnabled(editable);
}

void LayerRowRightControls::clicked(LayerRowToggles::Toggle toggle)
{
    const std::shared_ptr<VTLayer> layer = m_layer.lock();
    // Asked again here because the buttons' enabled state is only as fresh as the last refresh().
    if (!layer || !LayerRowToggles::isEditable(*layer, m_viewModel))
        return;
    // The clicked signal carries no modifiers, so Alt is read from the application while the click
    // is handled.
    LayerRowToggles::click(*layer, toggle, QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
}
