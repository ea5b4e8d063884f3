#pragma once
// A file dialog in which folders may be chosen as well as files: a double-click (or Return in
// the list) goes into a folder, while the accept button (or Return in the name field) with a
// folder selected chooses that folder. The
// chosen paths come out of filesSelected and fileSelected, for folders as for files (this
// dialog, the toolkit's own, sends no URL signals). A desktop's dialog chooses files or
// folders, not both.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QFileDialog>

class TAVLOUI_EXPORT FileOrFolderDialog : public QFileDialog
{
    Q_OBJECT

public:
    /// One existing file or folder; the caller may allow several (ExistingFiles).
    explicit FileOrFolderDialog(QWidget *parent = nullptr, const QString &caption = QString());

    /// The accept button's title, kept while a folder is selected (the toolkit would title it
    /// "Open" then, for going into the folder).
    void setAcceptLabel(const QString &label);

    /// A selection holding a folder is chosen as it stands; files alone go the usual way.
    void accept() override;

protected:
    /// Ends the dialog with `paths` chosen.
    void choose(const QStringList &paths);

private:
    void restoreAcceptLabel();

    QString m_acceptLabel;
    bool m_choosing = false;
};
