#include "VTIStencilPresenter.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Document/TavloPlistReader.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QLoggingCategory>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcStencilPresenter, "vantatavlo.stencils.presenter", QtWarningMsg)

namespace {

VTIStencilPresenter::ScriptActionsPolicy &policy()
{
    static VTIStencilPresenter::ScriptActionsPolicy shared;
    return shared;
}

std::optional<QDateTime> fileModificationDate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.lastModified().toUTC();
}

quint64 inodeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return quint64(status.st_ino);
}

void logReadError(const Error &error, const QString &path)
{
    qCWarning(lcStencilPresenter).noquote() << QStringLiteral("Error reading stencil from %1").arg(path)
                                            << error.toString();
}

} // namespace

void VTIStencilPresenter::setScriptActionsPolicy(ScriptActionsPolicy newPolicy)
{
    policy() = std::move(newPolicy);
}

VTIStencilPresenter::VTIStencilPresenter(const QString &path, Callback didUpdate, Callback didMove, QObject *parent)
    : QObject(parent), m_path(path), m_didUpdate(std::move(didUpdate)), m_didMove(std::move(didMove))
{
    readDocument(false);
    m_registered = true;
    watch();
}

VTIStencilPresenter::Reading VTIStencilPresenter::read(const QString &path)
{
    Reading reading;
    reading.path = path;
    reading.modificationDate = fileModificationDate(path);
    Error error;
    std::optional<PlistDictionary> plist = readTavloPlistFromPath(QString(), path, &reading.package, &reading.compression, &error);
    if (plist)
        reading.plist = std::make_shared<const PlistDictionary>(std::move(*plist));
    else
        reading.problem = error.localizedDescription();
    return reading;
}

VTIStencilPresenter::VTIStencilPresenter(const Reading &reading, Callback didUpdate, Callback didMove, QObject *parent)
    : QObject(parent), m_path(reading.path), m_didUpdate(std::move(didUpdate)), m_didMove(std::move(didMove))
{
    readDocument(false, &reading);
    m_registered = true;
    watch();
}

VTIStencilPresenter::~VTIStencilPresenter()
{
    invalidate();
}

void VTIStencilPresenter::invalidate()
{
    if (m_registered) {
        m_registered = false;
        delete m_watcher;
        m_watcher = nullptr;
    }
    m_didUpdate = nullptr;
    m_didMove = nullptr;
    m_willChange = nullptr;
    m_document.reset();
}

QString VTIStencilPresenter::fileURL() const
{
    if (m_document && !m_document->fileURL().isEmpty())
        return m_document->fileURL();
    return m_path;
}

QString VTIStencilPresenter::fileType() const
{
    return VFUTIForFileExtensionPreferringNative(QFileInfo(m_path).suffix());
}

// Reading ----------------------------------------------------------------------------------------------------

void VTIStencilPresenter::readDocument(bool notify, const Reading *reading)
{
    const std::optional<QDateTime> date = reading ? reading->modificationDate : fileModificationDate(m_path);
    const bool accepted = policy().accepted && policy().accepted(m_path);
    if (m_modificationDate && date == m_modificationDate && accepted == m_actionsAllowed)
        return;

    Error error;
    std::unique_ptr<GraphDocument> document;
    if (!reading) {
        document = GraphDocument::themelessDocumentWithContentsOfURL(m_path, fileType(), &error);
    } else if (!reading->plist) {
        error = Error(QStringLiteral("com.vantaworks.vantatavlo.stencil"), 1, reading->problem, m_path);
    } else {
        document = GraphDocument::themelessDocument();
        if (!document->readFromPropertyListOfURL(*reading->plist, m_path, fileType(), reading->package,
                                                 reading->compression, &error))
            document.reset();
    }
    if (!document) {
        logReadError(error, m_path);
        m_readProblem = error.localizedDescription();
        return;
    }
    m_readProblem.clear();
    std::optional<VTStencilWarning> warning;
    if (!accepted && policy().containsScriptActions && policy().containsScriptActions(*document))
        warning = VTStencilWarning {m_path, document.get()};
    m_modificationDate = date;
    m_actionsAllowed = accepted;
    m_conflictingChange = false;

    if (m_document && m_willChange)
        m_willChange(*this);
    m_document = std::move(document);
    m_warning = warning;
    if (notify && m_didUpdate)
        m_didUpdate(*this);
}

void VTIStencilPresenter::presentedItemDidChange()
{
    if (!m_registered)
        return;
    if (!m_document)
        readDocument(true);
    else
        documentDidChange();
}

void VTIStencilPresenter::scriptAcceptanceDidChange()
{
    if (!m_document)
        return;
    m_actionsAllowed = policy().accepted && policy().accepted(m_path);
    m_warning.reset();
    if (!m_actionsAllowed && policy().containsScriptActions && policy().containsScriptActions(*m_document))
        m_warning = VTStencilWarning {m_path, m_document.get()};
    if (m_willChange)
        m_willChange(*this);
    if (m_didUpdate)
        m_didUpdate(*this);
}

void VTIStencilPresenter::documentDidChange()
{
    const std::optional<QDateTime> date = fileModificationDate(m_path);
    if (!date || date == m_modificationDate)
        return;
    if (m_document->isDocumentEdited()) {
        // Unsaved edits are never thrown away for another program's version of the file.
        qCWarning(lcStencilPresenter).noquote()
            << QStringLiteral("Stencil %1 changed on disk while it has unsaved changes; keeping the edits").arg(m_path);
        m_conflictingChange = true;
        m_modificationDate = date;
        return;
    }
    if (m_willChange)
        m_willChange(*this);
    Error error;
    if (!m_document->revertToContentsOfURL(m_path, fileType(), &error)) {
        logReadError(error, m_path);
        // The document is as it was; views that let it go show it again.
        if (m_willChange && m_didUpdate)
            m_didUpdate(*this);
        return;
    }
    // The reverted content is that of this date: a later notice without a newer date is no change.
    m_modificationDate = date;
    if (m_didUpdate)
        m_didUpdate(*this);
}

// Moves and deletion ---------------------------------------------------------------------------------------

void VTIStencilPresenter::presentedItemDidMoveToURL(const QString &path)
{
    if (!m_registered)
        return;
    m_path = path;
    didMoveToURL(path);
    watch();
}

void VTIStencilPresenter::accommodatePresentedItemDeletion()
{
    if (!m_registered)
        return;
    didMoveToURL({});
}

void VTIStencilPresenter::didMoveToURL(const QString &path)
{
    if (path.isEmpty()) {
        if (m_document && m_willChange)
            m_willChange(*this);
        m_document.reset();
    } else if (m_document)
        m_document->setFileURL(path);
    if (m_didMove)
        m_didMove(*this);
}

// Saving -------------------------------------------------------------------------------------------------------

bool VTIStencilPresenter::forceSave(Error *error)
{
    if (!m_document) {
        if (error)
            *error = Error(QStringLiteral("com.vantaworks.vantatavlo.stencil"), 1,
                           tr("The stencil \"%1\" could not be read, so there is nothing to save.").arg(m_path));
        return false;
    }
    Error saveError;
    if (!m_document->writeSafelyToURL(m_path, fileType(), SaveOperation::Save, &saveError)) {
        qCWarning(lcStencilPresenter).noquote() << QStringLiteral("Error saving stencil to %1").arg(m_path)
                                                << saveError.toString();
        if (error)
            *error = saveError;
        return false;
    }
    m_modificationDate = fileModificationDate(m_path);
    m_conflictingChange = false;
    m_inode = inodeOf(m_path);
    watch();
    return true;
}

// The watcher -------------------------------------------------------------------------------------------------

void VTIStencilPresenter::watch()
{
    if (!m_registered)
        return;
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &VTIStencilPresenter::fileChanged);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &changed) {
            // A stencil package is a folder: a change inside it is a change of the stencil.
            if (changed == m_path)
                fileChanged();
            else
                folderChanged();
        });
    }
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    const QFileInfo info(m_path);
    m_inode = inodeOf(m_path);
    m_watcher->addPath(info.absolutePath());
    if (info.exists())
        m_watcher->addPath(m_path);
}

void VTIStencilPresenter::fileChanged()
{
    // A file replaced by a rename drops out of the watcher; the folder's notice handles it.
    if (QFileInfo::exists(m_path) && inodeOf(m_path) == m_inode)
        presentedItemDidChange();
}

void VTIStencilPresenter::folderChanged()
{
    if (!m_registered)
        return;
    if (QFileInfo::exists(m_path)) {
        const quint64 inode = inodeOf(m_path);
        if (inode != m_inode) {
            // Replaced (a save by another program writes a new file and renames it over the old).
            watch();
            presentedItemDidChange();
        }
        return;
    }
    // Gone: renamed inside the folder when a file there is the same file, else deleted. A file
    // already known to be gone is reported once.
    if (m_inode == 0)
        return;
    const QDir folder = QFileInfo(m_path).absoluteDir();
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (inodeOf(entry.absoluteFilePath()) == m_inode) {
            presentedItemDidMoveToURL(entry.absoluteFilePath());
            return;
        }
    }
    m_inode = 0;
    accommodatePresentedItemDeletion();
}
