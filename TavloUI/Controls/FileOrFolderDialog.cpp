#include "FileOrFolderDialog.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

#include <algorithm>

FileOrFolderDialog::FileOrFolderDialog(QWidget *parent, const QString &caption) : QFileDialog(parent, caption)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    // The toolkit titles the button again as the selection changes: put the title back after it.
    connect(this, &QFileDialog::currentChanged, this, [this] { QTimer::singleShot(0, this, [this] { restoreAcceptLabel(); }); });
    connect(this, &QFileDialog::directoryEntered, this, [this] { QTimer::singleShot(0, this, [this] { restoreAcceptLabel(); }); });
}

void FileOrFolderDialog::setAcceptLabel(const QString &label)
{
    m_acceptLabel = label;
    restoreAcceptLabel();
}

void FileOrFolderDialog::restoreAcceptLabel()
{
    if (!m_acceptLabel.isEmpty())
        setLabelText(QFileDialog::Accept, m_acceptLabel);
}

void FileOrFolderDialog::accept()
{
    const QStringList selected = selectedFiles();
    const bool hasFolder =
        std::any_of(selected.begin(), selected.end(), [](const QString &path) { return QFileInfo(path).isDir(); });
    if (!hasFolder) {
        QFileDialog::accept();
        return;
    }
    choose(fileMode() == QFileDialog::ExistingFiles ? selected : selected.mid(0, 1));
}

void FileOrFolderDialog::choose(const QStringList &paths)
{
    if (m_choosing)
        return;
    m_choosing = true;
    Q_EMIT filesSelected(paths);
    if (paths.size() == 1)
        Q_EMIT fileSelected(paths.first());
    done(QDialog::Accepted);
    m_choosing = false;
}
