#pragma once
// The object data palette (the selected graphics) and the canvas data palette (the selected
// canvases): a name row with a gear menu, the notes with a button that opens a larger editor,
// and at full size the key/value table below the notes in a splitter. Names and notes are
// written when their edit ends, and only when they changed.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QSizeF>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QWidget>

#include <memory>

class DataPaletteTable;
class MetadataViewModel;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolButton;
class TavloViewModel;

/// A notes text that tells when its edit ends (the focus leaves it).
class TAVLOUI_EXPORT NotesTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

/// The notes of the data palettes, with the button that opens them in a larger editor.
class TAVLOUI_EXPORT NotesEditor : public QWidget
{
    Q_OBJECT

public:
    NotesEditor(std::shared_ptr<MetadataViewModel> model, DisplayMode mode, QWidget *parent = nullptr);

    NotesTextEdit *textEdit() const { return m_text; }
    /// "Mixed notes", "Click to add a note" or nothing, for what is inspected.
    QString placeholder() const;
    void refresh();
    /// Opens the larger editor as a sheet on the window.
    void showZoomedEditor();
    /// The larger editor's size: "NoteZoomedEditorSize", 360 by 260 when none is stored.
    static QSizeF zoomedEditorSize();
    static void setZoomedEditorSize(const QSizeF &size);

private:
    void commit(NotesTextEdit *editor);
    void showNotes(NotesTextEdit *editor);

    std::shared_ptr<MetadataViewModel> m_model;
    NotesTextEdit *m_text;
    QToolButton *m_expand;
    bool m_showing = false;
};

class TAVLOUI_EXPORT DataPalette : public QWidget
{
    Q_OBJECT

public:
    DataPalette(const PaletteEnvironment &environment, DisplayMode mode, bool canvasData, QWidget *parent = nullptr);

    /// Fills `menu` with the gear menu's items.
    void fillGearMenu(QMenu &menu);
    void refresh();
    static void registerContent();

private:
    QWidget *tableStack();
    void commitName();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<MetadataViewModel> m_model;
    QLineEdit *m_name = nullptr;
    QToolButton *m_gear = nullptr;
    NotesEditor *m_notes = nullptr;
    DataPaletteTable *m_table = nullptr;
    QWidget *m_tableStack = nullptr;
    NotificationToken m_refreshToken;
};
