#include "PalettePopoverButton.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include "PaletteHostingView.h"
#include "PaletteModel.h"

#include <TavloUI/PaletteChrome/PaletteColumnSelection.h>
#include <TavloUI/PaletteChrome/PalettePopoverHeader.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QStylePainter>

#include <algorithm>
#include <QtWidgets/QVBoxLayout>

namespace {

/// Where a popover of `size` wanted at `at` goes so that its bottom stays on the anchor's
/// screen: moved up as far as needed, never past the screen's top. It stays beside its anchor.
QPoint keptOnScreen(QPoint at, const QSize &size, const QScreen *screen)
{
    if (!screen)
        return at;
    const QRect room = screen->availableGeometry();
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height())));
    return at;
}

QList<QPointer<QWidget>> &popovers()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

// The narrowest a palette popover is without a saved size.
constexpr double popoverMinimumWidth = 300;

// The window's record of which palette a compact control shows in a popover.
std::shared_ptr<PaletteColumnSelection> columnSelectionOf(const PaletteEnvironment &environment)
{
    const auto *viewModel = dynamic_cast<const TavloViewModel *>(environment.viewModel);
    return viewModel ? viewModel->columnSelection.get() : nullptr;
}

bool popoversCloseThemselves()
{
    return VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey), true)
        ->boolValue();
}

} // namespace

namespace PalettePopovers {

QWidget *popover(const PalettePtr &palette, const PaletteContainerPtr &container, const PaletteEnvironment &environment,
                 QWidget *anchor, Qt::Edge edge, std::function<void()> didClose)
{
    // Transient popovers close on an outside click; the others stay until closed, with a close
    // button in their header.
    const bool transient = popoversCloseThemselves();
    const Qt::WindowFlags flags = transient ? Qt::Popup : (Qt::Tool | Qt::FramelessWindowHint);
    auto *frame = new QFrame(anchor ? anchor->window() : nullptr, flags);
    frame->setObjectName(QStringLiteral("palettePopover"));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setProperty("paletteType", PaletteTypes::rawValue(palette->type()));
    // The hosting view is the popover's whole content (header and palette), so that the
    // controls inside find it when they ask whether they may take the focus. The controls of an
    // attached popover take no focus while it is being shown, and take it once it shows.
    auto *host = new PaletteHostingView(PalettePopoverContent::make(palette, container, environment, false, !transient), true);
    host->setAcceptsFirstResponderOverride(false);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(host);
    // At least as wide as the size a detached panel of the palette saved, or 300 points; a
    // palette of flexible height also takes the saved height.
    const std::optional<QSizeF> saved = palette->savedPopoverSize();
    frame->setMinimumWidth(saved ? int(saved->width()) : int(popoverMinimumWidth));
    if (saved && palette->flexibleHeight())
        frame->setMinimumHeight(int(saved->height()));
    frame->adjustSize();
    if (saved)
        frame->resize(std::max(frame->width(), int(saved->width())), frame->height());
    if (anchor) {
        const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        QPoint at;
        switch (edge) {
        case Qt::LeftEdge:
            at = QPoint(a.left() - frame->width(), a.top());
            break;
        case Qt::TopEdge:
            at = QPoint(a.left(), a.top() - frame->height());
            break;
        case Qt::BottomEdge:
            at = QPoint(a.left(), a.bottom());
            break;
        case Qt::RightEdge:
            at = QPoint(a.right(), a.top());
            break;
        }
        frame->move(keptOnScreen(at, frame->size(), anchor->screen()));
    }
    QObject::connect(frame, &QObject::destroyed, frame, [didClose = std::move(didClose)] {
        if (didClose)
            didClose();
    });
    popovers().append(frame);
    frame->show();
    // Shown, the palette may have taken more room than its first size.
    if (anchor)
        frame->move(keptOnScreen(frame->pos(), frame->frameGeometry().size(), anchor->screen()));
    host->setAcceptsFirstResponderOverride(true);
    return frame;
}

void closePalettePopovers(QWidget *window, const PalettePtr &palette)
{
    Q_UNUSED(window);
    // An attached popover closes whichever document window it belongs to.
    const QList<QPointer<QWidget>> open = popovers();
    for (const QPointer<QWidget> &popover : open)
        if (popover)
            popover->close();
    popovers().removeAll(nullptr);
    // A palette's torn-off panel closes with it; other panels stay open.
    if (!palette)
        return;
    const QString type = PaletteTypes::rawValue(palette->type());
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("palettePanel") && top->property("paletteType").toString() == type
            && top->isVisible())
            top->close();
}

PalettePopoverVisibility visibility(QWidget *window, const Palette &palette)
{
    const QString type = PaletteTypes::rawValue(palette.type());
    for (const QPointer<QWidget> &popover : popovers())
        if (popover && popover->parentWidget() == window && popover->property("paletteType").toString() == type)
            return popover->isVisible() ? PalettePopoverVisibility::attached : PalettePopoverVisibility::hidden;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        QString shown;
        if (top->objectName() == QLatin1String("palettePanel"))
            shown = top->property("paletteType").toString();
        else if (top->objectName() == QLatin1String("paletteWindow"))
            shown = top->property("firstPaletteType").toString();
        if (!shown.isEmpty() && shown == type)
            return top->isVisible() ? PalettePopoverVisibility::detached : PalettePopoverVisibility::hidden;
    }
    return PalettePopoverVisibility::hidden;
}

QWidget *present(PaletteType type, QWidget *anchor, const PaletteEnvironment &environment, Qt::Edge edge)
{
    const PalettePtr palette = Palette::make(type);
    if (anchor && anchor->window())
        closePalettePopovers(anchor->window(), palette);
    const PaletteContainerPtr container = PaletteContainer::make({PaletteGroup::make({palette})});
    return popover(palette, container, environment, anchor, edge);
}

QList<QWidget *> openPopovers()
{
    QList<QWidget *> list;
    for (const QPointer<QWidget> &popover : popovers())
        if (popover && popover->isVisible())
            list.append(popover);
    return list;
}

} // namespace PalettePopovers

PalettePopoverButton::PalettePopoverButton(const PalettePtr &palette, const PaletteContainerPtr &container,
                                           const PaletteEnvironment &environment, Qt::Edge edge,
                                           std::function<std::optional<QByteArray>()> onDrag,
                                           std::function<void(const QPointF &)> onPeelOff, QWidget *parent)
    : QToolButton(parent)
    , m_palette(palette)
    , m_container(container)
    , m_environment(environment)
    , m_edge(edge)
    , m_onDrag(std::move(onDrag))
    , m_onPeelOff(std::move(onPeelOff))
{
    setObjectName(QStringLiteral("palettePopoverButton.") + PaletteTypes::rawValue(palette->type()));
    setIcon(PaletteTypes::image(palette->type()));
    setToolTip(palette->title());
    setAutoRaise(true);
    setIconSize(QSize(20, 20));
    if (const auto selection = columnSelectionOf(environment))
        m_selectionToken = selection->observeSelection([this](const PaletteType &) { update(); });
    if (PaletteModel *model = environment.paletteModel) {
        // A popover asked for by kind is served on a later turn, and only while still asked for:
        // also by a button made after the request (the palette was just added to a compact column).
        auto serve = [this, model] {
            QTimer::singleShot(0, this, [this, model] {
                if (model->popoverPalette.get() != m_palette->type())
                    return;
                model->popoverPalette.set(PaletteType::none);
                tap();
            });
        };
        m_requestToken = model->popoverPalette.observe([this, serve](const PaletteType &type) {
            if (type == m_palette->type())
                serve();
        });
        if (model->popoverPalette.get() == palette->type())
            serve();
    }
}

void PalettePopoverButton::tap()
{
    if (!popoversCloseThemselves() && window())
        PalettePopovers::closePalettePopovers(window(), m_palette);
    const std::shared_ptr<PaletteColumnSelection> selection = columnSelectionOf(m_environment);
    const PaletteType type = m_palette->type();
    m_popover = PalettePopovers::popover(m_palette, m_container, m_environment, this, m_edge,
                                         [weak = std::weak_ptr<PaletteColumnSelection>(selection), type] {
                                             const auto current = weak.lock();
                                             if (current && current->selection() == type)
                                                 current->setSelection(PaletteType::none);
                                         });
    if (selection)
        selection->setSelection(type);
}

void PalettePopoverButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QToolButton::mousePressEvent(event);
    if (!m_onDrag) {
        tap();
        return;
    }
    m_pressPoint = event->position().toPoint();
    m_tracking = true;
    m_dragged = false;
}

void PalettePopoverButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking || m_dragged)
        return;
    // Leaving the 5-point hysteresis starts a drag; no popover opens for this press.
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() > 5) {
        m_dragged = true;
        startDrag();
    }
}

void PalettePopoverButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return QToolButton::mouseReleaseEvent(event);
    m_tracking = false;
    if (!m_dragged && rect().contains(event->position().toPoint()))
        tap();
}

void PalettePopoverButton::startDrag()
{
    const std::optional<QByteArray> data = m_onDrag ? m_onDrag() : std::nullopt;
    auto *mime = new QMimeData;
    if (data)
        mime->setData(QString::fromLatin1(PaletteDragData::mimeType), *data);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // The drag image is the palette's title, at least as wide as the button.
    const QString text = m_palette->title();
    const QFontMetrics metrics(font());
    QPixmap image(std::max(metrics.horizontalAdvance(text) + 8, width()), metrics.height() + 6);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QWidget::palette().color(QPalette::WindowText));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    drag->setPixmap(image);
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction && m_onPeelOff)
        m_onPeelOff(QCursor::pos());
}

void PalettePopoverButton::paintEvent(QPaintEvent *event)
{
    // The rounded bezel shows while the pointer is over the button, and tinted while the
    // window shows this palette's popover from a compact control.
    const auto selection = columnSelectionOf(m_environment);
    if (selection && selection->selection() == m_palette->type()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath bezel;
        bezel.addRoundedRect(QRectF(rect()), 4, 4);
        QColor tint = QWidget::palette().color(QPalette::Highlight);
        tint.setAlphaF(0.35);
        painter.fillPath(bezel, tint);
    } else if (underMouse()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath bezel;
        bezel.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(bezel, PaletteColors::tabBackgroundHoverColor());
    }
    Q_UNUSED(event);
    if (const QColor tint = tintColor(); tint.isValid()) {
        // The image's shape in the tint colour.
        const qreal ratio = devicePixelRatioF();
        QPixmap image = icon().pixmap(iconSize(), ratio, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        QPainter tinting(&image);
        tinting.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinting.fillRect(image.rect(), isEnabled() ? tint : PaletteColors::disabledTextColor());
        tinting.end();
        QPainter painter(this);
        const QSizeF shown = QSizeF(image.size()) / ratio;
        painter.drawPixmap(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), image,
                           QRectF(image.rect()));
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_MouseOver;
    option.state &= ~QStyle::State_Raised;
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

void PalettePopoverButton::setTint(PaletteButtonTint tint)
{
    m_tint = tint;
    update();
}

QColor PalettePopoverButton::tintColor() const
{
    switch (m_tint) {
    case PaletteButtonTint::none:
        break;
    case PaletteButtonTint::accent:
        return PaletteColors::controlAccent(QWidget::palette());
    case PaletteButtonTint::columnSelection: {
        const auto selection = columnSelectionOf(m_environment);
        return selection && selection->selection() == m_palette->type() ? PaletteColors::label(QWidget::palette())
                                                                        : PaletteColors::disabledTextColor();
    }
    }
    return {};
}
