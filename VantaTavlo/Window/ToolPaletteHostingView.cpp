#include "ToolPaletteHostingView.h"

#include "WindowToolServices.h"

#include "Canvas/ScrollView/ZoomScrollView.h"
#include "Tools/ToolBar.h"
#include "Tools/ToolStrings.h"
#include "Tools/VTModeController.h"
#include "Tools/VTTool.h"

#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteSidebar.h>
#include <TavloUI/ToolPalette/CustomizePaletteToolsButton.h>
#include <TavloUI/ToolPalette/ToolPaletteMetrics.h>
#include <TavloUI/ToolPalette/ToolView.h>

#include <QtCore/QTimer>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace {

int buttonSize()
{
    return int(ToolPaletteMetrics::buttonSize());
}

constexpr int Padding = int(ToolPaletteMetrics::padding);
/// The drag handle: a grip of three lines with 5 points free on either side along the strip.
constexpr int HandleLength = 2 * 5 + 5;
/// The length of the strip before its first tool: the padding and the handle.
constexpr int HeaderLength = Padding + HandleLength;
/// Between the last tool and the "…" button: the padding, the divider line, the padding.
constexpr int DividerBlock = Padding + 1 + Padding;

/// What the strip adds after its tools: the divider block, the "…" button and the padding.
int trailerLength()
{
    return DividerBlock + buttonSize() + Padding;
}

/// Tells of the Alt key going down or up anywhere in the application while it lives.
class AltKeyWatcher : public QObject
{
public:
    explicit AltKeyWatcher(std::function<void(bool held)> changed) : m_changed(std::move(changed))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Alt && !key->isAutoRepeat())
                m_changed(event->type() == QEvent::KeyPress);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> m_changed;
};

} // namespace

int ToolPaletteHostingView::thickness()
{
    // As thick as a tool palette column, with the drop strip's drawing on either side.
    return int(PaletteSidebar::narrowColumnWidth(true));
}

int ToolPaletteHostingView::endsLength()
{
    return HeaderLength + trailerLength();
}

ToolPaletteHostingView::ToolPaletteHostingView(std::shared_ptr<PaletteModel> palettes, WindowToolServices &services,
                                               VTModeController &modes, TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_palettes(std::move(palettes)), m_services(services), m_modes(modes), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("toolPaletteHostingView"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The strip floats over the canvas on a soft shadow.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, int(0.33 * 255)));
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);
    connect(&modes, &VTModeController::currentToolChanged, this, &ToolPaletteHostingView::showCurrentTool);
    // Tools reordered, switched on or off in the preferences show at once.
    m_toolsToken = NotificationCenter::defaultCenter().addObserver(ToolStrings::ActiveToolPreferencesChanged, nullptr,
                                                                   [this](const Notification &) {
                                                                       toolPaletteViewModel().setHiddenTools({});
                                                                       rebuild();
                                                                       resize(sizeHint());
                                                                       fitIntoScrollView();
                                                                   });
    // A tool whose picture changed (the style brush taking up a style) is shown anew.
    m_iconToken = NotificationCenter::defaultCenter().addObserver(
        ToolStrings::ToolIconDidChange, nullptr, [this](const Notification &notification) {
            for (QToolButton *button : std::as_const(m_buttons))
                if (const QVariant type = button->property("toolType"); type.isValid())
                    if (VTTool *tool = WindowToolServices::toolOfType(type.toInt()); tool && tool == notification.sender)
                        button->setIcon(ToolBar::iconFor(*tool));
        });
    observeRecord();
    m_laidOutOrientation = orientation();
    rebuild();
    resize(sizeHint());
    if (parent)
        parent->installEventFilter(this);
}

void ToolPaletteHostingView::observeRecord()
{
    // The record is told before it changes: the strip follows once the change is made. The
    // palette model puts a new record in place when it reads a stored layout.
    const std::shared_ptr<ToolPaletteViewModel> record = m_palettes->canvasToolPalette();
    if (record == m_observedRecord.lock())
        return;
    m_observedRecord = record;
    m_recordToken = record->observeWillChange([this] {
        if (std::exchange(m_followQueued, true))
            return;
        QTimer::singleShot(0, this, [this] {
            m_followQueued = false;
            followRecord();
        });
    });
}

void ToolPaletteHostingView::followRecord()
{
    if (m_dragging)
        return;
    if (orientation() != m_laidOutOrientation) {
        // Turned by the menu: the buttons run from the corner's end again.
        ToolPaletteViewModel &palette = toolPaletteViewModel();
        palette.setInverted(ToolPaletteViewModel::inverted(palette.location, orientation()));
        renewCustomizeButton();
        resize(sizeHint());
        layoutButtons();
        if (ZoomScrollView *scroll = scrollView())
            scroll->tileToolView();
        fitIntoScrollView();
        return;
    }
    if (shownToolTypes().size() != m_buttons.size()) {
        rebuild();
        resize(sizeHint());
        // The list may have been written for another palette's room.
        fitIntoScrollView();
    }
}

void ToolPaletteHostingView::fitIntoScrollView()
{
    ZoomScrollView *scroll = scrollView();
    if (!scroll || m_dragging)
        return;
    // A little room stays free around the strip.
    const QSizeF room = scroll->toolViewRoom();
    updateSize(room.width() - 20, room.height() - 20);
    scroll->tileToolView();
}

ToolPaletteViewModel &ToolPaletteHostingView::toolPaletteViewModel() const
{
    return *m_palettes->canvasToolPalette();
}

ToolPaletteHostingView::Location ToolPaletteHostingView::location() const
{
    return toolPaletteViewModel().location;
}

void ToolPaletteHostingView::setLocation(Location location)
{
    ToolPaletteViewModel &palette = toolPaletteViewModel();
    const bool changed = palette.location != location;
    palette.location = location;
    palette.setInverted(ToolPaletteViewModel::inverted(location, palette.orientation()));
    if (changed)
        layoutButtons();
}

ToolPaletteHostingView::Orientation ToolPaletteHostingView::orientation() const
{
    return toolPaletteViewModel().orientation();
}

void ToolPaletteHostingView::applyOrientation(Orientation orientation)
{
    ToolPaletteViewModel &palette = toolPaletteViewModel();
    if (palette.orientation() == orientation)
        return;
    palette.setOrientation(orientation);
    palette.setInverted(ToolPaletteViewModel::inverted(palette.location, orientation));
    resize(sizeHint());
    layoutButtons();
}

void ToolPaletteHostingView::renewCustomizeButton()
{
    // The menu's turning item names the other direction: a turned strip gets a new button.
    m_laidOutOrientation = orientation();
    if (m_customize)
        m_customize->deleteLater();
    m_customize = new CustomizePaletteToolsButton(m_viewModel, orientation(), this);
    m_customize->installEventFilter(this);
    m_customize->show();
}

void ToolPaletteHostingView::toggleOrientation()
{
    applyOrientation(orientation() == Orientation::horizontal ? Orientation::vertical : Orientation::horizontal);
    renewCustomizeButton();
    layoutButtons();
    if (ZoomScrollView *scroll = scrollView())
        scroll->tileToolView();
    m_palettes->writeAppropriateStorage();
}

QList<int> ToolPaletteHostingView::shownToolTypes() const
{
    QList<int> types;
    for (ToolType type : ToolTypes::sequence(m_services.visibleToolTypes(), toolPaletteViewModel().hiddenTools()))
        if (WindowToolServices::toolOfType(int(type)))
            types.append(int(type));
    return types;
}

QList<int> ToolPaletteHostingView::hiddenTools() const
{
    QList<int> types;
    for (ToolType hidden : toolPaletteViewModel().hiddenTools())
        types.append(int(hidden));
    return types;
}

QSize ToolPaletteHostingView::sizeHint() const
{
    const int length = endsLength() + int(shownToolTypes().size()) * buttonSize();
    return orientation() == Orientation::horizontal ? QSize(length, thickness()) : QSize(thickness(), length);
}

void ToolPaletteHostingView::updateSize(double width, double height)
{
    const double room = orientation() == Orientation::horizontal ? width : height;
    const auto hidden = ToolTypes::overflow(m_services.visibleToolTypes(), toolPaletteViewModel().hiddenTools(),
                                            room - endsLength());
    if (!hidden)
        return;
    toolPaletteViewModel().setHiddenTools(*hidden);
    rebuild();
    resize(sizeHint());
}

void ToolPaletteHostingView::rebuild()
{
    observeRecord();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // The "…" button and its menu stay while the strip keeps its direction.
    if (!m_customize)
        renewCustomizeButton();
    for (int type : shownToolTypes()) {
        // A type the window has no tool for gets no button.
        VTTool *tool = WindowToolServices::toolOfType(type);
        if (!tool)
            continue;
        auto *button = new ToolView(ToolType(type), m_viewModel, true, this);
        button->setObjectName(QStringLiteral("toolPalette_%1").arg(type));
        button->setIcon(ToolBar::iconFor(*tool));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(WindowToolServices::toolTipFor(type));
        button->setCheckable(true);
        button->onTap = [this, type] {
            m_services.switchToolTo(type, false);
            showCurrentTool();
        };
        button->onShowOptions = [this](ToolView &view) {
            if (showToolOptions)
                showToolOptions(view);
        };
        button->installEventFilter(this);
        m_buttons.append(button);
    }
    layoutButtons();
    for (QToolButton *button : std::as_const(m_buttons))
        button->show();
    showCurrentTool();
}

void ToolPaletteHostingView::layoutButtons()
{
    // The buttons are kept (one may be under the pointer of a drag); only their places change.
    const bool horizontal = orientation() == Orientation::horizontal;
    const bool inverted = ToolPaletteViewModel::inverted(location(), orientation());
    const QSize size = sizeHint();
    const int length = horizontal ? size.width() : size.height();
    const int side = buttonSize();
    const int across = (thickness() - side) / 2;
    // From the corner's end when inverted: the handle keeps to the corner.
    auto place = [&](QWidget *widget, int along) {
        const int at = inverted ? length - along - side : along;
        widget->setGeometry(horizontal ? QRect(at, across, side, side) : QRect(across, at, side, side));
    };
    int along = HeaderLength;
    for (QToolButton *button : std::as_const(m_buttons)) {
        place(button, along);
        along += side;
    }
    if (m_customize)
        place(m_customize, along + DividerBlock);
    update();
}

void ToolPaletteHostingView::showCurrentTool()
{
    const int current = m_services.currentToolType();
    for (QToolButton *button : std::as_const(m_buttons)) {
        const QVariant type = button->property("toolType");
        if (type.isValid())
            button->setChecked(type.toInt() == current);
    }
}

ZoomScrollView *ToolPaletteHostingView::scrollView() const
{
    return qobject_cast<ZoomScrollView *>(parentWidget());
}

void ToolPaletteHostingView::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base = palette().color(QPalette::Window);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(QColor(base.red(), base.green(), base.blue(), 235));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    // The grip of the handle and the divider before the "…" button, drawn across the strip.
    const bool horizontal = orientation() == Orientation::horizontal;
    const bool inverted = ToolPaletteViewModel::inverted(location(), orientation());
    const int length = horizontal ? width() : height();
    const auto across = [&](double along, double from, double to) {
        const double at = inverted ? length - along : along;
        if (horizontal)
            painter.drawLine(QPointF(at, from), QPointF(at, to));
        else
            painter.drawLine(QPointF(from, at), QPointF(to, at));
    };
    painter.setPen(QPen(palette().color(QPalette::PlaceholderText), 1.2, Qt::SolidLine, Qt::RoundCap));
    const double middle = thickness() / 2.0;
    for (int line = 0; line < 3; ++line)
        across(Padding + 5 + 0.5 + line * 2.5, middle - 6, middle + 6);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    across(HeaderLength + double(m_buttons.size()) * buttonSize() + 2.5, 6, thickness() - 6);
}

// Dragging ---------------------------------------------------------------------------------------

bool ToolPaletteHostingView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        fitIntoScrollView();
        return false;
    }
    // Presses on the buttons may drag the strip as well; a press that stays within the
    // hysteresis is the button's click.
    if (!qobject_cast<QToolButton *>(watched))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePressEvent(static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent *>(event));
        if (m_dragging) {
            static_cast<QToolButton *>(watched)->setDown(false);
            if (auto *tool = qobject_cast<ToolView *>(watched))
                tool->cancelLongPress();
        }
        return m_dragging;
    case QEvent::MouseButtonRelease: {
        const bool dragged = m_dragging;
        mouseReleaseEvent(static_cast<QMouseEvent *>(event));
        if (dragged)
            static_cast<QToolButton *>(watched)->setDown(false);
        return dragged;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ToolPaletteHostingView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressOrigin = pos();
    m_pressGlobal = event->globalPosition();
    m_pressOrientation = orientation();
    m_altHeld = event->modifiers().testFlag(Qt::AltModifier);
}

void ToolPaletteHostingView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF travel = event->globalPosition() - m_pressGlobal;
    if (!m_dragging && std::abs(travel.x()) < Hysteresis && std::abs(travel.y()) < Hysteresis)
        return;
    if (!m_dragging) {
        m_dragging = true;
        if (ZoomScrollView *scroll = scrollView())
            scroll->setToolViewDragging(true);
        // Alt pressed or let go while the pointer rests turns the strip at once, wherever the
        // keyboard is.
        m_altWatcher = std::make_unique<AltKeyWatcher>([this](bool held) { altChanged(held); });
    }
    // A change of Alt that came while the keyboard's events went elsewhere.
    altChanged(event->modifiers().testFlag(Qt::AltModifier));
    dragTo(event->globalPosition());
}

void ToolPaletteHostingView::altChanged(bool held)
{
    if (held == m_altHeld)
        return;
    m_altHeld = held;
    // Alt held turns the strip the other way from where it stood at the press; letting go turns
    // it back.
    const Orientation other = m_pressOrientation == Orientation::horizontal ? Orientation::vertical : Orientation::horizontal;
    applyOrientation(held ? other : m_pressOrientation);
    resize(sizeHint());
}

void ToolPaletteHostingView::dragTo(const QPointF &global)
{
    move(m_pressOrigin + (global - m_pressGlobal).toPoint());
    ZoomScrollView *scroll = scrollView();
    if (!scroll)
        return;
    scroll->updateToolViewLocation(scroll->mapFromGlobal(global));
    setLocation(Location(int(scroll->toolViewLocation())));
    resize(sizeHint());
    const QPointF origin = scroll->adjustOrigin(QRectF(pos(), size()));
    if (origin.toPoint() != pos())
        move(origin.toPoint());
}

void ToolPaletteHostingView::mouseReleaseEvent(QMouseEvent *event)
{
    (void)event;
    if (!std::exchange(m_pressed, false))
        return;
    if (m_dragging)
        endDrag();
}

void ToolPaletteHostingView::endDrag()
{
    m_dragging = false;
    m_altWatcher.reset();
    if (orientation() != m_laidOutOrientation) {
        renewCustomizeButton();
        layoutButtons();
    }
    if (ZoomScrollView *scroll = scrollView()) {
        scroll->setToolViewDragging(false);
        resize(sizeHint());
        scroll->tileToolView();
    }
    m_palettes->writeAppropriateStorage();
}
