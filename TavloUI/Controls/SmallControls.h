#pragma once
// Small widgets that forms and inspectors use; each adds one behaviour to its Qt base class and
// otherwise behaves as that class does.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTableView>

#include <functional>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDropEvent;

/// A slider that stops only on its tick marks while Shift is held (when it shows ticks).
class TAVLOUI_EXPORT VTSnappingSlider : public QSlider
{
    Q_OBJECT

public:
    explicit VTSnappingSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    /// The distance between two ticks (the tick interval, else the page step).
    int tickSpacing() const;
    /// `value` moved to the nearest tick, kept within the range.
    int nearestTickValue(int value) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void snapIfShift(Qt::KeyboardModifiers modifiers);
};

/// A table whose type-ahead labels are the rows' first-column texts.
class TAVLOUI_EXPORT VTUtilityWindowTableView : public QTableView
{
    Q_OBJECT

public:
    explicit VTUtilityWindowTableView(QWidget *parent = nullptr);
    /// Each row's type-ahead label in row order; rows without a label are left out.
    QStringList typeAheadSelectionItems() const;
    /// The row's label (the display text of its first column), empty when it has none.
    virtual QString typeAheadLabelForRow(int row) const;
};

/// A text field that keeps room at its right for a stepper placed over it.
class TAVLOUI_EXPORT VTStepperTextField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int stepperWidth = 11;
    explicit VTStepperTextField(QWidget *parent = nullptr);
    static QRect innerRectForFrame(const QRect &frame) { return frame.adjusted(0, 0, -stepperWidth, 0); }
};

/// The header strip of a row of tabs: the tab background over its whole width, a hairline at its foot.
class TAVLOUI_EXPORT VTScrollingTabHeader : public QWidget
{
    Q_OBJECT

public:
    explicit VTScrollingTabHeader(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// What VTActionInspectorDropView forwards drags to.
class TAVLOUI_EXPORT VTActionInspectorDropDelegate
{
public:
    virtual ~VTActionInspectorDropDelegate() = default;
    /// The MIME types the view accepts.
    virtual QStringList dragTypesAccepted() const = 0;
    virtual Qt::DropAction draggingEntered(QDragEnterEvent *event) = 0;
    virtual void draggingExited(QDragLeaveEvent *event) = 0;
    virtual bool performDragOperation(QDropEvent *event) = 0;
};

/// A drop target that leaves every decision to its delegate.
class TAVLOUI_EXPORT VTActionInspectorDropView : public QWidget
{
    Q_OBJECT

public:
    explicit VTActionInspectorDropView(QWidget *parent = nullptr);
    /// Not owned; the delegate outlives the view or clears itself.
    VTActionInspectorDropDelegate *dropDelegate() const { return m_delegate; }
    void setDropDelegate(VTActionInspectorDropDelegate *delegate);
    Qt::DropAction currentOperation() const { return m_currentOperation; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    VTActionInspectorDropDelegate *m_delegate = nullptr;
    Qt::DropAction m_currentOperation = Qt::IgnoreAction;
};

/// A scroll area nested in another: at its top or bottom end, vertical wheel scrolling goes on
/// to the enclosing scroll area.
class TAVLOUI_EXPORT VTScrollMyParentView : public QScrollArea
{
    Q_OBJECT

public:
    explicit VTScrollMyParentView(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

/// A button drawn with a thin grey frame around it.
class TAVLOUI_EXPORT VTNotesAddButton : public QPushButton
{
    Q_OBJECT

public:
    explicit VTNotesAddButton(QWidget *parent = nullptr);
    static QColor frameColor();

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The script editor: Alt+Return is a plain line break, Enter (the keypad key) checks the syntax.
class TAVLOUI_EXPORT VTActionTextView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit VTActionTextView(QWidget *parent = nullptr);
    const std::function<void()> &checkSyntax() const { return m_checkSyntax; }
    void setCheckSyntax(std::function<void()> callback) { m_checkSyntax = std::move(callback); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_checkSyntax;
};
