/*
 * Makes folders that are packages behave like files in the dialog. A panel from begin() deletes
 * itself on closing, and its lifetime marks an open as in progress.
 */
#include "OpenPanel.h"

#include "TavloAppDelegate.h"

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QFileInfo>

OpenPanel::OpenPanel(QWidget *parent) : FileOrFolderDialog(parent, tr("Open"))
{
    setObjectName(QStringLiteral("openPanel"));
    setFileMode(QFileDialog::ExistingFiles);
    connect(this, &QFileDialog::directoryEntered, this, &OpenPanel::directoryWasEntered);
}

OpenPanel *OpenPanel::begin(TavloAppDelegate &delegate)
{
    auto *panel = new OpenPanel;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    delegate.setOpenPanelInProgress(true);
    connect(panel, &QFileDialog::filesSelected, &delegate, &TavloAppDelegate::openArguments);
    // Bound to destruction and not to a choice, so that cancelling clears the flag as well.
    connect(panel, &QObject::destroyed, &delegate, [&delegate] { delegate.setOpenPanelInProgress(false); });
    panel->open();
    return panel;
}

bool OpenPanel::isPackage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir() || info.suffix().isEmpty())
        return false;
    const VFType *type = VFTypeRegistry::shared().typeForExtension(info.suffix(), VFItemKind::Folder);
    return type && type->isPackage;
}

void OpenPanel::directoryWasEntered(const QString &directory)
{
    if (!isPackage(directory))
        return;
    // A package was opened like a file: the panel stays where it was and chooses it.
    const QString package = QFileInfo(directory).absoluteFilePath();
    // Entering /a/b.x, where x is a package extension, puts the panel back in /a and then chooses
    // /a/b.x.
    setDirectory(QFileInfo(package).absolutePath());
    choose({package});
}
