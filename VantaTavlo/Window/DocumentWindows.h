#pragma once
// The windows of the open documents: it makes a window for every document the document
// controller shows, keeps each document's window controllers (the document owns them), hands
// the front window's information to the document when it is saved, asks whether to save an
// edited document when its last window closes, and closes the windows of a closed document.
// With no document window up, the application's bare window (menus only) is shown. It answers
// the command that opens a recent document.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Error;
class QWidget;
class TavloWindowController;
class URLSchemeHandler;
class VTAbstractDocument;
class VTDocumentController;
class VTModel;
struct VTDocumentLoadDialog;

class VANTATAVLOAPP_EXPORT DocumentWindows : public QObject
{
    Q_OBJECT

public:
    enum class SaveAnswer { Save, DontSave, Cancel };

    struct Hooks
    {
        /// Asked when the last window of an edited document closes. Without it: a message box.
        std::function<SaveAnswer(VTAbstractDocument &document, QWidget *window)> askToSave;
        /// Where to save a document that has no file yet; empty cancels. Without it: a file dialog.
        std::function<QString(VTAbstractDocument &document, QWidget *window)> chooseSavePath;
        std::function<void(const Error &error, QWidget *window)> presentError;
        /// Shows one load warning of a document on its window (see TavloWindowController).
        std::function<void(const VTDocumentLoadDialog &dialog, QWidget *window, std::function<void()> done)>
            presentLoadDialog;
    };

    /// Installs itself as the document controller's way of showing and closing documents.
    DocumentWindows(VTDocumentController &documents, CommandRouter &router, QObject *parent = nullptr);
    ~DocumentWindows() override;

    Hooks &hooks() { return m_hooks; }
    /// The window shown while no document window is (shown at once when there is none).
    void setBareWindow(QWidget *window);

    /// The document's first window, made (and shown) when it has none.
    TavloWindowController *showDocument(VTAbstractDocument &document);
    /// A further window on the document, starting from the record of the first.
    TavloWindowController *addWindow(VTAbstractDocument &document);
    QList<TavloWindowController *> controllersFor(const VTAbstractDocument *document) const;
    QList<TavloWindowController *> allControllers() const;
    /// The window the user worked in last, or null.
    TavloWindowController *frontController() const;
    /// The document's window the user worked in last, or null when it has none.
    TavloWindowController *frontControllerFor(const VTAbstractDocument *document) const;
    /// Brings the document's front window forward and shows `canvas` there; with a selection
    /// given, exactly those graphics are selected (an empty one clears the selection). False
    /// when the document has no window, when no canvas is given (the window still comes
    /// forward), or when the canvas is none of the document's (nothing comes forward).
    bool showCanvas(VTAbstractDocument &document, VTModel *canvas, const std::optional<GraphicList> &selection);
    /// Hands the set-mask URLs `urls` receives (from the command line or another program) to the
    /// front window, which opens the group they name for editing.
    void installURLActions(URLSchemeHandler &urls);

    /// Whether the window may close: the save question for the last window of an edited
    /// document. A window allowed to close is then torn down (and its document closed with it).
    bool windowShouldClose(TavloWindowController &controller);
    /// Before the application quits: every edited document with a file of its own is saved
    /// to it, the others get the save question, the documents with a file and a window are
    /// remembered for the next start (SessionDocuments), and then every window closes. False,
    /// with every window left open, when one could not be saved or the person cancelled.
    bool reviewDocumentsBeforeQuitting();
    /// The files of the documents shown in a window, in the order the documents opened.
    QStringList documentsToReopenAtNextLaunch() const;

signals:
    void windowsChanged();

private:
    void closeWindowsOf(VTAbstractDocument &document);
    void remove(TavloWindowController *controller);
    bool saveBeforeClosing(VTAbstractDocument &document, QWidget *window);
    std::shared_ptr<VTAbstractDocument> sharedDocument(VTAbstractDocument &document) const;
    void updateBareWindow();

    VTDocumentController &m_documents;
    CommandRouter &m_router;
    Hooks m_hooks;
    CommandContext m_commands;
    QPointer<QWidget> m_bareWindow;
    std::map<const VTAbstractDocument *, std::vector<std::unique_ptr<TavloWindowController>>> m_windows;
    QList<QPointer<TavloWindowController>> m_activation;
    bool m_quitting = false; ///< the save questions of a quit were answered already
};
