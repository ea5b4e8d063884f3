#pragma once
// The sheet that saves a stencil, template or diagram style into one of the resource folders
// (or moves one opened from elsewhere there): a name, a pop-up of the folders, and Save,
// Cancel and Don't Save (Move and Edit, Edit in Place and Edit Original for a move). An
// existing item of the same name is replaced only after the user says so, and only once the
// new file is written. The logic lives in SaveLocation.

#include "SaveLocation.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT SaveLocationPanel : public QDialog
{
    Q_OBJECT

public:
    enum class Outcome {
        Saved,     ///< written (or moved) into the chosen folder
        Failed,    ///< the write failed; its error was shown
        Cancelled, ///< "Cancel" / "Edit in Place": the document stays open
        Aborted,   ///< "Don't Save" / "Edit Original": a close goes on without saving
    };
    using Finished = std::function<void(Outcome outcome)>;

    /// `isOpening`: shown for a document just opened from outside the resource folders (no
    /// abort button then).
    SaveLocationPanel(VTAbstractDocument &document, bool isOpening, QWidget *parent = nullptr);
    ~SaveLocationPanel() override;

    /// Called once when the user's choice is finished.
    void setFinished(Finished finished) { m_finished = std::move(finished); }

    /// Shows the panel window-modally on `parent` (deleted when it closes) and calls
    /// `finished` with the outcome.
    static SaveLocationPanel *present(VTAbstractDocument &document, bool isOpening, QWidget *parent, Finished finished);
    /// Shows the panel and waits for the choice.
    static Outcome run(VTAbstractDocument &document, bool isOpening, QWidget *parent);

    // The buttons' actions ------------------------------------------------------------------
    void save();
    void cancel();
    void abort();

    QLineEdit *nameField() const { return m_name; }
    QComboBox *folderPopUp() const { return m_folders; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *paneLabel() const { return m_pane; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *abortButton() const { return m_abort; }
    /// The replace question while it is shown.
    QMessageBox *replaceAlert() const { return m_replaceAlert.data(); }

protected:
    void reject() override;

private:
    void finish(Outcome outcome);
    void write(bool replace);

    VTAbstractDocument &m_document;
    QLabel *m_title = nullptr;
    QLabel *m_pane = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_folders = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_abort = nullptr;
    QPointer<QMessageBox> m_replaceAlert;
    Finished m_finished;
    bool m_done = false;
};
