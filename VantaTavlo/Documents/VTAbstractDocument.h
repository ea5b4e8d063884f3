#pragma once
// The application's document above the model's GraphDocument: reading through import filters
// for foreign files, the save operation in progress, the type check of every write, export
// types through a hook, revert with its notice, and scripted saves. Never made itself: the
// drawing document VTTavloDocument is the concrete class.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Error;
class ImportFilterRegistry;
class PrintingView;
class QPagedPaintDevice;
class QMessageBox;
class QPrinter;
class QWidget;

class VANTATAVLOAPP_EXPORT VTAbstractDocument : public GraphDocument
{
public:
    /// Posted with the document as sender after a successful revert.
    static inline const QString DocumentRevertedNotification = QStringLiteral("DocumentReverted");
    /// Posted with the document as sender when its name changed (a save in a new place): its
    /// windows take the new name into their titles.
    static inline const QString DocumentNameDidChangeNotification = QStringLiteral("VTDocumentNameDidChange");
    void synchronizeWindowTitlesWithDocumentName();

    /// Writes a non-native type (an export) of a document to a path, in place of the export
    /// driver (tests install one).
    /// `settings` are the document's export settings, or those of a scripted save.
    using ExportWriter = std::function<bool(VTAbstractDocument &document, const QString &path,
                                            const QString &typeIdentifier, const VTExportSettings &settings,
                                            Error *error)>;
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
    /// The native copy save-to writes, taken now: the export settings' format, read-only flag
    /// and copying of linked images, the windows as they are. The writer runs on any thread.
    std::optional<CopyWriter> nativeCopyWriter(const QString &type, Error *error);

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

    /// `title` usable as one file name: separators become "-", leading dots go; `fallback`
    /// when nothing is left.
    static QString plainFileName(const QString &title, const QString &fallback);

    /// The name shown for the document: its file's name without extension, else "Untitled".
    QString displayName() const;

    /// Shows the document's windows through `show`; drawing documents prepare their first
    /// canvas around it.
    virtual void showWindows(const std::function<void()> &show) { show(); }

    /// Looks whether the file changed on disk since it was read (when the application becomes
    /// active); answers whether something was done. Documents that follow their file override it.
    virtual bool checkForExternalFileUpdates() { return false; }

    // The front window -----------------------------------------------------------------------
    /// What printing and exporting need of the document's front window.
    struct ActiveWindow
    {
        QWidget *window = nullptr;
        VTModel *currentCanvas = nullptr;
        /// The selected graphics, or every graphic of the current canvas when none is.
        GraphicList currentlyActiveSelection;
        /// The canvases selected in the window's canvas list.
        std::vector<VTModelPtr> selectedCanvases;
    };
    using ActiveWindowProvider = std::function<std::optional<ActiveWindow>()>;
    /// Installed by the document's windows; none while it has no window.
    void setActiveWindowProvider(ActiveWindowProvider provider) { m_activeWindowProvider = std::move(provider); }
    std::optional<ActiveWindow> activeWindow() const;

    /// The graphics of every layer the canvas shows, shared layers' included, front-most first.
    static GraphicList shownGraphics(const VTModel &canvas);

    /// The canvas whose data is being produced while one file per canvas is written.
    VTModelPtr savingModel() const { return m_savingModel.lock(); }
    void setSavingModel(const VTModelPtr &model) { m_savingModel = model; }

    // Printing and save-to (VTAbstractDocumentPrinting.cpp) --------------------------------------
    /// Warns when none of the canvases to print (or, for export, none of the document) has a
    /// printable layer: answers the opened window-modal warning, whose first button stores the
    /// check box into the export settings and then calls `completion`, or null after calling
    /// `completion` at once because something prints. Cancelling ends silently.
    QMessageBox *checkForNoPrintingLayers(bool forExport, std::function<void()> completion);

    /// The print command: every canvas, after the warning, on the next main-loop turn. Answers
    /// the warning when it is shown.
    QMessageBox *printDocument();
    /// The print-canvases command: the canvases selected in the front window.
    QMessageBox *printCanvases();
    /// The print-canvases command's title: "Print this Canvas…" with fewer than two canvases
    /// selected in the front window, else "Print Canvases".
    QString printCanvasesMenuTitle() const;
    const std::optional<std::vector<VTModelPtr>> &printingCanvases() const { return m_printingCanvases; }

    /// A print ready to run: the page view and the print information it runs with.
    struct PrintOperation
    {
        std::shared_ptr<PrintingView> view;
        PlistDictionary printInfo;
        /// Prints every page onto `device` (a printer, or a PDF writer); answers the pages printed.
        int runOn(QPagedPaintDevice &device) const;
    };
    /// The page view for the pending canvas choice (consumed here) or for every canvas, and a
    /// copy of the document's print information with `settings` applied.
    PrintOperation printOperationWithSettings(const PlistDictionary &settings, Error *error = nullptr);
    const PlistDictionary &printInfo() const { return m_printInfo; }
    void setPrintInfo(const PlistDictionary &info) { m_printInfo = info; }

    /// Asks where to print; false cancels. Without one: the platform's print dialog.
    using PrintPanel = std::function<bool(QPrinter &printer, QWidget *window)>;
    static void setPrintPanel(PrintPanel panel);
    /// Asks where to export a copy and in which type; none cancels. Without one: a file dialog.
    struct SaveToChoice
    {
        QString path;
        QString typeIdentifier;
    };
    using SaveToPanel = std::function<std::optional<SaveToChoice>(VTAbstractDocument &document, QWidget *window)>;
    static void setSaveToPanel(SaveToPanel panel);
    /// Shows an error of a print or save-to. Without one: a window-modal message box.
    using ErrorPresenter = std::function<void(const Error &error, QWidget *window)>;
    static void setErrorPresenter(ErrorPresenter presenter);
    /// Shows `error` on `window` (application-modally without one) through the presenter.
    static void presentError(const Error &error, QWidget *window);

    /// The save-to command: after the export warning, a copy written through the export settings.
    QMessageBox *saveDocumentTo();

    // Export data, preview icon and scripted saves (VTAbstractDocumentExport.cpp) ----------------
    using GraphDocument::dataOfType;
    /// The data of export type `type` (raw value) at `scale`, as the export writes it for the
    /// area of the export settings (selection, one canvas, or every canvas where one file holds
    /// them all), with undo registration off meanwhile. Types whose export is a folder answer
    /// its main file (an image map's page, an outline's XML).
    std::optional<QByteArray> dataOfType(qint64 type, double scale, Error *error);

    /// The three miniatures of the first canvas (128, 32 and 16 pixels square).
    struct PreviewImages
    {
        QImage large;
        QImage medium;
        QImage small;
    };
    PreviewImages documentPreviewImages();
    /// The document's icon: the three miniatures as one icon.
    QIcon documentPreviewIcon();

    /// Scripted save: one canvas exported (or the native file written) to `path`, whatever the
    /// document's export settings say.
    bool scriptingSaveTo(const QString &path, const QString &type, Error *error);
    /// The same with the scripted export's settings changed by `adjust` (area, scale…).
    bool scriptingSaveTo(const QString &path, const QString &type, const std::function<void(VTExportSettings &)> &adjust,
                         Error *error);
    /// The same into a private temporary file, answered as bytes.
    std::optional<QByteArray> scriptingFileWrapperOfType(const QString &type, Error *error);

protected:
    VTAbstractDocument();
    /// A thumbnail of the first canvas, stored with each native save for desktop thumbnailers.
    DocumentQuickLookData quickLookData() override;
    /// The same thumbnail, of a copy read from the content where the copy is written.
    QuickLookMaker quickLookMaker() const override;

private:
    bool checkTypeForTarget(const QString &path, const QString &type, Error *error) const;
    /// Writes a copy in a foreign type through the export writer (or, without one, the export driver).
    bool exportCopy(const QString &path, const QString &type, const VTExportSettings &settings, Error *error);
    std::optional<QByteArray> dataOfType(qint64 type, double scale, const VTExportSettings &settings, Error *error);
    void takeWindowInfo();
    /// The type a save-to of `type` writes (an image map of every canvas: the last export type).
    QString exportedType(const QString &type) const;
    void delayedPrintDocument();
    void delayedSaveDocumentTo();
    static VTExportSettings scriptingExportSettings();

    /// Expires with the document: continuations queued for later check it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    ActiveWindowProvider m_activeWindowProvider;
    std::weak_ptr<VTModel> m_savingModel;
    std::optional<std::vector<VTModelPtr>> m_printingCanvases;
    PlistDictionary m_printInfo;

    const ImportFilterRegistry *m_filters = nullptr;
    WindowInfoProvider m_windowInfoProvider;
    SaveOperation m_saveOperation = SaveOperation::Save;
    bool m_shouldEditPalette = false;
};
