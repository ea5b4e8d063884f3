#pragma once
// Numeric entry fields with a pair of stepper buttons.
//
// VTAbstractTextField is the text field with its increment and decrement buttons (which repeat
// while held): it routes the buttons, the arrow keys and the end of editing (Return, Enter,
// leaving the field) to overridable steps, keeps the field open when the end of editing is
// refused, and abandons the edit on Escape.
// VTTextField adds the bounds, the step, range checking when editing ends, arrow-key stepping
// and ten-fold steps with Shift or Alt held.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

class VANTATAVLOAPP_EXPORT VTAbstractTextField : public QWidget
{
    Q_OBJECT

public:
    /// The editing commands of the arrow keys (Shift with an arrow modifies the selection).
    enum class Command { MoveUp, MoveUpAndModifySelection, MoveDown, MoveDownAndModifySelection };

    explicit VTAbstractTextField(QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QToolButton *incrementButton() const { return m_increment; }
    QToolButton *decrementButton() const { return m_decrement; }

    QString stringValue() const;
    void setStringValue(const QString &text);

    /// The stepper buttons.
    virtual void incrementAction(Qt::KeyboardModifiers modifiers);
    virtual void decrementAction(Qt::KeyboardModifiers modifiers);
    /// Disables the decrement button when `reached`, enables it otherwise.
    void minValueReached(bool reached);
    /// The same for the increment button.
    void maxValueReached(bool reached);

    /// Handles an editing command; false passes it on to the text editor.
    virtual bool doCommand(Command command);
    /// Whether editing may end with `text` in the editor.
    virtual bool textShouldEndEditing(const QString &text);

    /// Asks the field to end editing as Return does; answers whether it ended.
    bool endEditing();
    /// From now on an edit that ends without a change, or because the field lost the focus
    /// other than by Tab or Backtab, is abandoned instead of committed: the action is not sent.
    /// There is no way back.
    void setDontSendActionAfterResigningFirstResponder() { m_dontSendActionAfterResigningFirstResponder = true; }
    bool dontSendActionAfterResigningFirstResponder() const { return m_dontSendActionAfterResigningFirstResponder; }
    /// Whether the text was edited since editing last ended.
    bool hasUncommittedEdits() const;
    /// Abandons the edit (Escape): the text from before it comes back and nothing is sent.
    void cancel();

    /// Sounds the alert; tests replace it to count alerts (null: the system's).
    static void setBeepHandler(std::function<void()> beep);
    static void beep();

signals:
    /// The field's value was committed or stepped.
    void action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// How an edit ends: by Return, by Tab or Backtab, or by the focus going elsewhere.
    enum class Movement { returnKey, tab, backtab, other };
    bool finishEditing(Movement movement);

    QLineEdit *m_lineEdit;
    QToolButton *m_increment;
    QToolButton *m_decrement;
    /// The text as last set or committed: what an abandoned edit goes back to.
    QString m_textBeforeEdit;
    bool m_refocusing = false;
    bool m_dontSendActionAfterResigningFirstResponder = false;
};

class VANTATAVLOAPP_EXPORT VTTextField : public VTAbstractTextField
{
    Q_OBJECT

public:
    /// Shown when the field stands for several different values.
    static inline const QString MultipleValuesText = QStringLiteral("--");

    explicit VTTextField(QWidget *parent = nullptr);

    double minimumValue() const { return m_minimumValue; }
    void setMinimumValue(double value) { m_minimumValue = value; }
    double maximumValue() const { return m_maximumValue; }
    void setMaximumValue(double value) { m_maximumValue = value; }
    double increment() const { return m_increment; }
    void setIncrement(double value) { m_increment = value; }

    float floatValue() const;
    void setFloatValue(float value);

    /// Turns the editor's text into a number; without one, the text's leading number counts.
    using NumberFormatter = std::function<std::optional<double>(const QString &text)>;
    void setFormatter(NumberFormatter formatter) { m_formatter = std::move(formatter); }

    bool isInspectingMultipleValues() const;
    /// Enables or disables the stepper buttons for the value against the bounds.
    void checkMinMax();

    void incrementAction(Qt::KeyboardModifiers modifiers) override;
    void decrementAction(Qt::KeyboardModifiers modifiers) override;
    bool doCommand(Command command) override;
    bool textShouldEndEditing(const QString &text) override;

    /// The leading number of `text` (after blanks), or 0 when it does not start with one.
    static double leadingNumber(const QString &text);

private:
    double stepSize(Qt::KeyboardModifiers modifiers) const;
    void step(double signedStep);

    double m_minimumValue = -1000000000.0;
    double m_maximumValue = 1000000000.0;
    double m_increment = 1.0;
    NumberFormatter m_formatter;
};
