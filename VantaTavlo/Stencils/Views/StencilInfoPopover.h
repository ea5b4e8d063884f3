#pragma once
// The information of a stencil file: its subject, document version, description and copyright,
// stored in the user data of the stencil's document under "kMDItemSubject", "kMDItemVersion",
// "kMDItemDescription" and "kMDItemCopyright", then the file's creation and modification
// dates. For a file that may be written, "Edit" turns the four values into fields; a field's
// text is written when the field loses focus (once per edit, as one step of the stencil's
// undo history), an emptied field removes its key. "Done" (or Return) closes the popover; the
// stencil is saved when the popover closes with unsaved changes. While it is shown the
// window's Undo and Redo work on the stencil.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <functional>
#include <memory>

class CommandContext;
class CommandRouter;
class GraphDocument;
class QLabel;
class QLocale;
class QPushButton;
class QVBoxLayout;

/// One value: its stored text (a dimmed default when there is none) or, in edit mode, a field
/// that writes back when it loses focus.
class VANTATAVLOAPP_EXPORT StencilMetaField : public QWidget
{
    Q_OBJECT

public:
    struct LineLimit
    {
        int lower = 1;
        int upper = 3;
    };

    StencilMetaField(std::function<QString()> text, std::function<void(const QString &)> setText, QString defaultValue,
                     QString placeHolder, LineLimit lineLimit, QWidget *parent = nullptr);

    void setEditing(bool editing);
    bool isEditing() const { return m_editor != nullptr; }
    /// The text shown outside edit mode.
    QString shownText() const;
    /// Whether the default is shown (dimmed) for want of a stored value.
    bool showsDefault() const;
    /// The field of edit mode, or null.
    QWidget *editor() const { return m_editor; }
    QString editorText() const;
    QString placeholder() const;
    /// The stored value changed elsewhere (an undo): shown, and taken into a field not being typed in.
    void refresh();
    /// Writes the field's text when it differs from the stored value (the field loses the
    /// focus as the popover closes).
    void commitChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commit();
    /// Whether the field has typing of its own to undo (`undo`) or redo.
    bool editorHasHistory(bool undo) const;
    /// Forgets the field's own typing: from now on Undo and Redo reach the stencil.
    void clearEditorHistory();

    std::function<QString()> m_text;
    std::function<void(const QString &)> m_setText;
    QString m_defaultValue;
    QString m_placeHolder;
    LineLimit m_lineLimit;
    QLabel *m_label = nullptr;
    QWidget *m_editor = nullptr;
};

class VANTATAVLOAPP_EXPORT StencilInfoPopover : public QFrame
{
    Q_OBJECT

public:
    static inline const QString SubjectKey = QStringLiteral("kMDItemSubject");
    static inline const QString VersionKey = QStringLiteral("kMDItemVersion");
    static inline const QString DescriptionKey = QStringLiteral("kMDItemDescription");
    static inline const QString CopyrightKey = QStringLiteral("kMDItemCopyright");

    /// `save` saves the document; `router` (may be null) gets the stencil's Undo and Redo.
    StencilInfoPopover(GraphDocument &document, std::function<void()> save, CommandRouter *router,
                       QWidget *parent = nullptr);
    ~StencilInfoPopover() override;

    /// The stored value of `key` ("" when missing or not text).
    QString metadata(const QString &key) const;
    /// Stores `value` under `key` (an empty one removes the key), as one undoable change.
    void setMetadata(const QString &key, const QString &value);

    StencilMetaField *field(const QString &key) const;
    QPushButton *editButton() const { return m_edit; }
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);
    /// The date lines shown ("Created …", "Modified …").
    QStringList dateLines() const;
    /// A date as the popover writes it: today with its time, otherwise the medium date.
    static QString formatDate(const QDateTime &date);
    /// The locale's medium date pattern (month abbreviated, no weekday).
    static QString mediumDateFormat(const QLocale &locale);
    /// Whether the document's file may be written.
    static bool isFileWritable(const GraphDocument &document);

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void refresh();

    GraphDocument &m_document;
    std::function<void()> m_save;
    QPointer<CommandRouter> m_router;
    std::unique_ptr<CommandContext> m_undoContext;
    NotificationToken m_undoToken;
    NotificationToken m_redoToken;
    bool m_editing = false;
    bool m_saved = false;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_dates = nullptr;
    QPushButton *m_edit = nullptr;
};
