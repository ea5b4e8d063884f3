#pragma once
// The application's document above the model's GraphDocument: reading through import filters
// for foreign files, the save operation in progress, the type check of every write, export
// types through a hook, revert with its notice, and scripted saves. Never made itself: the
// drawing document VTTavloDocument is the concrete class.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Document/GraphDocument.h>

#include <QtCore/QString>

#include <functional>
#include <optional>

class Error;
class ImportFilterRegistry;

class VANTATAVLOAPP_EXPORT VTAbstractDocument : public GraphDocument
{
public:
    /// Posted with the document as sender after a successful revert.
    static inline const QString DocumentRevertedNotification = QStringLiteral("DocumentReverted");

    /// Writes a non-native type (an export) of a document to a path. The export subsystem
    /// installs it; without one, exports fail with an error.
    using ExportWriter = std::function<bool(VTAbstractDocument &document, const QString &path,
                                            const QString &typeIdentifier, Error *error)>;
    static void setExportWriter(ExportWriter writer);

    ~VTAbstractDocument() override;

    /// The registry foreign files are read through (the shared one unless set).
    void setImportFilterRegistry(const ImportFilterRegistry *registry) { m_filters = registry; }

    /// Foreign types go through their import filter, native ones through the model's reader.
    bool readFromURL(const QString &path, const QString &type, Error *error) override;
    bool revertToContentsOfURL(const QString &path, const QString &type, Error *error);

    /// Every write: native kinds through the model (atomically), other types (save-to only)
    /// through the export writer. A native target extension with a foreign type, or a
    /// foreign type for the document's own file, fails with "Error saving to %1 with
    /// unexpected type %2" and writes nothing.
    bool writeSafelyToURL(const QString &path, const QString &type, SaveOperation operation, Error *error) override;

    /// Gives the window information of the document's front window; each native write stores
    /// it in the file. Installed by the document's windows; none while it has no window.
    using WindowInfoProvider = std::function<std::optional<PlistDictionary>()>;
    void setWindowInfoProvider(WindowInfoProvider provider) { m_windowInfoProvider = std::move(provider); }

    /// The kind of save in progress (Save when none runs).
    SaveOperation saveOperation() const { return m_saveOperation; }

    /// Whether files of `type` hold several canvases (else one file per canvas is written).
    static bool documentTypeSupportsMultipleModels(const QString &type);
    /// The file-name extension written for a type ("jpg" for JPEG).
    static QString fileNameExtensionForType(const QString &type);

    bool shouldEditPalette() const { return m_shouldEditPalette; }
    void setShouldEditPalette(bool edit) { m_shouldEditPalette = edit; }

    /// The name shown for the document: its file's name without extension, else "Untitled".
    QString displayName() const;

    /// Looks whether the file changed on disk since it was read (when the application becomes
    /// active); answers whether something was done. Documents that follow their file override it.
    virtual bool checkForExternalFileUpdates() { return false; }

    /// Scripted save: one canvas exported (or the native file written) to `path`.
    bool scriptingSaveTo(const QString &path, const QString &type, Error *error);

protected:
    VTAbstractDocument();
    /// A thumbnail of the first canvas, stored with each native save for desktop thumbnailers.
    DocumentQuickLookData quickLookData() override;

private:
    bool checkTypeForTarget(const QString &path, const QString &type, Error *error) const;

    const ImportFilterRegistry *m_filters = nullptr;
    WindowInfoProvider m_windowInfoProvider;
    SaveOperation m_saveOperation = SaveOperation::Save;
    bool m_shouldEditPalette = false;
};
