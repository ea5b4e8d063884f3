/*
 * Shows a palette in a frameless floating window that owns itself and is deleted when closed.
 * detach() creates it from a popover, and updateViewModel() later points it at another document
 * window by rebuilding its content. The panel remembers two things separately: its frame, written
 * at each move or resize, and its content size, written once resizing has paused. Both are held
 * back while the panel is hidden or its starting geometry is being set.
 */
#include "PalettePanel.h"

#include "PaletteColumnSelection.h"
#include "PalettePopoverHeader.h"

#include <TavloUI/Controls/FrameAutosave.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteHostingView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreferenceWrapper.h>

#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>


// The given frame is a fallback: a frame saved earlier under the same autosave name wins. There is
// no parent, so closing is what frees the panel.
PalettePanel::PalettePanel(const PalettePtr &palette, const PaletteContainerPtr &container,
                           const PaletteEnvironment &environment, const QRect &frame)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_palette(palette)
    , m_container(container)
    , m_environment(environment)
{
    setObjectName(QStringLiteral("palettePanel"));
    setProperty("paletteType", PaletteTypes::rawValue(palette->type()));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating, becomesKeyOnlyIfNeeded(palette->type()));
    setFocusPolicy(Qt::ClickFocus); // the close command takes the keyboard from a field
    auto *layout = new QVBoxLayout(this);
    const int inset = 4;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(0);
    // Needs the box layout made above, as it fills that layout.
    setContent();
    // The close command closes the panel.
    auto *close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &PalettePanel::performClose);
    m_sizeTimer.setSingleShot(true);
    m_sizeTimer.setInterval(sizeSaveDelay);
    connect(&m_sizeTimer, &QTimer::timeout, this, &PalettePanel::saveSize);
    // Only a flexible-height palette's panel grows downwards.
    if (!palette->flexibleHeight())
        layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // While set, resizeEvent() and saveFrame() store nothing, so putting the panel in its starting
    // place is not recorded as a change by the user.
    m_restoring = true;
    const std::optional<QRect> savedFrame = FrameAutosave::savedFrame(frameAutosaveName());
    setGeometry(savedFrame.value_or(frame));
    m_restoring = false;
}

PalettePanel::~PalettePanel() = default;

// Empties the layout and puts in a new host view for the current environment. Used by the
// constructor and again by updateViewModel().
void PalettePanel::setContent()
{
    QLayout *box = layout();
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            // Deletion waits for the event loop, since the old content may still be handling the
            // event that led here. It is hidden first so it does not linger beside the new host.
            widget->deleteLater();
        }
        delete item;
    }
    auto *host = new PaletteHostingView(PalettePopoverContent::make(m_palette, m_container, m_environment, true, true), true);
    m_host = host;
    host->setAcceptsFirstResponderOverride(true);
    // Never narrower than 300, even for a palette type whose own minimum is smaller.
    host->setMinimumWidth(int(std::max(PaletteTypes::minimumWidth(m_palette->type()), 300.0)));
    static_cast<QVBoxLayout *>(box)->addWidget(host, 1);
}

// Returns false only if a field or the close itself refuses. After true the panel is on its way to
// deletion, so callers should not keep using it.
bool PalettePanel::performClose()
{
    // Editing in progress ends first; a field that keeps its text (it does not take what was
    // typed) keeps the panel open.
    QWidget *focus = QApplication::focusWidget();
    // Focus in another window, or on the panel itself, means there is no editing here to end.
    if (focus && focus != this && isAncestorOf(focus)) {
        if (auto *edit = qobject_cast<QLineEdit *>(focus); edit && !edit->hasAcceptableInput()) {
            QApplication::beep();
            return false;
        }
        if (auto *field = qobject_cast<PaletteTextField *>(focus))
            field->commitEditing();
        // Taking the focus off the field makes a line edit finish its editing before the window
        // goes.
        setFocus(Qt::OtherFocusReason);
    }
    return close();
}

// Compares the three pointers and returns early if none changed, because a rebuild throws away the
// content widgets and any editing under way in them.
void PalettePanel::updateViewModel(const PaletteEnvironment &environment)
{
    if (m_environment.viewModel == environment.viewModel && m_environment.paletteModel == environment.paletteModel
        && m_environment.windowController == environment.windowController)
        return;
    m_environment.viewModel = environment.viewModel;
    m_environment.paletteModel = environment.paletteModel;
    m_environment.windowController = environment.windowController;
    setContent();
}

// Keyed by title, so palettes with equal titles share one saved frame.
QString PalettePanel::frameAutosaveName() const
{
    return QStringLiteral("com.vantaworks.VantaTavlo.PalettePopover.") + m_palette->title();
}

// True means the panel appears without being activated; for layers, outlining and canvas it is
// false, and detach() activates the window.
bool PalettePanel::becomesKeyOnlyIfNeeded(PaletteType type)
{
    return type != PaletteType::layers && type != PaletteType::outlining && type != PaletteType::canvas;
}

// For a fixed-height palette saved at 300 by 240, a resize to 320 by 500 stores 320 by 240. With
// no saved size, or a flexible height, the size is stored as it is.
QString PalettePanel::savedSizeText(const Palette &palette, const QSizeF &size)
{
    QSizeF stored = size;
    if (!palette.flexibleHeight())
        if (const std::optional<QSizeF> saved = palette.savedPopoverSize())
            stored.setHeight(saved->height());
    return Palette::popoverSizeText(stored);
}

PalettePanel *PalettePanel::detach(const PalettePtr &palette, const PaletteContainerPtr &container,
                                   const PaletteEnvironment &environment, QWidget *popover)
{
    // The compact control no longer shows the palette's popover.
    if (const auto *viewModel = dynamic_cast<const TavloViewModel *>(environment.viewModel))
        if (const auto selection = viewModel->columnSelection.get())
            selection->setSelection(PaletteType::none);
    // Read before the popover is closed below. With no popover, a 300 by 200 frame at the cursor
    // stands in.
    const QRect frame = popover ? popover->frameGeometry() : QRect(QCursor::pos(), QSize(300, 200));
    auto *panel = new PalettePanel(palette, container, environment, frame);
    if (popover)
        popover->close();
    panel->show();
    if (!becomesKeyOnlyIfNeeded(palette->type()))
        panel->activateWindow();
    // The caller does not own the panel, and the pointer is good only until the panel closes.
    return panel;
}

// Hidden panels are left out, so one that has closed but is not yet deleted does not appear.
QList<PalettePanel *> PalettePanel::openPanels()
{
    QList<PalettePanel *> panels;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *panel = qobject_cast<PalettePanel *>(widget); panel && panel->isVisible())
            panels.append(panel);
    return panels;
}

void PalettePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel inset keeps the 1-pixel border inside the window: at a width of 100 the path
    // runs from 0.5 to 99.5 and the pen covers 0 to 100.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    // Qualified because the panel's own palette() returns the document palette and hides the
    // QWidget colour palette.
    painter.fillPath(frame, QWidget::palette().color(QPalette::Window));
    painter.setPen(QPen(QWidget::palette().color(QPalette::Mid), 1));
    painter.drawPath(frame);
}

void PalettePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The rounded corners cut out of the window itself, with or without a compositor.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    // Each resize restarts the timer, so a drag leads to one save, 250 ms after its last step. The
    // frame below is saved without that wait.
    if (!m_restoring && isVisible())
        m_sizeTimer.start();
    saveFrame();
}

void PalettePanel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void PalettePanel::closeEvent(QCloseEvent *event)
{
    // A save still waiting would be lost with the timer when the panel is deleted, so it is done
    // now.
    if (m_sizeTimer.isActive())
        saveSize();
    QWidget::closeEvent(event);
}

void PalettePanel::saveSize()
{
    // Stops the timer for the call from closeEvent(), where it is still running and would
    // otherwise save a second time.
    m_sizeTimer.stop();
    // Measures the host rather than the panel, as the panel adds an inset of 4 on each side: a
    // panel 328 wide stores 320.
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(savedSizeText(*m_palette, QSizeF(m_host ? m_host->size() : size())),
                                                             m_palette->popoverSizeKey());
}

void PalettePanel::saveFrame()
{
    // Geometry counts only once the panel is on screen; earlier changes come from setting it up.
    if (m_restoring || !isVisible())
        return;
    FrameAutosave::saveFrame(frameAutosaveName(), geometry());
}
