/*
 * Draws a colour control in two parts, a swatch that opens the swatches popover and a button that
 * opens the full picker, both editing one binding of possibly mixed values. A press records its
 * place and part; then either a move past the drag distance starts a colour drag, or a release in
 * the same part counts as a click. The swatches popover sees the value through an adapter that
 * runs through the well, while the picker writes to the binding directly. Hiding or destroying the
 * well also ends the window's hand-off to the shared colour panel, unless the well sits in a
 * popup.
 */
#include "ColorWell.h"

#include "ColorDrag.h"
#include "ColorIcons.h"
#include "ColorEnvironment.h"
#include "ColorPickerPopover.h"
#include "ColorSwatch.h"
#include "ColorSwatchesPopover.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteShapes.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>

namespace {

/// A rectangle with only its left or only its right corners rounded.
QPainterPath sideRounded(const QRectF &r, double radius, bool left)
{
    const RectCorner top = left ? RectCorner::TopLeft : RectCorner::TopRight;
    const RectCorner bottom = left ? RectCorner::BottomLeft : RectCorner::BottomRight;
    return roundedCornerPath(r, radius, unsigned(top) | unsigned(bottom));
}

} // namespace

ColorWell::ColorWell(ColorBinding color, TavloViewModel *dataSource, bool fixedWidth, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_dataSource(dataSource), m_fixedWidth(fixedWidth)
{
    setObjectName(QStringLiteral("colorWell"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    // The lifetime token is checked before the stored pointer is used later, because the view
    // model may be destroyed before the well.
    if (dataSource)
        m_dataSourceLifetime = dataSource->lifetime();
    setSizePolicy(fixedWidth ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(minimumWidth);
    if (fixedWidth)
        setMaximumWidth(idealWidth);
    // The panel's colours go to the binding, not through the well: a well in a transient
    // popover goes with it while the panel still edits its colour.
    m_picker = new ColorPickerPopover(this, m_color, dataSource, [color = m_color](const VTColor &c) {
        color.setValue(MultipleValues<VTColor>::one(c));
    });
    // The button's accent shows whether the picker popover is open or the panel edits this well,
    // so a change of either needs a repaint.
    m_pickerTokens[0] = m_picker->popover.observe([this](bool) { update(); });
    m_pickerTokens[1] = m_picker->systemColorPanelTarget.observe([this](bool) { update(); });
    m_colorToken = m_color.observe([this](const MultipleValues<VTColor> &) { update(); });
}

ColorWell::~ColorWell()
{
    // Observation stops first, so that colour changes during the rest of the teardown do not call
    // into the well.
    m_colorToken.remove();
    // The popover's binding captures this well, so its window must not outlive it and is deleted
    // at once.
    if (m_swatchesWindow)
        delete m_swatchesWindow.data();
    releasePanelHandOff();
}

QSize ColorWell::sizeHint() const
{
    return QSize(idealWidth, int(PaletteConstants::shared().controlHeight()));
}

QSize ColorWell::minimumSizeHint() const
{
    return QSize(m_fixedWidth ? idealWidth : minimumWidth, int(PaletteConstants::shared().controlHeight()));
}

std::optional<VTColor> ColorWell::swatchColor() const
{
    const MultipleValues<VTColor> value = m_color.value();
    // Mixed values give no colour, whereas an empty value gives the clear colour, so the swatches
    // popover can tell the two apart.
    if (value.isMultiple())
        return std::nullopt;
    return value.singleValue().value_or(VTColor::clearColor());
}

void ColorWell::setSwatchColor(const std::optional<VTColor> &color)
{
    // No colour means nothing to write, so a mixed value stays as it is.
    if (color)
        m_color.setValue(MultipleValues<VTColor>::one(*color));
}

void ColorWell::applyPanelColor(const VTColor &color)
{
    m_color.setValue(MultipleValues<VTColor>::one(color));
}

QRect ColorWell::swatchRect() const
{
    // One point between swatch and button is left for the divider and belongs to neither, so a
    // click on it does nothing. The width stops at 0 when the well is narrower than its button.
    return QRect(0, 0, std::max(0, width() - buttonWidth - 1), height());
}

QRect ColorWell::buttonRect() const
{
    return QRect(width() - buttonWidth, 0, buttonWidth, height());
}

bool ColorWell::isPickerPopoverShown() const
{
    return m_picker->popover.value();
}

bool ColorWell::isSystemColorPanelTarget() const
{
    return m_picker->systemColorPanelTarget.value();
}

void ColorWell::openSwatchesPopover()
{
    // While one swatches window exists, another click does not open a second.
    if (m_swatchesWindow || !isEnabled())
        return;
    const ControlBinding<std::optional<VTColor>> swatch([this] { return swatchColor(); },
                                                        [this](const std::optional<VTColor> &c) { setSwatchColor(c); },
                                                        [this](auto observer) {
                                                            return m_color.observe(
                                                                [this, observer](const MultipleValues<VTColor> &) {
                                                                    // The observer gets the value read afresh through
                                                                    // swatchColor(), so it sees the same mapping of
                                                                    // mixed and empty values as a direct read.
                                                                    observer(swatchColor());
                                                                });
                                                        });
    QPointer<ColorWell> self(this);
    m_swatchesWindow = ColorSwatchesPopover::open(this, swatch, ColorEnvironment::customColorList(this),
                                                  TavloViewModel::isAlive(m_dataSourceLifetime) ? m_dataSource : nullptr,
                                                  [self] {
                                                      // The badge stays visible while the popover is open,
                                                      // so its closing needs a repaint, if the well still
                                                      // exists.
                                                      if (self)
                                                          self->update();
                                                  });
    update();
}

void ColorWell::clickButton()
{
    if (isEnabled())
        m_picker->tapped();
}

void ColorWell::releasePanelHandOff()
{
    // A well leaving the window ends the panel's editing of whichever well of the window has it;
    // a transient popover closing (as it does at the first click in the panel) does not.
    if (window() && window()->windowType() == Qt::Popup)
        return;
    if (TavloViewModel::isAlive(m_dataSourceLifetime) && m_dataSource && m_dataSource->colorPanelListener())
        m_dataSource->setColorPanelListener(nullptr);
}

void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The half-point inset centres 1-point lines on pixels: a well of 100 by 20 paints within 0.5
    // to 99.5 across and 0.5 to 19.5 down.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF swatch(whole.left(), whole.top(), whole.width() - buttonWidth - 1, whole.height());
    const QRectF button(whole.right() - buttonWidth, whole.top(), buttonWidth, whole.height());
    // The clip rounds the swatch's left corners and must be undone before the divider and button
    // are drawn, as they lie outside it.
    painter.save();
    painter.setClipPath(sideRounded(swatch, cornerRadius, true));
    ColorSwatchControl::paint(painter, swatch, m_color.value());
    painter.restore();
    // The divider, then the button: accent while its popover is open or it holds the panel.
    painter.fillRect(QRectF(swatch.right(), whole.top(), 1, whole.height()), PaletteColors::separator(palette()));
    const bool accent = m_picker->popover.value() || m_picker->systemColorPanelTarget.value();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(sideRounded(button, cornerRadius, false),
                     accent ? PaletteColors::controlAccent(palette()) : PaletteColors::control(palette()));
    painter.restore();
    const double icon = PaletteConstants::shared().controlSize.value() == PaletteControlSize::small ? 14 : 16;
    // The icon shrinks in a low well: at a height of 15 the inner height is 14, so the side is 12
    // instead of 14 or 16.
    const double side = std::min(icon, whole.height() - 2);
    ColorIcons::paintColorPanel(painter, QRectF(button.center().x() - side / 2, button.center().y() - side / 2, side, side),
                  PaletteColors::separator(palette()));
    // The swatches badge while the pointer rests on the enabled well or its popover is open.
    if ((m_hovered && isEnabled()) || m_swatchesWindow) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The badge is 12 points wide at most and leaves 2 points above and below in a low well:
        // an inner height of 14 gives 10.
        const double d = std::min(12.0, whole.height() - 4);
        const QRectF badge(swatch.right() - d - 3, swatch.center().y() - d / 2, d, d);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawEllipse(badge);
        painter.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = badge.center();
        // For a badge of 12 this is 3, which makes a downward chevron 6 points wide and 3 high,
        // centred in the circle.
        const double a = d / 4;
        painter.drawPolyline(QPolygonF{QPointF(c.x() - a, c.y() - a / 2), QPointF(c.x(), c.y() + a / 2),
                                       QPointF(c.x() + a, c.y() - a / 2)});
        painter.restore();
    }
    ControlBorder::paint(painter, whole, cornerRadius, isEnabled(), palette());
    // Drawn last, so the wash covers the swatch, button and border alike.
    if (!isEnabled()) {
        QPainterPath shape;
        shape.addRoundedRect(whole, cornerRadius, cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, PaletteColors::withSystemEffect(PaletteColors::controlBackground(palette()),
                                                                PaletteColors::SystemEffect::Disabled, palette()));
    }
}

void ColorWell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press point doubles as the sign that a click is pending; a drag or the release clears
    // it.
    m_pressAt = event->position().toPoint();
    m_pressOnSwatch = swatchRect().contains(*m_pressAt);
}

void ColorWell::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressAt && m_pressOnSwatch
        && (event->position().toPoint() - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag starts, so that a release afterwards does not open the popover
        // as well.
        m_pressAt.reset();
        startDrag();
    }
}

void ColorWell::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    m_pressAt.reset();
    // Press and release must fall in the same part; sliding from the swatch to the button does
    // nothing.
    if (m_pressOnSwatch && swatchRect().contains(at))
        openSwatchesPopover();
    else if (!m_pressOnSwatch && buttonRect().contains(at))
        clickButton();
}

void ColorWell::startDrag()
{
    // Only a colour drags: not a mixed value, no colour, or a pattern shown as its tile.
    const MultipleValues<VTColor> value = m_color.value();
    if (!value.singleValue() || value.singleValue()->space() == VTColor::Space::Pattern)
        return;
    // Qt deletes the drag object once the drag is over, and the drag owns its mime data.
    auto *drag = new QDrag(this);
    drag->setMimeData(ColorDrag::mimeData(*value.singleValue()));
    QPixmap preview(24, 16);
    preview.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the drag.
        QPainter painter(&preview);
        ColorSwatch::paint(painter, QRectF(preview.rect()), value.singleValue());
    }
    drag->setPixmap(preview);
    drag->exec(Qt::CopyAction);
}

void ColorWell::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ColorWell::leaveEvent(QEvent *event)
{
    if (isEnabled())
        m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ColorWell::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag from this very well is refused, since dropping a colour on itself changes nothing.
    // For a drag from another application the source is null, so it passes this test.
    if (isEnabled() && event->source() != this && event->mimeData() && ColorDrag::hasColor(*event->mimeData()))
        event->acceptProposedAction();
}

void ColorWell::dropEvent(QDropEvent *event)
{
    if (!event->mimeData())
        return;
    // Data that yields no colour leaves the event unaccepted. A dropped colour replaces a mixed
    // value with a single one.
    if (const std::optional<VTColor> color = ColorDrag::color(*event->mimeData())) {
        applyPanelColor(*color);
        event->acceptProposedAction();
    }
}

void ColorWell::hideEvent(QHideEvent *event)
{
    // A spontaneous hide comes from the window system, as when the window is minimised; the well
    // still belongs to its window, so the panel keeps its target.
    if (!event->spontaneous())
        releasePanelHandOff();
    QWidget::hideEvent(event);
}

void ColorWell::changeEvent(QEvent *event)
{
    // Painting depends on both the enabled state and the palette's colours.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
