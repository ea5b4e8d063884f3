#pragma once
// Keyboard focus for whole palette views (lists, grids): the focus view sits behind the
// content, takes the keyboard when it is clicked or asked to, and turns keys and the Cut,
// Copy and Delete commands into palette commands for its owner. Its focus state follows the
// keyboard focus both ways.

#include "PaletteNSViewAction.h"

#include <TavloUI/TavloUIExport.h>

#include <Vanta/Property.h>

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>

class QHBoxLayout;

class TAVLOUI_EXPORT PaletteFocusState
{
public:
    explicit PaletteFocusState(bool isFocused = false, bool isEditing = false)
        : isFocused(isFocused), isEditing(isEditing)
    {
    }

    /// The palette view has the keyboard; set it to move the keyboard there.
    Property<bool> isFocused;
    /// One of the view's rows is being edited in place (set by the owner).
    Property<bool> isEditing;

    /// The background of selected rows: none while editing, the accent when focused.
    QColor selectionColor(const QPalette &palette) const;
    static QColor textColor(const QPalette &palette, bool focused, bool selected);
    static QColor controlColor(const QPalette &palette, bool focused, bool selected);
    static QColor outlineColor(const QPalette &palette, bool focused);
};

class TAVLOUI_EXPORT PaletteFocusView : public QWidget
{
    Q_OBJECT

public:
    using OnCommand = std::function<void(PaletteNSViewAction)>;
    using Validate = std::function<bool(PaletteNSViewAction)>;
    using Perform = std::function<void(PaletteNSViewAction, QObject *sender)>;

    /// `content` becomes a child of the view; `state` must outlive it.
    PaletteFocusView(QWidget *content, PaletteFocusState &state, OnCommand onCommand, Validate validate = {},
                     Perform perform = {}, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    PaletteFocusState &focusState() const { return m_state; }

    /// Whether a menu command is available now (no validator: never).
    bool validate(PaletteNSViewAction action) const;
    /// Runs a menu command: through the owner's performer, or as a plain command.
    void perform(PaletteNSViewAction action, QObject *sender = nullptr);

    /// The focused palette view of the application, if the keyboard is in one.
    static PaletteFocusView *focusedView();
    /// The palette view that answers the commands while `widget` has the keyboard: the widget
    /// itself, or the view it was handed to with setCommandsView(); null for any other.
    static PaletteFocusView *forWidget(QWidget *widget);
    /// Lets a list that takes the keyboard itself (a sidebar tree) answer the commands through `view`.
    static void setCommandsView(QWidget *widget, PaletteFocusView *view);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_content;
    PaletteFocusState &m_state;
    OnCommand m_onCommand;
    Validate m_validate;
    Perform m_perform;
    NotificationToken m_focusToken;
};

/// The thin bar under sidebar lists: a divider, then the left items, space, the right items.
class TAVLOUI_EXPORT BottomToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit BottomToolbar(QWidget *parent = nullptr);
    void addLeftItem(QWidget *item);
    void addRightItem(QWidget *item);

private:
    void applyHeight();

    QHBoxLayout *m_row;
    QWidget *m_bar;
    int m_leftCount = 0;
    NotificationToken m_sizeToken;
};
