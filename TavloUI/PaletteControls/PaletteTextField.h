#pragma once
// The palette text field: a line edit bound to a string that writes the text only when
// editing ends (Return, Tab, Backtab, loss of focus) after a change, then shows the binding's
// text again, as the owner may have normalised or refused it. Editing commands (arrows, Tab,
// Return, Escape...) are offered to the owner's command handler before the usual handling.

#include "ControlBinding.h"
#include "PaletteNSViewAction.h"

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QLineEdit>

#include <functional>

class TAVLOUI_EXPORT PaletteTextField : public QLineEdit
{
    Q_OBJECT

public:
    /// Answers whether it handled the command; the field is the one being edited.
    using CommandHandler = std::function<bool(PaletteNSViewAction, PaletteTextField *)>;

    /// Width in pixels of the strip kept free for a reset button at the right edge.
    static constexpr int resetButtonWidth = 10;

    explicit PaletteTextField(QWidget *parent = nullptr);

    void setTextBinding(ControlBinding<QString> text);
    /// Drops the binding and the handler (an owner going away before the field).
    void unbind();
    const ControlBinding<QString> &textBinding() const { return m_text; }
    void setCommandHandler(CommandHandler handler) { m_onCommand = std::move(handler); }

    /// Keep the rightmost strip free for a reset button that the owner places over it.
    void setResetButton(bool resetButton);
    bool resetButton() const { return m_resetButton; }
    /// The text area and the reset strip of a field of `frame`.
    static std::pair<QRect, QRect> drawingRects(const QRect &frame);

    /// Whether the user changed the text since the last commit.
    bool isEdited() const { return m_edited; }
    /// Replaces the text being edited and counts it as an edit (commands that rewrite it).
    void replaceEditedText(const QString &text);
    /// Shows the binding's text again.
    void refresh();
    /// Writes an edited text to the binding and shows the binding's text again.
    void commitEditing();
    /// Drops the edit and shows the binding's text.
    void abortEditing();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool offer(PaletteNSViewAction action);
    void applyControlSize();

    ControlBinding<QString> m_text;
    NotificationToken m_textToken;
    NotificationToken m_sizeToken;
    CommandHandler m_onCommand;
    bool m_edited = false;
    bool m_resetButton = false;
};
