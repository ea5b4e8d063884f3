/*
 * Asks for a name and a folder, hands both to SaveLocation and reports a single Outcome to the
 * callback. The choices lead from the buttons through save, cancel or abort into finish, which
 * m_done lets act once. A name clash takes a detour: write opens a replace question and returns,
 * and the answer either calls write again or leaves the panel up. present returns at once and
 * leaves the panel to delete itself, while run wraps present in a local event loop for callers
 * that need the outcome straight away.
 */
#include "SaveLocationPanel.h"

#include "VTAbstractDocument.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtGui/QIcon>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// Sub-folders and linked folders are shown one level in.
constexpr const char *Indentation = "    ";

} // namespace

SaveLocationPanel::SaveLocationPanel(VTAbstractDocument &document, bool isOpening, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
{
    const SaveLocation::Labels labels = SaveLocation::labelsFor(document, isOpening);

    m_pane = new QLabel(tr("This document is outside your resource folders. Move it into one to use it from "
                           "the resource browser."),
                        this);
    m_pane->setWordWrap(true);
    m_pane->setVisible(labels.showsPaneLabel);
    m_title = new QLabel(labels.title, this);
    m_name = new QLineEdit(document.displayName(), this);
    m_name->selectAll();
    m_folders = new QComboBox(this);
    // The visible text may carry indentation, so the real path travels as the item's data; save
    // and write read that and never the title.
    for (const SaveLocation::Folder &folder : SaveLocation::foldersFor(document)) {
        const QString title = folder.indentation > 0 ? QLatin1String(Indentation) + folder.title : folder.title;
        const QIcon icon = QIcon::fromTheme(folder.linked ? QStringLiteral("folder-remote") : QStringLiteral("folder"));
        m_folders->addItem(icon, title, folder.path);
    }
    // With one folder or none there is nothing to choose between.
    m_folders->setEnabled(m_folders->count() >= 2);

    m_save = new QPushButton(labels.saveButton, this);
    m_save->setDefault(true);
    m_cancel = new QPushButton(labels.cancelButton, this);
    m_abort = new QPushButton(labels.abortButton, this);
    m_abort->setVisible(labels.showsAbortButton);
    connect(m_save, &QPushButton::clicked, this, &SaveLocationPanel::save);
    connect(m_cancel, &QPushButton::clicked, this, &SaveLocationPanel::cancel);
    connect(m_abort, &QPushButton::clicked, this, &SaveLocationPanel::abort);

    auto *form = new QFormLayout;
    form->addRow(m_title, m_name);
    form->addRow(tr("Where:"), m_folders);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_abort);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pane);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setWindowTitle(labels.isMove ? tr("Move") : tr("Save"));
}

SaveLocationPanel::~SaveLocationPanel() = default;

SaveLocationPanel *SaveLocationPanel::present(VTAbstractDocument &document, bool isOpening, QWidget *parent,
                                              Finished finished)
{
    auto *panel = new SaveLocationPanel(document, isOpening, parent);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent there is no window to attach to, so the panel blocks the whole application
    // instead.
    panel->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    panel->setFinished(std::move(finished));
    panel->open();
    return panel;
}

SaveLocationPanel::Outcome SaveLocationPanel::run(VTAbstractDocument &document, bool isOpening, QWidget *parent)
{
    Outcome outcome = Outcome::Cancelled;
    QEventLoop loop;
    // The lambda writes to this stack frame by reference, which works because run stays in
    // loop.exec until the callback quits the loop.
    present(document, isOpening, parent, [&](Outcome chosen) {
        outcome = chosen;
        loop.quit();
    });
    loop.exec();
    return outcome;
}

void SaveLocationPanel::save()
{
    // A second click while the replace question is open must not start another write or stack a
    // second question.
    if (m_done || m_replaceAlert)
        return;
    if (m_folders->currentData().toString().isEmpty()) {
        // Nothing is decided yet: the panel stays up for another choice.
        VTAbstractDocument::presentError(Error(QLatin1String(VantaErrors::Domain), VantaErrors::FileWrite,
                                               tr("The document could not be saved."),
                                               tr("Choose a folder to save it in.")),
                                         this);
        return;
    }
    write(false);
}

void SaveLocationPanel::write(bool replace)
{
    const QString folder = m_folders->currentData().toString();
    Error error;
    if (SaveLocation::save(m_document, folder, m_name->text(), replace, &error)) {
        finish(Outcome::Saved);
        return;
    }
    // Only the first attempt may turn FileExists into a question; with `replace` set, every error
    // falls through to the failure report below.
    if (!replace && error.domain() == QLatin1String(VantaErrors::Domain) && error.code() == VantaErrors::FileExists) {
        auto *alert = new QMessageBox(QMessageBox::Warning, QString(), error.localizedDescription(), QMessageBox::NoButton,
                                      this);
        alert->setInformativeText(error.localizedFailureReason());
        QPushButton *replaceButton = alert->addButton(tr("Replace"), QMessageBox::DestructiveRole);
        alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        // This calls write directly because save would return early: m_replaceAlert still points
        // to the question while its button is handled. Any other button leaves the panel open, so
        // another name or folder can be chosen.
        connect(alert, &QMessageBox::buttonClicked, this, [this, replaceButton](QAbstractButton *clicked) {
            if (clicked == replaceButton)
                write(true);
        });
        m_replaceAlert = alert;
        alert->open();
        return;
    }
    // The error is shown over the parent, not the panel, since this failure also ends the panel.
    VTAbstractDocument::presentError(error, parentWidget());
    finish(Outcome::Failed);
}

void SaveLocationPanel::cancel()
{
    if (m_done)
        return;
    SaveLocation::cancel(m_document);
    finish(Outcome::Cancelled);
}

void SaveLocationPanel::abort()
{
    finish(Outcome::Aborted);
}

// Escape and the window's close button arrive here in QDialog, so they count as Cancel and the
// callback still gets its outcome.
void SaveLocationPanel::reject()
{
    cancel();
}

void SaveLocationPanel::finish(Outcome outcome)
{
    if (m_done)
        return;
    // Set before the callback runs, so that anything it triggers on this panel cannot finish it a
    // second time.
    m_done = true;
    hide();
    // The callback is moved out first, so it is released after this one call together with
    // whatever it captured.
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished(outcome);
    // Comes last because it closes the dialog, which schedules deletion for a panel made by
    // present.
    done(outcome == Outcome::Saved ? QDialog::Accepted : QDialog::Rejected);
}
