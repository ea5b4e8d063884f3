/*
 * Implements small Qt widgets that share no state with one another. The slider and the framed
 * button let the base class handle the event first, then correct or draw over the result. The
 * nested scroll area and the script editor look at the event first and pass to the base class what
 * they do not take themselves. The drop view remembers the operation its delegate chose when a
 * drag entered, and the move and drop events that follow reuse it.
 */
#include "SmallControls.h"

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionSlider>

#include <algorithm>
#include <cmath>

// --- VTSnappingSlider -----------------------------------------------------------------------

VTSnappingSlider::VTSnappingSlider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent) {}

int VTSnappingSlider::tickSpacing() const
{
    // The floor of 1 matters when neither a tick interval nor a page step is set:
    // nearestTickValue() divides by this result.
    return tickInterval() > 0 ? tickInterval() : std::max(1, pageStep());
}

int VTSnappingSlider::nearestTickValue(int value) const
{
    // Ticks are counted from the minimum, not from zero: with minimum 10 and spacing 25, value 50
    // is 1.6 steps up, rounds to 2 and gives 60.
    const int spacing = tickSpacing();
    const double steps = std::round(double(value - minimum()) / spacing);
    // Computed in 64 bits because the tick above the value can lie past the int range before it is
    // clamped. Clamping also makes an uneven maximum reachable: for 0 to 110 with spacing 30,
    // value 110 rounds to 120 and comes back to 110.
    const qint64 snapped = qint64(minimum()) + qint64(steps) * spacing;
    return int(std::clamp<qint64>(snapped, minimum(), maximum()));
}

void VTSnappingSlider::snapIfShift(Qt::KeyboardModifiers modifiers)
{
    if (tickPosition() == QSlider::NoTicks || !(modifiers & Qt::ShiftModifier))
        return;
    // Uses the handle's position rather than value(), which lags behind during a drag when
    // tracking is off.
    const int snapped = nearestTickValue(sliderPosition());
    if (snapped != sliderPosition())
        setSliderPosition(snapped);
}

void VTSnappingSlider::mousePressEvent(QMouseEvent *event)
{
    // The base class has to place the handle first; snapping then corrects the position it chose.
    QSlider::mousePressEvent(event);
    snapIfShift(event->modifiers());
}

void VTSnappingSlider::mouseMoveEvent(QMouseEvent *event)
{
    QSlider::mouseMoveEvent(event);
    snapIfShift(event->modifiers());
}

// --- VTUtilityWindowTableView ---------------------------------------------------------------

VTUtilityWindowTableView::VTUtilityWindowTableView(QWidget *parent) : QTableView(parent) {}

QString VTUtilityWindowTableView::typeAheadLabelForRow(int row) const
{
    if (!model())
        return {};
    // A null variant converts to an empty string, which typeAheadSelectionItems() takes as no
    // label.
    return model()->data(model()->index(row, 0, rootIndex()), Qt::DisplayRole).toString();
}

QStringList VTUtilityWindowTableView::typeAheadSelectionItems() const
{
    QStringList labels;
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    for (int row = 0; row < rows; ++row) {
        // Goes through the virtual method, so a subclass that overrides the label changes this
        // list too. A position in the list is not a row number: labels "A", "" and "C" give two
        // entries, with row 2 at position 1.
        const QString label = typeAheadLabelForRow(row);
        if (!label.isEmpty())
            labels.append(label);
    }
    return labels;
}

// --- VTStepperTextField ---------------------------------------------------------------------

VTStepperTextField::VTStepperTextField(QWidget *parent) : QLineEdit(parent)
{
    // Reserves the same width that innerRectForFrame() takes off, so typed text does not run under
    // the stepper.
    setTextMargins(0, 0, stepperWidth, 0);
}

// --- VTScrollingTabHeader -------------------------------------------------------------------

VTScrollingTabHeader::VTScrollingTabHeader(QWidget *parent) : QWidget(parent) {}

void VTScrollingTabHeader::paintEvent(QPaintEvent *)
{
    // The strip behind a row of tabs, as the palettes' tab headers draw theirs: the tab
    // background, laid over what is below, with a hairline along its foot.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(rect(), PaletteColors::tabBackgroundColor());
    painter.fillRect(QRect(0, height() - 1, width(), 1), PaletteColors::separatorColor());
}

// --- VTActionInspectorDropView --------------------------------------------------------------

VTActionInspectorDropView::VTActionInspectorDropView(QWidget *parent) : QWidget(parent) {}

void VTActionInspectorDropView::setDropDelegate(VTActionInspectorDropDelegate *delegate)
{
    m_delegate = delegate;
    // Without a delegate the widget stops accepting drops, so Qt sends it no drag events.
    setAcceptDrops(delegate != nullptr);
}

void VTActionInspectorDropView::dragEnterEvent(QDragEnterEvent *event)
{
    // Cleared first so that the answer to an earlier drag cannot carry over; with no delegate or
    // no matching type the drag is refused.
    m_currentOperation = Qt::IgnoreAction;
    if (m_delegate) {
        const QStringList types = m_delegate->dragTypesAccepted();
        const QStringList offered = event->mimeData() ? event->mimeData()->formats() : QStringList();
        // One offered format that equals an accepted type is enough. The delegate's
        // draggingEntered() runs only after this match.
        const bool wanted = std::any_of(offered.begin(), offered.end(),
                                        [&](const QString &type) { return types.contains(type); });
        if (wanted)
            m_currentOperation = m_delegate->draggingEntered(event);
    }
    if (m_currentOperation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(m_currentOperation);
    event->accept();
}

void VTActionInspectorDropView::dragMoveEvent(QDragMoveEvent *event)
{
    // The delegate is not asked again while the drag moves; its answer from the entry holds for
    // the whole drag.
    if (m_currentOperation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(m_currentOperation);
    event->accept();
}

void VTActionInspectorDropView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_delegate)
        m_delegate->draggingExited(event);
}

void VTActionInspectorDropView::dropEvent(QDropEvent *event)
{
    // A delegate that reports failure leaves the drop ignored. On success the source is told the
    // operation agreed on entry.
    const bool done = m_delegate && m_delegate->performDragOperation(event);
    if (!done) {
        event->ignore();
        return;
    }
    event->setDropAction(m_currentOperation);
    event->accept();
}

// --- VTScrollMyParentView -------------------------------------------------------------------

VTScrollMyParentView::VTScrollMyParentView(QWidget *parent) : QScrollArea(parent) {}

void VTScrollMyParentView::wheelEvent(QWheelEvent *event)
{
    // The wheel angle is preferred, with the pixel distance as a fallback. A purely horizontal
    // scroll has neither and is ignored, so Qt can offer it to the parent.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->pixelDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    const QScrollBar *bar = verticalScrollBar();
    // A positive delta moves towards the minimum. With a range of 0 to 200 and the value at 200, a
    // delta of -120 cannot scroll here and goes outwards.
    const bool canScroll = delta > 0 ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
    if (canScroll) {
        QScrollArea::wheelEvent(event);
        return;
    }
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *outer = qobject_cast<QAbstractScrollArea *>(ancestor)) {
            // The nearest enclosing scroll area gets a copy whose local position is mapped into
            // its own viewport; the global position and deltas stay as they were.
            QWheelEvent copy(outer->viewport()->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                             event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                             event->phase(), event->inverted(), event->source());
            QCoreApplication::sendEvent(outer->viewport(), &copy);
            // Accepted so that Qt does not also propagate the original event to the parents.
            event->accept();
            return;
        }
    }
    event->accept(); // no enclosing scroll area: the event is dropped
}

// --- VTNotesAddButton -----------------------------------------------------------------------

VTNotesAddButton::VTNotesAddButton(QWidget *parent) : QPushButton(parent) {}

QColor VTNotesAddButton::frameColor()
{
    return QColor::fromRgbF(0.7f, 0.7f, 0.7f, 1.0f);
}

void VTNotesAddButton::paintEvent(QPaintEvent *event)
{
    // The button is painted first; otherwise it would cover the frame.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(frameColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel pen on the edge pixels: a width of 80 is drawn
    // from 0.5 to 79.5, so no side is cut off.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// --- VTActionTextView -----------------------------------------------------------------------

VTActionTextView::VTActionTextView(QWidget *parent) : QPlainTextEdit(parent) {}

void VTActionTextView::keyPressEvent(QKeyEvent *event)
{
    // Scripts are JavaScript: Alt+Return is a line break as Return is, with no continuation mark.
    if (event->key() == Qt::Key_Return && (event->modifiers() & Qt::AltModifier)) {
        textCursor().insertText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    // Key_Enter is taken even when no callback is set, so the keypad key does not insert a line
    // break.
    if (event->key() == Qt::Key_Enter) {
        if (m_checkSyntax)
            m_checkSyntax();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
