#include "ToolPaletteHostingView.h"

#include "WindowToolServices.h"

#include "Canvas/ScrollView/ZoomScrollView.h"
#include "Tools/ToolBar.h"
#include "Tools/ToolStrings.h"
#include "Tools/VTModeController.h"
#include "Tools/VTTool.h"

#include <TavloUI/Palettes/PaletteModel.h>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace {

constexpr int LastToolType = 15;

/// The length of the strip before its first tool: the header with the turning button.
constexpr int HeaderLength = 2 * ToolPaletteHostingView::Padding + ToolPaletteHostingView::ButtonSize + 1;
/// What the strip adds after its tools.
constexpr int TrailerLength = 2 * ToolPaletteHostingView::Padding + 15;

} // namespace

ToolPaletteHostingView::ToolPaletteHostingView(std::shared_ptr<PaletteModel> palettes, WindowToolServices &services,
                                               VTModeController &modes, QWidget *parent)
    : QWidget(parent), m_palettes(std::move(palettes)), m_services(services), m_modes(modes)
{
    setObjectName(QStringLiteral("toolPaletteHostingView"));
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&modes, &VTModeController::currentToolChanged, this, &ToolPaletteHostingView::showCurrentTool);
    // Tools reordered, switched on or off in the preferences show at once.
    m_toolsToken = NotificationCenter::defaultCenter().addObserver(ToolStrings::ActiveToolPreferencesChanged, nullptr,
                                                                   [this](const Notification &) {
                                                                       m_hidden.clear();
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
    rebuild();
    resize(sizeHint());
    if (parent)
        parent->installEventFilter(this);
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

bool ToolPaletteHostingView::invertedFor(Location location, Orientation orientation)
{
    // The header keeps to the corner: at the right end of a strip along an east edge, at the
    // bottom of one standing on a south edge.
    if (orientation == Orientation::horizontal)
        return location == Location::northEast || location == Location::southEast;
    return location == Location::southWest || location == Location::southEast;
}

void ToolPaletteHostingView::setLocation(Location location)
{
    ToolPaletteViewModel &palette = toolPaletteViewModel();
    const bool changed = palette.location != location;
    palette.location = location;
    palette.inverted = invertedFor(location, palette.orientation);
    if (changed)
        layoutButtons();
}

ToolPaletteHostingView::Orientation ToolPaletteHostingView::orientation() const
{
    return toolPaletteViewModel().orientation;
}

void ToolPaletteHostingView::applyOrientation(Orientation orientation)
{
    ToolPaletteViewModel &palette = toolPaletteViewModel();
    if (palette.orientation == orientation)
        return;
    palette.orientation = orientation;
    palette.inverted = invertedFor(palette.location, orientation);
    resize(sizeHint());
    layoutButtons();
}

void ToolPaletteHostingView::toggleOrientation()
{
    applyOrientation(orientation() == Orientation::horizontal ? Orientation::vertical : Orientation::horizontal);
    if (ZoomScrollView *scroll = scrollView())
        scroll->tileToolView();
    m_palettes->writeAppropriateStorage();
}

QList<int> ToolPaletteHostingView::shownToolTypes() const
{
    QList<int> types = m_services.visibleToolTypes();
    for (int hidden : m_hidden)
        types.removeOne(hidden);
    return types;
}

QSize ToolPaletteHostingView::sizeHint() const
{
    const int n = int(m_services.visibleToolTypes().size() - m_hidden.size());
    const int length = HeaderLength + TrailerLength + n * ButtonSize;
    return orientation() == Orientation::horizontal ? QSize(length, Thickness) : QSize(Thickness, length);
}

void ToolPaletteHostingView::updateSize(double width, double height)
{
    const double room = orientation() == Orientation::horizontal ? width : height;
    const int fit = int(std::floor((room - TrailerLength - HeaderLength) / ButtonSize));
    const QList<int> visible = m_services.visibleToolTypes();
    const int count = int(visible.size());
    if (count <= fit && m_hidden.isEmpty())
        return;
    if (count - fit == m_hidden.size())
        return;
    m_hidden.clear();
    for (int i = std::max(fit, 0); i < count; ++i) {
        if (visible[i] >= 0 && visible[i] <= LastToolType)
            m_hidden.append(visible[i]);
    }
    rebuild();
    resize(sizeHint());
}

void ToolPaletteHostingView::rebuild()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto *turn = new QToolButton(this);
    turn->setObjectName(QStringLiteral("toolPaletteOrientation"));
    turn->setAutoRaise(true);
    turn->setToolTip(tr("Turn the tool palette"));
    connect(turn, &QToolButton::clicked, this, &ToolPaletteHostingView::toggleOrientation);
    turn->installEventFilter(this);
    m_buttons.append(turn);
    for (int type : shownToolTypes()) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("toolPalette_%1").arg(type));
        button->setProperty("toolType", type);
        button->setIcon(ToolBar::iconFor(*WindowToolServices::toolOfType(type)));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(WindowToolServices::toolTipFor(type));
        button->setCheckable(true);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, type] {
            m_services.switchToolTo(type, false);
            showCurrentTool();
        });
        button->installEventFilter(this);
        if (VTTool *tool = WindowToolServices::toolOfType(type); tool && tool->hasPopup())
            ToolBar::attachPopup(button, *tool);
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
    const bool inverted = invertedFor(location(), orientation());
    const QSize size = sizeHint();
    const int length = horizontal ? size.width() : size.height();
    const int across = (Thickness - ButtonSize) / 2;
    int along = 2 * Padding;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *button = m_buttons[i];
        const int at = inverted ? length - along - ButtonSize : along;
        button->setGeometry(horizontal ? QRect(at, across, ButtonSize, ButtonSize) : QRect(across, at, ButtonSize, ButtonSize));
        if (i == 0) {
            button->setText(horizontal ? QStringLiteral("\u21C5") : QStringLiteral("\u21C4"));
            along = HeaderLength + Padding;
        } else {
            along += ButtonSize;
        }
    }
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
        if (m_dragging)
            static_cast<QToolButton *>(watched)->setDown(false);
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
    }
    // Alt held during the drag turns the strip; letting go turns it back.
    const Orientation other = m_pressOrientation == Orientation::horizontal ? Orientation::vertical : Orientation::horizontal;
    applyOrientation(event->modifiers() & Qt::AltModifier ? other : m_pressOrientation);
    dragTo(event->globalPosition());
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
    if (ZoomScrollView *scroll = scrollView()) {
        scroll->setToolViewDragging(false);
        resize(sizeHint());
        scroll->tileToolView();
    }
    m_palettes->writeAppropriateStorage();
}
