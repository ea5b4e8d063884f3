#include "VTStylesDocument.h"

#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QObject>

VTStylesDocument::VTStylesDocument() = default;

VTStylesDocument::~VTStylesDocument() = default;

std::shared_ptr<VTStylesDocument> VTStylesDocument::themelessDocumentWithContentsOfURL(const QString &path,
                                                                                      const QString &type, Error *error)
{
    auto document = std::make_shared<VTStylesDocument>();
    document->setRequiresTheme(false);
    if (!document->readFromURL(path, type, error))
        return nullptr;
    document->setFileURL(path);
    document->setFileType(type);
    return document;
}

namespace {

/// The file whose changes count: the flat file itself, or a package's "data.plist".
QString contentFile(const QString &documentPath)
{
    const QString path = QDir::cleanPath(documentPath);
    return QFileInfo(path).isDir() ? QDir(path).filePath(QStringLiteral("data.plist")) : path;
}

} // namespace

void VTStylesDocument::registerAsFilePresenter()
{
    m_watcher = std::make_unique<QFileSystemWatcher>();
    // Writers replace the file (write beside, then rename), which ends the watch on it: it is
    // watched again after every change. While it is missing, the folder that should hold it
    // is watched, and its return counts as a change.
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(), [this](const QString &) {
        presentedItemDidChange();
        watchCurrentFile();
    });
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(), [this](const QString &) {
        if (!m_watcher || !QFileInfo::exists(contentFile(fileURL())))
            return;
        watchCurrentFile();
        presentedItemDidChange();
    });
    watchCurrentFile();
}

void VTStylesDocument::unregisterAsFilePresenter()
{
    m_watcher.reset();
}

void VTStylesDocument::watchCurrentFile()
{
    if (!m_watcher)
        return;
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (fileURL().isEmpty())
        return;
    const QString file = contentFile(fileURL());
    if (QFileInfo::exists(file))
        m_watcher->addPath(file);
    else if (QFileInfo::exists(QFileInfo(file).absolutePath()))
        m_watcher->addPath(QFileInfo(file).absolutePath());
}

void VTStylesDocument::presentedItemDidChange()
{
    // Sent as the model's document: that is how the styles manager knows it.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(ModelNotifications::StylesDidChange),
                                             static_cast<const GraphDocument *>(this));
}
