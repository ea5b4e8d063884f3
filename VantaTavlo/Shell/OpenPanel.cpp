#include "OpenPanel.h"

#include "TavloAppDelegate.h"

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

OpenPanel::OpenPanel(QWidget *parent) : QFileDialog(parent, tr("Open"))
{
    setObjectName(QStringLiteral("openPanel"));
    // The desktop's own dialogs go into every folder: packages need this one.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    connect(this, &QFileDialog::directoryEntered, this, &OpenPanel::directoryWasEntered);
}

OpenPanel *OpenPanel::begin(TavloAppDelegate &delegate)
{
    auto *panel = new OpenPanel;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    delegate.setOpenPanelInProgress(true);
    connect(panel, &QFileDialog::filesSelected, &delegate, &TavloAppDelegate::openArguments);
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

void OpenPanel::accept()
{
    const QStringList selected = selectedFiles();
    const bool hasFolder =
        std::any_of(selected.begin(), selected.end(), [](const QString &path) { return QFileInfo(path).isDir(); });
    if (!hasFolder) {
        QFileDialog::accept();
        return;
    }
    choose(selected);
}

void OpenPanel::choose(const QStringList &paths)
{
    if (m_choosing)
        return;
    m_choosing = true;
    Q_EMIT filesSelected(paths);
    done(QDialog::Accepted);
    m_choosing = false;
}

void OpenPanel::directoryWasEntered(const QString &directory)
{
    if (m_choosing || !isPackage(directory))
        return;
    // A package was opened like a file: the panel stays where it was and chooses it.
    const QString package = QFileInfo(directory).absoluteFilePath();
    setDirectory(QFileInfo(package).absolutePath());
    choose({package});
}
