#pragma once
// The text editors of palettes: the link editor that accepts dropped URLs, the script editor
// whose owner can insert text at the caret, and the name field of outline rows, which only
// takes the keyboard in a selected row.

#include "ControlBinding.h"
#include "PaletteTextField.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtGui/QTextDocumentFragment>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class VTActionTextView;

/// Multi-line editor of a link: every change reaches the binding at once, Return commits and
/// runs the owner's action, Tab and Backtab move the keyboard on, and a dropped URL replaces
/// the text.
class TAVLOUI_EXPORT URLAcceptingTextEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    URLAcceptingTextEditor(ControlBinding<MultipleValues<QString>> string, std::function<void()> action = {},
                           QWidget *parent = nullptr);

    /// Reads the first URL of a drop; answers whether there was one.
    bool acceptDrop(const QMimeData *data);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void applyEnabledLook();

    ControlBinding<MultipleValues<QString>> m_string;
    std::function<void()> m_action;
    NotificationToken m_token;
    bool m_selectAll = false;
    bool m_refreshing = false;
};

/// A script and text its owner wants inserted at the caret.
struct ScriptText
{
    QString text;
    std::optional<QString> insertion;
    bool operator==(const ScriptText &) const = default;
};

class TAVLOUI_EXPORT ActionScriptEditor : public QWidget
{
    Q_OBJECT

public:
    ActionScriptEditor(ControlBinding<ScriptText> scriptText, std::function<void()> checkSyntax,
                       QWidget *parent = nullptr);
    VTActionTextView *editor() const { return m_editor; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    ControlBinding<ScriptText> m_scriptText;
    VTActionTextView *m_editor;
    NotificationToken m_token;
    bool m_refreshing = false;
};

/// The name field of an outline row: one line, no frame, takes the keyboard only when its row
/// was selected as it was made, and writes its text at every end of editing.
class TAVLOUI_EXPORT PaletteOutlineRowTextView : public PaletteTextField
{
    Q_OBJECT

public:
    PaletteOutlineRowTextView(ControlBinding<QString> text, const QString &placeholderText, bool outlineRowSelected,
                              CommandHandler onCommand, QWidget *parent = nullptr);

    bool rowIsSelected() const { return m_rowIsSelected; }
    /// The tooltip of a name: at most 5 lines and "…", each at most 30 characters and "…".
    static QString tooltipText(const QString &name);

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void markEnded();
    void configure();
    bool m_rowIsSelected;
};
