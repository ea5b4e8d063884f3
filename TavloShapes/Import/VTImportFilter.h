#pragma once
// The base class of import plug-ins. The application makes one filter per import, sets its
// file type and calls one entry point; the base class then drives the filter's steps in this
// order, which filters rely on:
//   1. setupForURL(url, settings, error)   (overrides call the base version first)
//   2. settingsAreComplete()
//   3. only when not complete: loadNib() (false: the filter has no settings panel), then
//      updateUI(); the panel is shown through the installed presenter; haveOfferedPanel()
//      answers true afterwards. With interaction not allowed (the settings' entry
//      AllowInteractionImportSetting false) no panel is made or shown: the import goes on with
//      the settings it has, as if the panel had been offered.
//   4. readFromFileWithError(error)        (the import itself)
// Step 4 runs with undo registration off. An exception
// escaping a filter becomes an error (errorFromException). Main thread only, synchronous.
// Errors are in TavloErrors::Domain ("TavloErrorDomain").

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtGui/QImage>

#include <exception>
#include <functional>
#include <memory>

class GraphDocument;
class QObject;
class VTModel;

class TAVLOSHAPES_EXPORT VTImportFilter
{
public:
    /// Makes the empty new document of makeDocumentFromLocation (a plain GraphDocument unless set).
    using DocumentFactory = std::function<std::shared_ptr<GraphDocument>(Error *error)>;
    /// Shows a filter's settings panel modally; answers false when the user cancelled.
    using PanelPresenter = std::function<bool(VTImportFilter &filter, QObject *panel)>;

    /// An image of a whole canvas fitting a size, never enlarged when `capScale`, on the
    /// canvas background when `background` (the application's canvas image; settings panels
    /// preview templates with it).
    using CanvasImager = std::function<QImage(VTModel &canvas, const QSizeF &size, bool capScale, bool background)>;
    /// The settings entry saying whether an import may show its settings panel (a boolean;
    /// allowed when it is missing).
    static inline const QString AllowInteractionImportSetting = QStringLiteral("VTAllowInteractionImportSetting");
    /// Settings that a script command gives every import it starts (through the document
    /// controller too), while the scope lasts; they override the filter's own.
    class TAVLOSHAPES_EXPORT CommandSettingsScope
    {
    public:
        explicit CommandSettingsScope(const PlistDictionary &settings);
        ~CommandSettingsScope();
        CommandSettingsScope(const CommandSettingsScope &) = delete;
        CommandSettingsScope &operator=(const CommandSettingsScope &) = delete;

    private:
        PlistDictionary m_previous;
    };
    /// The settings of the innermost command scope (empty outside any).
    static const PlistDictionary &commandSettings();

    static void setDocumentFactory(DocumentFactory factory);
    static void setPanelPresenter(PanelPresenter presenter);
    /// Whether an import may put a question to the user: the application installed a way to
    /// show settings panels. A run without a user interface (a headless script) has none, so
    /// nothing waits on a window nobody sees.
    static bool canAskUser();
    static void setCanvasImager(CanvasImager imager);
    /// The canvas's image through the installed imager; a null image without one.
    static QImage canvasImage(VTModel &canvas, const QSizeF &size, bool capScale, bool background);

    static Error makeError(TavloErrors::Code code, const QString &description, const QString &reason = {});

    VTImportFilter();
    virtual ~VTImportFilter();
    VTImportFilter(const VTImportFilter &) = delete;
    VTImportFilter &operator=(const VTImportFilter &) = delete;

    // Entry points ------------------------------------------------------------------------
    void setFileType(const QString &typeIdentifier) { m_type = typeIdentifier; }
    /// A new document filled from `url`, or null with `error` set.
    std::shared_ptr<GraphDocument> makeDocumentFromLocation(const QUrl &url, bool pro, Error *error);
    /// Reads `url` into `document`'s first canvas (made when it has none).
    bool readFromLocation(const QUrl &url, GraphDocument *document, Error *error);
    /// Reads `url` into `model` (the steps above); the core of both entry points.
    bool readFromLocationIntoModel(const QUrl &url, VTModel *model, Error *error);
    /// Import settings given by a script command: the command's "settings" entries (strings,
    /// numbers, booleans) override those of `settings`.
    static PlistDictionary copySettings(const PlistDictionary &settings, const QVariantMap &command);

    // Accessors ---------------------------------------------------------------------------
    QUrl fileToBeOpened() const { return m_url; }
    QString typeToBeOpened() const { return m_type; }
    GraphDocument *document() const { return m_document; }
    VTModel *model() const { return m_model; }
    void setModel(VTModel *model) { m_model = model; }
    int targetChoice() const { return m_targetChoice; }
    void setTargetChoice(int choice) { m_targetChoice = choice; }
    bool haveOfferedPanel() const { return m_haveOfferedPanel; }
    const PlistDictionary &settings() const { return m_settings; }
    void setSettings(const PlistDictionary &settings) { m_settings = settings; }
    virtual Error errorFromException(const std::exception &exception) const;

    // Warnings ----------------------------------------------------------------------------
    /// Notes what an import passed over, replaced or could not read; the application shows
    /// them with the document's load warnings. A repeated text is kept once.
    void addWarning(const QString &warning);
    void addWarnings(const QStringList &warnings);
    /// The warnings of the last import, in order (cleared when an import starts).
    const QStringList &warnings() const { return m_warnings; }

    // Collected graphics -------------------------------------------------------------------
    void addLine(const GraphicPtr &line);
    void addOther(const GraphicPtr &graphic);
    const GraphicList &allLines() const { return m_lines; }
    const GraphicList &allOthers() const { return m_others; }
    /// Glues a collected line to its end graphics (either may be null).
    void connectLine(const GraphicPtr &line, const GraphicPtr &tail, const GraphicPtr &head);
    /// Adds everything collected to the canvas's layer for new graphics in one step (lines
    /// in front of the others) and empties the collection.
    void addLinesAndOthersToModel();

protected:
    // Steps a filter overrides ------------------------------------------------------------
    virtual bool setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error);
    virtual bool settingsAreComplete() { return true; }
    virtual bool loadNib() { return false; }
    virtual void updateUI() {}
    /// The settings panel made by loadNib (a QWidget of the plug-in), or null.
    virtual QObject *settingsPanel() { return nullptr; }
    virtual bool readFromFileWithError(Error *error) = 0;

private:
    QUrl m_url;
    QString m_type;
    GraphDocument *m_document = nullptr;
    VTModel *m_model = nullptr;
    int m_targetChoice = 0;
    bool m_haveOfferedPanel = false;
    PlistDictionary m_settings;
    GraphicList m_lines;
    GraphicList m_others;
    QStringList m_warnings;
};
