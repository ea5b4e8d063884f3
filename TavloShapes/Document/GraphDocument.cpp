/*
 * Loads a native document from a file, a package or data into a portfolio, keeps its metadata,
 * undo state and format, and writes it back. The reading calls end in readPlist, which fills a
 * fresh portfolio and puts the old one back if loading fails. Saving has two stages: prepareSave
 * turns the live document into a tree plus image files and previews, and writePrepared puts that
 * on disk through an atomic replacement. Copies run the same stages, but the second one is packed
 * into a function that can be called later without the document. Between the stages the document
 * carries renewed metadata, which the caller must restore unless the save becomes the document's
 * own.
 */
#include "GraphDocument.h"

#include "DocumentTreeReading.h"

#include "TavloErrors.h"
#include "TavloPlistReader.h"

#include <TavloShapes/FileFormat/ImageListCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/FileFormat/PortfolioCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/TextStyles/TextTag.h>

#include <Vanta/Error.h>
#include <Vanta/PlistPieces.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFGzipStream.h>
#include <Vanta/VFReleaseInBackground.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

// Shared by every document in the process, and atomic because a copy may be written on another
// thread than the one that sets the fault.
std::atomic<GraphDocumentTesting::Fault> injectedFault {GraphDocumentTesting::Fault::None};

QString tr(const char *text)
{
    return QCoreApplication::translate("GraphDocument", text);
}

QDateTime nowToTheSecond()
{
    // Files keep dates to the second; so does the document, so that a read-back compares equal.
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
}

// Keeps the portfolio's notices off while a block runs, also when it leaves early.
struct NoticesOff
{
    // The reference is bound once, so the guard keeps acting on the same portfolio even if the
    // document's pointer is swapped meanwhile. That portfolio has to outlive the guard.
    explicit NoticesOff(VTPortfolio &p)
        : portfolio(p)
    {
        portfolio.disallowNotifications();
    }
    ~NoticesOff() { portfolio.allowNotifications(); }
    VTPortfolio &portfolio;
};

// Writes a new file at `path` through `write`, which answers whether every byte went out.
bool writeNewFile(const QString &path, Error *error, const std::function<bool(QFile &file)> &write)
{
    QFile file(path);
    // NewOnly makes the open fail when something already exists at the path, so a file is never
    // overwritten here. A file left incomplete by a later failure is not removed by this function
    // either.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                     tr("The file \"%1\" could not be created.").arg(QFileInfo(path).fileName()),
                                     file.errorString()));
    const bool written = write(file);
    // Checked after the write, so a test finds a partly written file on disk, as after a real
    // failure.
    if (injectedFault == GraphDocumentTesting::Fault::FailHalfwayThroughData)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                     tr("The document could not be written."), QStringLiteral("injected failure")));
    // The flush brings out errors that buffered writes have not met yet, such as a full disk,
    // while they can still be reported. Leaving it to the destructor would lose them.
    if (!written || !file.flush())
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                     tr("The file \"%1\" could not be written.").arg(QFileInfo(path).fileName()),
                                     file.errorString()));
    return true;
}

// Writes `length` bytes, only half of them when a test asks the write to fail halfway.
bool writeBytes(QFile &file, const char *bytes, qsizetype length)
{
    // For 1000 bytes only 500 go out, and since the result is compared with the shortened length
    // this still answers true. It is writeNewFile that turns the fault into an error.
    if (injectedFault == GraphDocumentTesting::Fault::FailHalfwayThroughData)
        length /= 2;
    return file.write(bytes, length) == length;
}

bool writeFile(const QString &path, const QByteArray &data, Error *error)
{
    return writeNewFile(path, error, [&](QFile &file) { return writeBytes(file, data.constData(), data.size()); });
}

// The cause is kept twice: its description as the reason shown to the user, and the whole error as
// the underlying one for callers that look deeper.
Error compressionError(const Error &problem)
{
    Error wrapped(TavloErrors::Domain, TavloErrors::WriteFailed, tr("The document could not be compressed."),
                  problem.localizedDescription());
    wrapped.setUnderlyingError(problem);
    return wrapped;
}

// The flat file or "data.plist": `data`, or when nothing was encoded (a document saved to a
// path), the text of `plist`, gzip-compressed when asked, written into the file as it is made
// so that a large document's text is never held whole. The lists the tree holds only in
// place (`later`) are written where they belong; one that cannot be fails the write.
bool writeDataFile(const QString &path, const QByteArray &data, const PlistDictionary &plist,
                   const PlistIO::DeferredXMLArrays &later, bool compressed, Error *error)
{
    // Bytes that are already encoded win: the tree, the later lists and the compression flag are
    // then ignored, as the data was compressed when it was made.
    if (!data.isEmpty())
        return writeFile(path, data, error);
    // Filled only by the compressor, which is how a compression failure is told from a failed file
    // write at the end.
    Error problem;
    const bool written = writeNewFile(path, error, [&](QFile &file) {
        bool written = true;
        VFWritebackStarter writeback(file);
        // Once one write fails, `written` stays false and later pieces are skipped, though the
        // encoder still runs through the rest of the tree.
        const auto out = [&](const char *bytes, qsizetype length) {
            written = written && writeBytes(file, bytes, length) && injectedFault == GraphDocumentTesting::Fault::None;
            writeback.wrote();
        };
        // The order of the operands matters: `written` is updated by `out` while writeXML runs, so
        // testing it first would look at the value from before the first byte.
        if (!compressed)
            return PlistIO::writeXML(Plist(plist), out, later) && written;
        // The compressed text goes out in pieces of about a megabyte.
        constexpr qsizetype pieceSize = qsizetype(1) << 20;
        VFStreamGzipCompressor compressor;
        QByteArray piece;
        bool encoded = true;
        const bool complete = PlistIO::writeXML(
            Plist(plist),
            [&](const char *bytes, qsizetype length) {
                encoded = encoded && compressor.write(bytes, length, &piece, &problem);
                // The compressor appends to `piece`, which is passed on once it holds at least
                // 1,048,576 bytes and then emptied. Whatever is smaller than that at the end goes
                // out after finish().
                if (piece.size() >= pieceSize) {
                    out(piece.constData(), piece.size());
                    piece.resize(0);
                }
            },
            later);
        // The stream is finished only if the whole tree was encoded and compressed. A later list
        // that could not be written makes `complete` false, and the file then counts as failed.
        encoded = encoded && complete && compressor.finish(&piece, &problem);
        if (encoded)
            out(piece.constData(), piece.size());
        return encoded && written;
    });
    // writeNewFile has by now reported a general write failure, because the function it was given
    // answered false. The compressor's own error is more precise and replaces it.
    if (!written && !problem.isNull())
        return setError(error, compressionError(problem));
    return written;
}

// Image files of packages are named by us ("image<N>.<ext>"); a name read from a file is
// used only when it is a plain name inside the package.
bool isPlainFileName(const QString &name)
{
    // "image1.png" passes, while "../image1.png" is refused for its slash. "." and ".." name
    // folders, and an embedded null could cut the name short in a system call. Only the text is
    // judged here, so links are checked where the file is read.
    return !name.isEmpty() && name.size() <= 255 && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

namespace GraphDocumentTesting {
// The fault stays in force for all later writes until None is set again.
void setFault(Fault fault)
{
    injectedFault = fault;
}
} // namespace GraphDocumentTesting

// m_lending is a shared cell holding the plain pointer to the undo manager. Other documents keep
// only weak references to it, so its end tells them that the lender is gone. It is filled from
// m_undoManager, which therefore has to be declared, and so initialized, before it.
GraphDocument::GraphDocument()
    : m_undoManager(std::make_unique<UndoManager>())
    , m_lending(std::make_shared<UndoManager *>(m_undoManager.get()))
    , m_portfolio(std::make_unique<VTPortfolio>())
{
    m_portfolio->setDocument(this);
    m_portfolio->setUndoManager(m_undoManager.get());
}

GraphDocument::~GraphDocument()
{
    // Canvases may outlive the portfolio through shared pointers; detach them first.
    m_portfolio->setUndoManager(nullptr);
    m_portfolio->setDocument(nullptr);
}

void GraphDocument::pushUndoManager(const GraphDocument &lender)
{
    // Only a weak reference is kept: borrowing an undo manager does not extend the lender's life,
    // and the lender may go away before the matching pop.
    m_lentUndoManagers.push_back(lender.m_lending);
}

void GraphDocument::popUndoManager()
{
    // A pop without a matching push does nothing.
    if (!m_lentUndoManagers.empty())
        m_lentUndoManagers.pop_back();
}

UndoManager *GraphDocument::currentUndoManager() const
{
    // Runs from the newest loan to the oldest and passes over lenders that are gone. With A
    // pushed, then B, and B destroyed since, A's manager is the answer; with no live lender it is
    // the document's own.
    for (auto lent = m_lentUndoManagers.rbegin(); lent != m_lentUndoManagers.rend(); ++lent)
        if (const std::shared_ptr<UndoManager *> manager = lent->lock())
            return *manager;
    return m_undoManager.get();
}

std::unique_ptr<GraphDocument> GraphDocument::documentWithContentsOfURL(const QString &path, const QString &type,
                                                                        Error *error)
{
    auto document = std::make_unique<GraphDocument>();
    if (!document->readFromURL(path, type, error))
        return nullptr;
    return document;
}

std::unique_ptr<GraphDocument> GraphDocument::themelessDocument()
{
    auto document = std::make_unique<GraphDocument>();
    // Set before any content is read, so themelessDocumentWithContentsOfURL loads with both flags
    // already in place.
    document->m_themeless = true;
    document->m_requiresTheme = false;
    return document;
}

std::unique_ptr<GraphDocument> GraphDocument::themelessDocumentWithContentsOfURL(const QString &path,
                                                                                 const QString &type, Error *error)
{
    std::unique_ptr<GraphDocument> document = themelessDocument();
    if (!document->readFromURL(path, type, error))
        return nullptr;
    return document;
}

void GraphDocument::setFileURL(const QString &path)
{
    // Setting the same path again sends no notice to the text tags that show the file's name.
    // Reading and saving assign m_fileURL directly and do not pass through here.
    if (path == m_fileURL)
        return;
    m_fileURL = path;
    TextTag::notifyOfChangeToTagTypes(TextTagType::DocumentFileIdentity, m_portfolio.get());
}

// Reading --------------------------------------------------------------------------------------

bool GraphDocument::readFromURL(const QString &path, const QString &type, Error *error)
{
    // A result of reading ahead can be taken once only. Without one, for instance because the file
    // changed in the meantime, the tree is read here and now.
    std::optional<DocumentTreeRead> ahead = DocumentReadAhead::take(path);
    DocumentTreeRead read = ahead ? std::move(*ahead) : readDocumentTree(path);
    if (!read.tree)
        return setError(error, std::move(read.error));
    // The tree is held until every graphic is built from it: graphics built on several threads
    // that let its entries go meanwhile would wait on each other's frees, the heap taking one
    // lock for each.
    const bool built = readFromPropertyListOfURL(*read.tree, path, type, read.package, read.compression, error);
    // Done whether or not the build succeeded, and only after it, since the tree is moved away
    // here. The kept future lets waitForReadTreeRelease hold back work that would need memory on
    // top of this tree.
    m_readTreeRelease = VFReleaseInBackground(std::move(*read.tree), VFFreedMemory::ReturnToSystem);
    return built;
}

bool GraphDocument::readFromPropertyListOfURL(const PlistDictionary &plist, const QString &path, const QString &type,
                                              bool package, VFCompression compression, Error *error)
{
    // The folder is passed only for packages; a flat file has no neighbouring image files to look
    // up.
    if (!readPlist(plist, package, int(compression), package ? path : QString(), error))
        return false;
    // Path and type are taken over only after a successful load, so a failed read leaves the
    // document pointing at its former file.
    m_fileURL = path;
    if (!type.isEmpty())
        m_fileType = type;
    else
        m_fileType = package ? DocumentTypes::TavloPackage : DocumentTypes::Tavlo;
    return true;
}

bool GraphDocument::readFromData(const QByteArray &data, const QString &type, Error *error)
{
    // Filled in while the data is unpacked and handed on, so data that came compressed is saved
    // compressed again.
    VFCompression compression = VFCompression::None;
    std::optional<PlistDictionary> plist = TavloPlistReader::dictionaryFromData(data, error, &compression);
    if (!plist || !readPlist(*plist, false, int(compression), {}, error))
        return false;
    // Data has no path, so m_fileURL stays as it was, and an empty type keeps the former one.
    if (!type.isEmpty())
        m_fileType = type;
    return true;
}

bool GraphDocument::readFromPropertyList(const PlistDictionary &plist, VFCompression compression, Error *error)
{
    // Takes over content and compression only; neither path nor type is touched.
    return readPlist(plist, false, int(compression), {}, error);
}

bool GraphDocument::revertToContentsOfURL(const QString &path, const QString &type, Error *error)
{
    // Raised just for the duration of the read, so code running during the load can tell a revert
    // from an ordinary open.
    m_reverting = true;
    const bool read = readFromURL(path, type, error);
    m_reverting = false;
    return read;
}

bool GraphDocument::readPlist(const PlistDictionary &plist, bool fromPackage, int compression,
                              const QString &packagePath, Error *error)
{
    // Build the new content beside the old one and swap it in only when it loaded.
    auto portfolio = std::make_unique<VTPortfolio>();
    portfolio->setDocument(this);
    portfolio->setUndoManager(m_undoManager.get());
    portfolio->setNotificationCenter(m_portfolio->notificationCenter());
    // From here m_portfolio is the new, empty portfolio, as the loading code fills that member,
    // and the local variable holds the old one. The new one already shares the undo manager and
    // notification center, so observers stay connected.
    std::swap(m_portfolio, portfolio);

    PropertyListImportContext context(plist, defaultDocumentVersion);
    if (fromPackage) {
        const QDir folder(packagePath);
        // The folder is captured by value, and a name that is not plain, a symbolic link or an
        // unreadable file all give empty bytes instead of an error. Refusing links keeps a package
        // from pulling in files from elsewhere.
        m_packageFiles = [folder](const QString &name) {
            if (!isPlainFileName(name) || QFileInfo(folder.filePath(name)).isSymLink())
                return QByteArray();
            return TavloPlistReader::readFile(folder.filePath(name), TavloPlistReader::maximumFileSize, nullptr)
                .value_or(QByteArray());
        };
    }
    bool loaded = false;
    {
        // These helpers live in a block of their own so that they end before the portfolios may be
        // swapped back. The guard refers to the new portfolio, which is destroyed on the failure
        // path.
        StyleCodingMemo styles;
        const StyleCodingMemo::Scope sharing(&styles);
        NoticesOff off(*m_portfolio);
        // Filling the portfolio is not an edit, so nothing it does may be registered as an undo
        // step.
        VFWithoutUndo(m_undoManager.get(), [&] { loaded = loadPropertyListRepresentation(plist, context, error); });
    }
    // Cleared on success and failure alike: package files can be looked up only during the load.
    m_packageFiles = nullptr;
    if (!loaded) {
        // The old portfolio becomes current again, and the half-filled one is destroyed with the
        // local variable on return.
        std::swap(m_portfolio, portfolio);
        return false;
    }
    // The old portfolio is cut off from the document and the undo manager before it is released,
    // for the reason given in the destructor: its canvases may still be held elsewhere.
    portfolio->setUndoManager(nullptr);
    portfolio->setDocument(nullptr);
    portfolio.reset();

    // A version newer than the current one is no failure: the load stands and a warning is added.
    // It has to be added before the warnings are collected at the end of this method.
    m_loadedVersion = context.propertyListVersion();
    if (m_loadedVersion > currentDocumentVersion)
        context.addWarning(tr("The document was written by a newer version of the application; "
                              "what this version does not know was left out."));
    m_saveCompressed = compression != int(VFCompression::None);
    // An absent or unknown entry means Automatic. This mirrors documentPropertyListRepresentation,
    // which writes no entry for automatic documents.
    const QString fileType = plist.stringValue(PlistKeys::FileType);
    if (fileType == PlistKeys::FileTypePackage)
        m_preferredFileType = PreferredFileType::Package;
    else if (fileType == PlistKeys::FileTypeFlat)
        m_preferredFileType = PreferredFileType::Flat;
    else
        m_preferredFileType = PreferredFileType::Automatic;

    // The recorded actions belong to the replaced content and must not be run on the new one. The
    // clean mark and the zero count are both needed for isDocumentEdited to answer false.
    m_undoManager->removeAllActions();
    m_undoManager->markClean();
    m_changeCount = 0;
    // Warnings add up over several reads of the same document, while each read with warnings also
    // queues one dialog of its own for popNextDialog.
    if (!context.warnings().isEmpty()) {
        m_loadWarnings.append(context.warnings());
        m_pendingDialogs.push_back({tr("There was a problem while loading the document."), context.warnings()});
    }
    return true;
}

bool GraphDocument::loadPropertyListRepresentation(const PlistDictionary &plist, PropertyListImportContext &context,
                                                   Error *error)
{
    m_creator = plist.stringValue(PlistKeys::Creator);
    m_creationDate = plist.value(PlistKeys::CreationDate).toDate();
    m_modifier = plist.stringValue(PlistKeys::Modifier);
    m_modificationDate = plist.value(PlistKeys::ModificationDate).toDate();
    m_windowInfo = plist.dictionaryValue(PlistKeys::WindowInfo);
    if (const Plist &settings = plist.value(PlistKeys::ExportSettings); settings.isDictionary())
        m_exportSettings = VTExportSettings::fromPropertyList(settings.toDictionary());
    // Only the exact text "NO" turns previews off; anything else leaves them on, which is why the
    // writer adds the entry just for the off state.
    m_saveQuickLookFiles = plist.stringValue(PlistKeys::SaveQuickLookFiles) != QLatin1String("NO");
    // The number is limited while it is still 64 bits wide, so that a huge value cannot wrap when
    // converted to int. Whether such a canvas exists can be told only after the portfolio is
    // loaded.
    m_currentModelIndex = int(std::clamp<qint64>(plist.integerValue(PlistKeys::CurrentSheet), 0,
                                                 PortfolioCoding::maximumCanvases));
    const bool readOnly = plist.boolValue(PlistKeys::ReadOnly);
    m_stencilViewMode = VTStencilViewMode(plist.integerValue(PlistKeys::StencilViewMode));
    const PrintInfo printInfo = PrintInfo::fromPropertyList(plist.dictionaryValue(PlistKeys::PrintInfo));
    // Page setup and the read-only state are parsed before this call but applied after it, so a
    // failed load changes neither.
    if (!PortfolioCoding::loadPropertyListRepresentation(*m_portfolio, plist, context, error, m_packageFiles))
        return false;
    m_printInfo = printInfo;
    m_portfolio->setReadOnly(readOnly);
    // A file naming sheet 5 with three canvases opens on the first one, index 0. A portfolio
    // without canvases gets 0 too, so users of the index still have to check it.
    if (m_currentModelIndex >= int(m_portfolio->models().size()))
        m_currentModelIndex = 0;
    return true;
}

void GraphDocument::setExportSettings(const VTExportSettings &settings)
{
    // Equal settings do not mark the document as edited. A real change is counted by hand, since
    // it is not registered for undo and the undo manager would stay clean.
    if (settings == m_exportSettings)
        return;
    m_exportSettings = settings;
    updateChangeCount(true);
}

bool GraphDocument::setPrintInfo(const PrintInfo &info)
{
    // False means refused, because the page setup is invalid or the document read-only. Setting
    // the same page setup succeeds without an undo step, even in a read-only document.
    if (!info.isValid())
        return false;
    if (info == m_printInfo)
        return true;
    // A read-only document keeps its page setup; the refusal is announced (ReadOnlyRule).
    if (ReadOnlyRule::refuses(m_portfolio.get()))
        return false;
    const PrintInfo previous = m_printInfo;
    m_printInfo = info;
    if (m_undoManager->isUndoRegistrationEnabled()) {
        // Undoing calls this method again with the former value, and that call registers the step
        // back, which gives redo. The action name is therefore set only on the first, direct
        // change.
        m_undoManager->registerUndo(this, [this, previous] { setPrintInfo(previous); });
        if (!m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            m_undoManager->setActionName(tr("Page Setup"));
    } else {
        // With registration off the undo manager does not learn of the change, so it is counted
        // here; otherwise the document would still pass for saved.
        updateChangeCount(true);
    }
    return true;
}

PlistDictionary GraphDocument::pasteboardDictionary(const VTModel *model) const
{
    PlistDictionary settings;
    if (!m_fileURL.isEmpty())
        settings.insert(QStringLiteral("FileName"), m_fileURL);
    settings.insert(PlistKeys::DocumentUUID, m_portfolio->UUID().toString(QUuid::WithoutBraces).toUpper());
    const std::vector<VTModelPtr> &models = m_portfolio->models();
    settings.insert(QStringLiteral("ModelCount"), qint64(models.size()));
    // Without a given model the current canvas is described. The index is checked for both ends
    // before the cast to an unsigned type, and out of range leaves the model entries out.
    if (!model && m_currentModelIndex >= 0 && m_currentModelIndex < int(models.size()))
        model = models[size_t(m_currentModelIndex)].get();
    if (model) {
        // A model that is not in this portfolio gets no index, but its title is still included.
        if (const int index = m_portfolio->indexOfModel(model); index >= 0)
            settings.insert(QStringLiteral("ModelIndex"), index);
        settings.insert(PlistKeys::SheetTitle, model->sheetTitle());
    }
    // Default page setup and export settings are left out, so a missing entry stands for the
    // default.
    if (!(m_printInfo == PrintInfo()))
        settings.insert(PlistKeys::PrintInfo, m_printInfo.propertyListRepresentation());
    if (!(m_exportSettings == VTExportSettings()))
        settings.insert(PlistKeys::ExportSettings, m_exportSettings.propertyListRepresentation());
    return settings;
}

// Writing --------------------------------------------------------------------------------------

void GraphDocument::waitForReadTreeRelease()
{
    // The exchange leaves an empty future behind, so a second call returns at once instead of
    // waiting on a future already used up.
    if (m_readTreeRelease.valid())
        std::exchange(m_readTreeRelease, {}).wait();
}

PlistDictionary GraphDocument::documentPropertyListRepresentation(PropertyListExportContext &context)
{
    // A tree written right after the document was read would be made while the read tree is
    // still being freed, and memory would hold both. A tree without its long lists is made
    // meanwhile: the lists wait for it when they are written (writeSafelyToURL).
    if (!context.writesLongListsAsWritten())
        waitForReadTreeRelease();
    PlistDictionary plist;
    // The current version is written whatever version the file was loaded with, because the rest
    // of the tree is made in the current form.
    plist.insert(PlistKeys::DocumentVersion, currentDocumentVersion);
    if (!m_creator.isEmpty())
        plist.insert(PlistKeys::Creator, m_creator);
    if (m_creationDate.isValid())
        plist.insert(PlistKeys::CreationDate, m_creationDate);
    if (!m_modifier.isEmpty())
        plist.insert(PlistKeys::Modifier, m_modifier);
    if (m_modificationDate.isValid())
        plist.insert(PlistKeys::ModificationDate, m_modificationDate);
    // Values that match the default are left out here and below, and the reading side supplies
    // them. A new entry therefore needs its counterpart in loadPropertyListRepresentation or
    // readPlist.
    if (m_preferredFileType == PreferredFileType::Flat)
        plist.insert(PlistKeys::FileType, PlistKeys::FileTypeFlat);
    else if (m_preferredFileType == PreferredFileType::Package)
        plist.insert(PlistKeys::FileType, PlistKeys::FileTypePackage);
    if (!m_saveQuickLookFiles)
        plist.insert(PlistKeys::SaveQuickLookFiles, QStringLiteral("NO"));
    if (readOnly())
        plist.insert(PlistKeys::ReadOnly, true);
    if (m_stencilViewMode != VTStencilViewMode::grid)
        plist.insert(PlistKeys::StencilViewMode, qint64(m_stencilViewMode));
    // The first canvas is the default when reading, so index 0 needs no entry.
    if (m_currentModelIndex > 0)
        plist.insert(PlistKeys::CurrentSheet, m_currentModelIndex);
    if (!m_windowInfo.isEmpty())
        plist.insert(PlistKeys::WindowInfo, m_windowInfo);
    if (!(m_exportSettings == VTExportSettings()))
        plist.insert(PlistKeys::ExportSettings, m_exportSettings.propertyListRepresentation());
    if (!(m_printInfo == PrintInfo()))
        plist.insert(PlistKeys::PrintInfo, m_printInfo.propertyListRepresentation());
    PortfolioCoding::addPropertyListRepresentation(*m_portfolio, plist, context);
    return plist;
}

std::optional<QByteArray> GraphDocument::encodedData(const PlistDictionary &plist, bool compressed, Error *error)
{
    // The text goes out a piece at a time, straight into the compressor when there is one, so
    // a large document is never held as text as well as in its compressed form.
    QByteArray data;
    // No later lists are passed to writeXML in either branch, so the tree given here must hold all
    // of its lists itself.
    if (!compressed) {
        PlistIO::writeXML(Plist(plist), [&](const char *bytes, qsizetype length) { data.append(bytes, length); });
        return data;
    }
    VFStreamGzipCompressor compressor;
    Error problem;
    bool written = true;
    PlistIO::writeXML(Plist(plist), [&](const char *bytes, qsizetype length) {
        // After the first failure the compressor is not called again, and `problem` keeps the
        // error that caused it.
        written = written && compressor.write(bytes, length, &data, &problem);
    });
    if (written && compressor.finish(&data, &problem))
        return data;
    setError(error, compressionError(problem));
    return std::nullopt;
}

std::optional<GraphDocument::SaveContent> GraphDocument::contentForSave(bool package, Error *error, Previews previews,
                                                                        Lists lists)
{
    // The tree alone: the callers encode it, or have it written straight into the file.
    PropertyListExportContext context(m_portfolio.get());
    // Decides where image data goes: into the tree of a flat file, or beside it as files of a
    // package. A tree made for one form cannot serve the other.
    context.setEmbedsImageData(!package);
    context.setCopiesLinkedImages(m_copyingLinkedImages);
    context.setWritesLongListsAsWritten(lists == Lists::WrittenAsMade);
    // A copy finished on another thread (its previews made there) is taken on the calling
    // thread: helpers write the runs of its graphics lists, however short, to keep that short.
    if (previews == Previews::LaterWherePossible)
        context.setListThreads(PropertyListExportContext::ListThreads::ForEachRun);
    SaveContent content;
    {
        StyleCodingMemo styles;
        const StyleCodingMemo::Scope sharing(&styles);
        content.plist = documentPropertyListRepresentation(context);
    }
    // Moved out because the context ends with this method, while the lists are needed when the
    // file is written.
    content.listsWrittenLater = std::move(context.listsWrittenLater());
    content.files = context.packageFiles();
    content.holdsImages = !context.imageReferences().empty();
    if (!m_saveQuickLookFiles)
        return content;
    // A tree without the package's image files holds all the previews show.
    if (previews == Previews::LaterWherePossible && content.files.empty())
        content.previewsLater = quickLookMaker();
    // Also covers the case where no maker was handed out.
    if (!content.previewsLater)
        addPreviews(content, package, quickLookData());
    return content;
}

void GraphDocument::addPreviews(SaveContent &content, bool package, const DocumentQuickLookData &previews)
{
    // In a package the previews become files of their own, and the tree stays as it is. In a flat
    // file they become entries of the tree, so it has to be rebuilt before it is encoded.
    if (package) {
        if (!previews.thumbnailPNG.isEmpty())
            content.quickLookFiles.emplace_back(QStringLiteral("Thumbnail.png"), previews.thumbnailPNG);
        if (!previews.previewPDF.isEmpty())
            content.quickLookFiles.emplace_back(QStringLiteral("Preview.pdf"), previews.previewPDF);
    } else if (!previews.isEmpty()) {
        // The pictures lead the file, so thumbnailers find them without reading the rest.
        PlistDictionary ordered;
        // Room for the existing entries and up to two pictures: a tree of 10 entries reserves 12.
        ordered.reserve(content.plist.size() + 2);
        if (!previews.thumbnailPNG.isEmpty())
            ordered.append(PlistKeys::QuickLookThumbnail, previews.thumbnailPNG);
        if (!previews.previewPDF.isEmpty())
            ordered.append(PlistKeys::QuickLookPreview, previews.previewPDF);
        // An entry whose key was placed in front already is skipped, so a new picture replaces an
        // older one instead of appearing twice. Keys and values are moved, which leaves the old
        // tree unusable until it is replaced below.
        for (auto &[key, value] : content.plist)
            if (!ordered.contains(key))
                ordered.append(std::move(key), std::move(value));
        content.plist = std::move(ordered);
    }
}

std::optional<QByteArray> GraphDocument::dataOfType(const QString &type, Error *error)
{
    // An empty type is accepted and not checked further.
    if (!type.isEmpty() && !DocumentTypes::isNativeType(type)) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                              tr("Error saving to %1 with unexpected type %2").arg(QStringLiteral("data"), type)));
        return std::nullopt;
    }
    // The data is in flat form with images embedded even when the document prefers packages, as a
    // package cannot be a single run of bytes.
    std::optional<SaveContent> content = contentForSave(false, error);
    if (!content)
        return std::nullopt;
    std::optional<QByteArray> data = encodedData(content->plist, m_saveCompressed, error);
    // Nothing reads the tree once it is encoded, and freeing a large one takes a while.
    VFReleaseInBackground(std::exchange(content->plist, PlistDictionary()));
    return data;
}

bool GraphDocument::writePackage(const QString &path, const SaveContent &content, bool compressed,
                                 const QStringList &sourceControlFolders, Error *error)
{
    const QDir folder(path);
    // mkdir fails when the folder already exists, so a package is built in a new folder and never
    // mixed into an old one.
    if (!QDir().mkdir(path))
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                     tr("The document package could not be created."), path));
    if (!writeDataFile(folder.filePath(PlistKeys::PackageDataFile), content.data, content.plist,
                       content.listsWrittenLater, compressed, error))
        return false;
    if (injectedFault == GraphDocumentTesting::Fault::FailAfterPackageData)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                     tr("The document could not be written."), QStringLiteral("injected failure")));
    for (const auto &[name, bytes] : content.files) {
        // Every image name is checked again before writing, and the name of the data file is
        // reserved, as an image stored under it would clash with the document itself.
        if (!isPlainFileName(name) || name == PlistKeys::PackageDataFile)
            return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                         tr("An image of the document could not be written."), name));
        if (!writeFile(folder.filePath(name), bytes, error))
            return false;
    }
    // The preview folder is made only when there is something to put in it.
    if (!content.quickLookFiles.empty()) {
        if (!folder.mkdir(PlistKeys::PackageQuickLookFolder))
            return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                         tr("The previews of the document could not be written."), path));
        const QDir previews(folder.filePath(PlistKeys::PackageQuickLookFolder));
        for (const auto &[name, bytes] : content.quickLookFiles)
            if (!writeFile(previews.filePath(name), bytes, error))
                return false;
    }
    for (const QString &source : sourceControlFolders) {
        const QString name = QFileInfo(source).fileName();
        // A source that has disappeared is passed over, and so is one whose name is already taken
        // in the new package.
        if (!QFileInfo::exists(source) || QFileInfo::exists(folder.filePath(name)))
            continue;
        Error problem;
        // A failed copy fails the whole save: going on would replace the old package with one that
        // lacks its version history.
        if (!VFCopyItem(source, folder.filePath(name), &problem)) {
            Error wrapped(TavloErrors::Domain, TavloErrors::WriteFailed,
                          tr("The version-control folder \"%1\" could not be kept in the package.").arg(name),
                          problem.localizedDescription());
            wrapped.setUnderlyingError(problem);
            return setError(error, std::move(wrapped));
        }
    }
    return true;
}

std::optional<GraphDocument::PreparedSave> GraphDocument::prepareSave(const QString &path, const QString &type,
                                                                      Error *error)
{
    if (!type.isEmpty() && !DocumentTypes::isNativeType(type)) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                              tr("Error saving to %1 with unexpected type %2").arg(path, type)));
        return std::nullopt;
    }

    // The metadata written: renewed only when something changed since the last read or save.
    PreparedSave prepared;
    // Taken before anything below changes the fields, so that restoreMetadata can bring back
    // exactly what was there, including an empty creator.
    prepared.before = {m_modifier, m_modificationDate, m_creator, m_creationDate};
    setDefaultCreationInfo();
    // Saving an unedited document again keeps its modification date, unless it never had a valid
    // one.
    if (isDocumentEdited() || !m_modificationDate.isValid()) {
        m_modifier = currentUserName();
        m_modificationDate = nowToTheSecond();
    }

    // An empty path stands for a copy that will be written later. All its lists go into the tree
    // now, as the document may have changed by then, but its previews may wait. A save to a path
    // is the opposite: previews now, and long lists made while the file is written.
    const bool copy = path.isEmpty();
    if (!prepareContent(prepared, copy ? Previews::LaterWherePossible : Previews::Now,
                        copy || m_longListsInTree ? Lists::InTree : Lists::WrittenAsMade, error)) {
        // Only failure restores here. On success the renewed metadata stays in the document, and
        // the caller decides whether to keep it.
        restoreMetadata(prepared.before);
        return std::nullopt;
    }
    return prepared;
}

bool GraphDocument::prepareContent(PreparedSave &prepared, Previews previews, Lists lists, Error *error)
{
    // A copy (no path) takes only the tree now: the thread that writes it finishes it. A save
    // to a path has its text written (and compressed) into the file as it is made.
    prepared.package = m_preferredFileType == PreferredFileType::Package;
    prepared.compressed = m_saveCompressed;
    std::optional<SaveContent> content = contentForSave(prepared.package, error, previews, lists);
    // An automatic document is tried as a flat file first. If that tree turns out to refer to
    // images, it is thrown away and made anew as a package, so such a document is walked twice per
    // save.
    if (content && m_preferredFileType == PreferredFileType::Automatic && content->holdsImages) {
        prepared.package = true;
        content = contentForSave(true, error, previews, lists);
    }
    if (!content)
        return false;
    prepared.content = std::move(*content);
    return true;
}

void GraphDocument::restoreMetadata(const Metadata &metadata)
{
    m_modifier = metadata.modifier;
    m_modificationDate = metadata.modificationDate;
    m_creator = metadata.creator;
    m_creationDate = metadata.creationDate;
}

bool GraphDocument::writePrepared(const QString &path, const PreparedSave &prepared,
                                  const QStringList &sourceControlFolders, Error *error)
{
    Error problem;
    const bool written = VFReplaceItemAtomically(
        path,
        [&](const QString &itemPath, Error *itemError) {
            // The content is written to the path the replacement hands out, not to `path` itself,
            // so the item being replaced is not touched by the writers.
            return prepared.package
                       ? writePackage(itemPath, prepared.content, prepared.compressed, sourceControlFolders, itemError)
                       : writeDataFile(itemPath, prepared.content.data, prepared.content.plist,
                                       prepared.content.listsWrittenLater, prepared.compressed, itemError);
        },
        &problem);
    if (written)
        return true;
    // Errors of the writers are already worded for the user and go on unchanged. Those of the
    // replacement itself are wrapped in a message naming the file.
    if (problem.domain() == TavloErrors::Domain)
        return setError(error, problem);
    Error wrapped(TavloErrors::Domain, TavloErrors::WriteFailed,
                  tr("The document could not be saved to \"%1\".").arg(QFileInfo(path).fileName()),
                  problem.localizedDescription());
    wrapped.setUnderlyingError(problem);
    return setError(error, std::move(wrapped));
}

std::optional<GraphDocument::PreparedSave> GraphDocument::finishedCopy(const PreparedSave &taken, Error *error)
{
    // The tree is shared with what was taken, never changed: only its first level is copied.
    PreparedSave finished = taken;
    // Previews come before compression: in a flat file they are entries of the tree, and the
    // compressed data would miss them if it were made first.
    if (finished.content.previewsLater) {
        addPreviews(finished.content, finished.package, finished.content.previewsLater(finished.content.plist));
        // Dropped once used, so the finished copy does not count as still waiting for its
        // previews.
        finished.content.previewsLater = nullptr;
    }
    // Only compressed copies are encoded ahead of writing. An uncompressed one keeps its tree, and
    // writeDataFile streams the text from it.
    if (finished.compressed && finished.content.data.isEmpty()) {
        std::optional<QByteArray> data = encodedData(finished.content.plist, true, error);
        if (!data)
            return std::nullopt;
        finished.content.data = std::move(*data);
    }
    return finished;
}

std::optional<GraphDocument::CopyWriter> GraphDocument::copyWriter(const QString &type, Error *error)
{
    std::optional<PreparedSave> prepared = prepareSave(QString(), type, error);
    if (!prepared)
        return std::nullopt;
    // The tree already holds the renewed metadata, so the document gets its own back at once:
    // making a copy must not change it.
    restoreMetadata(prepared->before);
    // Freeing a large tree takes a while, wherever the last holder of the writer lets it go.
    const std::shared_ptr<const PreparedSave> kept(new PreparedSave(std::move(*prepared)), [](const PreparedSave *taken) {
        VFReleaseInBackground(std::unique_ptr<const PreparedSave>(taken));
    });
    // The function holds the prepared content and not the document. That content is constant and
    // each call finishes its own copy of it, so the function can be called more than once.
    return CopyWriter([kept](const QString &path, Error *writeError) {
        const std::optional<PreparedSave> finished = finishedCopy(*kept, writeError);
        // The empty list means that a copied package takes no version-control folders along.
        return finished && writePrepared(path, *finished, {}, writeError);
    });
}

PlistDictionary GraphDocument::contentSnapshot()
{
    PropertyListExportContext context(m_portfolio.get());
    // Images are embedded whatever form the document prefers, so the snapshot stands alone without
    // package files. Metadata is not renewed and no previews are added.
    context.setEmbedsImageData(true);
    context.setCopiesLinkedImages(false);
    StyleCodingMemo styles;
    const StyleCodingMemo::Scope sharing(&styles);
    return documentPropertyListRepresentation(context);
}

bool GraphDocument::writeSafelyToURL(const QString &path, const QString &type, SaveOperation operation, Error *error)
{
    std::optional<PreparedSave> prepared = prepareSave(path, type, error);
    if (!prepared)
        return false;
    // A package written over a package keeps the version-control folders inside the old one.
    if (prepared->package && QFileInfo(path).isDir())
        storeSourceControlFileWrappersInDirectoryAtPath(path);
    waitForReadTreeRelease();
    bool written = false;
    // With no later lists, a failure here is final and its error goes to the caller.
    if (prepared->content.listsWrittenLater.empty()) {
        written = writePrepared(path, *prepared, m_sourceControlFolders, error);
    } else {
        // A list that turns out to need the tree (an image in it) fails the write: the save is
        // then made again with every list in the tree, as the old file still stands.
        written = writePrepared(path, *prepared, m_sourceControlFolders, nullptr);
        if (!written) {
            // Remembered so that the next save puts the lists in the tree straight away instead of
            // failing first.
            m_longListsInTree = true;
            // Releases the first content before the second is built, so memory does not hold both.
            // The saved metadata in `before` is not part of it and stays valid.
            prepared->content = SaveContent();
            written = prepareContent(*prepared, Previews::Now, Lists::InTree, error)
                      && writePrepared(path, *prepared, m_sourceControlFolders, error);
        }
    }
    // Once a save finds no images left, the next one may again write its long lists as they are
    // made.
    if (written && !prepared->content.holdsImages)
        m_longListsInTree = false;
    VFReleaseInBackground(std::exchange(prepared->content.plist, PlistDictionary()));
    // SaveTo writes a file without adopting it: path, type and edited state stay, and the metadata
    // goes back as after a failure.
    if (!written || operation == SaveOperation::SaveTo) {
        restoreMetadata(prepared->before);
        return written;
    }
    // The date is compared as well, because a save in place keeps the path but still changes what
    // tags about the file may show.
    const bool identityChanged = m_fileURL != path || m_modificationDate != prepared->before.modificationDate;
    m_fileURL = path;
    if (identityChanged)
        TextTag::notifyOfChangeToTagTypes(TextTagType::DocumentFileIdentity, m_portfolio.get());
    // The type asked for comes first, then the document's present one, then the plain document
    // type.
    QString kind = type.isEmpty() ? (m_fileType.isEmpty() ? DocumentTypes::Tavlo : m_fileType) : type;
    // The suffix "-package" has eight characters. It is removed and added back according to what
    // was really written, so a package type saved as a flat file loses it, and an automatic
    // document with images gains it.
    if (kind.endsWith(QLatin1String("-package")))
        kind.chop(8);
    m_fileType = prepared->package ? kind + QLatin1String("-package") : kind;
    m_undoManager->markClean();
    m_changeCount = 0;
    return true;
}

// Formats and state ----------------------------------------------------------------------------

void GraphDocument::setPreferredFileType(int code)
{
    // Takes the enumerator codes 0, 2 and 4 and ignores others. These are not format numbers: code
    // 4 is automatic, while format 4 is a compressed package.
    if (code == int(PreferredFileType::Flat) || code == int(PreferredFileType::Package) ||
        code == int(PreferredFileType::Automatic))
        m_preferredFileType = PreferredFileType(code);
}

int GraphDocument::documentFormat() const
{
    return DocumentFormats::numberForFormat(m_preferredFileType, m_saveCompressed);
}

void GraphDocument::setDocumentFormat(int format)
{
    // An unknown number changes nothing. Format 3 also switches compression off, because it
    // carries no compression of its own.
    if (auto value = DocumentFormats::formatForNumber(format)) {
        m_preferredFileType = value->fileType;
        m_saveCompressed = value->compressed;
    }
}

bool GraphDocument::useFlatFile() const
{
    switch (m_preferredFileType) {
    case PreferredFileType::Flat: return true;
    case PreferredFileType::Package: return false;
    case PreferredFileType::Automatic: break;
    }
    // Without a coder for image lists the answer is flat, and the search below is spared.
    if (!ImageListCoding::coder())
        return true;
    // Builds the portfolio's whole tree just to see whether it refers to images, the same test
    // prepareContent uses, so the cost grows with the document.
    PropertyListExportContext context(m_portfolio.get());
    PlistDictionary scratch;
    PortfolioCoding::addPropertyListRepresentation(*m_portfolio, scratch, context);
    return context.imageReferences().empty();
}

bool GraphDocument::readOnly() const
{
    return m_portfolio->readOnly();
}

void GraphDocument::setReadOnly(bool readOnly)
{
    // Observers are told only of a real change. Loading sets the portfolio's state directly and
    // posts nothing from here.
    if (readOnly == m_portfolio->readOnly())
        return;
    m_portfolio->setReadOnly(readOnly);
    m_portfolio->notificationCenter()->post(QString::fromLatin1(ReadOnlyRule::ReadOnlyDidChangeNotification), m_portfolio.get());
}

bool GraphDocument::isDocumentEdited() const
{
    // Undoable edits show in the undo manager, the others in the counter. Undoing everything can
    // therefore bring back a clean state only while the counter is zero.
    return m_changeCount != 0 || !m_undoManager->isClean();
}

void GraphDocument::updateChangeCount(bool changed)
{
    // False means the document now counts as saved, so both sources of the edited state are reset.
    if (changed) {
        ++m_changeCount;
    } else {
        m_changeCount = 0;
        m_undoManager->markClean();
    }
}

void GraphDocument::setDefaultCreationInfo()
{
    // Creator and date are filled in separately and only where missing, so a known creator is
    // never overwritten.
    if (m_creator.isEmpty())
        m_creator = currentUserName();
    if (!m_creationDate.isValid())
        m_creationDate = nowToTheSecond();
}

QString GraphDocument::currentUserName()
{
    // USER is preferred and LOGNAME asked next; an empty variable counts as missing.
    for (const char *variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("unknown");
}

std::optional<VTDocumentLoadDialog> GraphDocument::popNextDialog()
{
    // Dialogs come out in the order the loads queued them, and none is returned once the queue is
    // empty.
    if (m_pendingDialogs.empty())
        return std::nullopt;
    VTDocumentLoadDialog dialog = std::move(m_pendingDialogs.front());
    m_pendingDialogs.pop_front();
    return dialog;
}

bool GraphDocument::isSourceControlFolderName(const QString &name)
{
    static const QStringList names {QStringLiteral(".git"), QStringLiteral(".svn"), QStringLiteral("CVS"),
                                    QStringLiteral(".hg"),  QStringLiteral(".bzr"), QStringLiteral("_darcs"),
                                    QStringLiteral("RCS"),  QStringLiteral("SCCS")};
    // The comparison is exact and case-sensitive: ".git" matches, ".GIT" and "project.git" do not.
    return names.contains(name);
}

void GraphDocument::storeSourceControlFileWrappersInDirectoryAtPath(const QString &path)
{
    // Emptied first, so the list describes only the folder looked at last.
    m_sourceControlFolders.clear();
    const QDir folder(path);
    // The Hidden filter is needed because names such as ".git" start with a dot, which hides them
    // on Unix. Plain files are listed too, so a file with such a name is kept as well.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries)
        if (isSourceControlFolderName(entry.fileName()))
            m_sourceControlFolders.append(entry.absoluteFilePath());
}
