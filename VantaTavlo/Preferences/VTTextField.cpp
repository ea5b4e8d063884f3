#include "VTTextField.h"


#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

std::function<void()> &beepHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

// The field with steppers -----------------------------------------------------------------------------

VTAbstractTextField::VTAbstractTextField(QWidget *parent)
    : QWidget(parent), m_lineEdit(new QLineEdit), m_increment(new QToolButton), m_decrement(new QToolButton)
{
    m_increment->setArrowType(Qt::UpArrow);
    m_decrement->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_increment, m_decrement}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedHeight(11);
        button->setAutoRepeat(true);
    }
    auto *steppers = new QVBoxLayout;
    steppers->setSpacing(0);
    steppers->addWidget(m_increment);
    steppers->addWidget(m_decrement);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_lineEdit, 1);
    layout->addLayout(steppers);
    setFocusProxy(m_lineEdit);

    connect(m_increment, &QToolButton::clicked, this, [this] { incrementAction(QGuiApplication::keyboardModifiers()); });
    connect(m_decrement, &QToolButton::clicked, this, [this] { decrementAction(QGuiApplication::keyboardModifiers()); });
    m_lineEdit->installEventFilter(this);
}

QString VTAbstractTextField::stringValue() const
{
    return m_lineEdit->text();
}

void VTAbstractTextField::setStringValue(const QString &text)
{
    m_lineEdit->setText(text);
    m_lineEdit->setModified(false);
    m_textBeforeEdit = text;
}

void VTAbstractTextField::incrementAction(Qt::KeyboardModifiers) {}

void VTAbstractTextField::decrementAction(Qt::KeyboardModifiers) {}

void VTAbstractTextField::minValueReached(bool reached)
{
    m_decrement->setEnabled(!reached);
}

void VTAbstractTextField::maxValueReached(bool reached)
{
    m_increment->setEnabled(!reached);
}

bool VTAbstractTextField::doCommand(Command)
{
    return false;
}

bool VTAbstractTextField::textShouldEndEditing(const QString &)
{
    return true;
}

bool VTAbstractTextField::endEditing()
{
    // Only an edited text is checked: leaving a field that shows a value untouched always works.
    if (!m_lineEdit->isModified())
        return true;
    if (!textShouldEndEditing(m_lineEdit->text()))
        return false;
    m_lineEdit->setModified(false);
    m_textBeforeEdit = m_lineEdit->text();
    emit action();
    return true;
}

bool VTAbstractTextField::hasUncommittedEdits() const
{
    return m_lineEdit->isModified();
}

bool VTAbstractTextField::finishEditing(Movement movement)
{
    if (m_dontSendActionAfterResigningFirstResponder && (!hasUncommittedEdits() || movement == Movement::other)) {
        cancel();
        return true;
    }
    return endEditing();
}

void VTAbstractTextField::cancel()
{
    m_lineEdit->setText(m_textBeforeEdit);
    m_lineEdit->setModified(false);
}

void VTAbstractTextField::setBeepHandler(std::function<void()> beep)
{
    beepHandler() = std::move(beep);
}

void VTAbstractTextField::beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

bool VTAbstractTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_lineEdit)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && m_lineEdit->isModified()) {
        event->accept(); // the edit takes Escape before any shortcut of the window
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Up:
            return doCommand(shift ? Command::MoveUpAndModifySelection : Command::MoveUp);
        case Qt::Key_Down:
            return doCommand(shift ? Command::MoveDownAndModifySelection : Command::MoveDown);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finishEditing(Movement::returnKey);
            return true;
        case Qt::Key_Escape:
            // Only an edit is abandoned; without one, Escape goes on to the dialog.
            if (!m_lineEdit->isModified())
                break;
            cancel();
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && !m_refocusing) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const Movement movement = reason == Qt::TabFocusReason       ? Movement::tab
                                  : reason == Qt::BacktabFocusReason ? Movement::backtab
                                                                     : Movement::other;
        if (!finishEditing(movement)) {
            // Refused: the editor stays open with the text as typed.
            m_refocusing = true;
            m_lineEdit->setFocus(Qt::OtherFocusReason);
            m_refocusing = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The numeric field -------------------------------------------------------------------------------

VTTextField::VTTextField(QWidget *parent) : VTAbstractTextField(parent) {}

float VTTextField::floatValue() const
{
    return float(leadingNumber(stringValue()));
}

void VTTextField::setFloatValue(float value)
{
    setStringValue(QString::number(double(value), 'g', 7));
}

bool VTTextField::isInspectingMultipleValues() const
{
    return stringValue() == MultipleValuesText;
}

void VTTextField::checkMinMax()
{
    const double value = floatValue();
    maxValueReached(value >= m_maximumValue);
    minValueReached(m_minimumValue >= value);
}

double VTTextField::stepSize(Qt::KeyboardModifiers modifiers) const
{
    const bool tenFold = modifiers & (Qt::ShiftModifier | Qt::AltModifier);
    return tenFold ? 10 * m_increment : m_increment;
}

void VTTextField::step(double signedStep)
{
    double value = double(floatValue()) + signedStep;
    if (signedStep > 0 && value > m_maximumValue)
        value = m_maximumValue;
    else if (signedStep < 0 && value < m_minimumValue)
        value = m_minimumValue;
    setFloatValue(float(value));
    checkMinMax();
    emit action();
}

void VTTextField::incrementAction(Qt::KeyboardModifiers modifiers)
{
    if (isInspectingMultipleValues()) {
        beep();
        return;
    }
    step(stepSize(modifiers));
}

void VTTextField::decrementAction(Qt::KeyboardModifiers modifiers)
{
    if (isInspectingMultipleValues()) {
        beep();
        return;
    }
    step(-stepSize(modifiers));
}

bool VTTextField::doCommand(Command command)
{
    float stepValue = 0;
    switch (command) {
    case Command::MoveUp:
        stepValue = float(m_increment);
        break;
    case Command::MoveUpAndModifySelection:
        stepValue = float(10 * m_increment);
        break;
    case Command::MoveDown:
        stepValue = float(-m_increment);
        break;
    case Command::MoveDownAndModifySelection:
        stepValue = float(-10 * m_increment);
        break;
    }
    if (isInspectingMultipleValues()) {
        beep();
        return true;
    }
    const float value = stepValue + floatValue();
    if (value < m_minimumValue || value > m_maximumValue) {
        beep();
        return true;
    }
    setFloatValue(value);
    emit action();
    return true;
}

bool VTTextField::textShouldEndEditing(const QString &text)
{
    const double value = m_formatter ? m_formatter(text).value_or(0) : leadingNumber(text);
    const bool answer = VTAbstractTextField::textShouldEndEditing(text);
    const bool notANumber = value == 0 && !text.isEmpty() && !text.startsWith(QLatin1Char('.')) && !text.startsWith(QLatin1Char('0'));
    if (value < m_minimumValue || value > m_maximumValue || text.isEmpty() || notANumber) {
        beep();
        return false;
    }
    checkMinMax();
    return answer;
}

double VTTextField::leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(0).trimmed().toDouble(&ok);
    return ok ? value : 0;
}
