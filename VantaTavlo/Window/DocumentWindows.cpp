/*
 * Keeps the registry of document windows: which controllers belong to which document, and the
 * order in which they were last active. The constructor registers with the document controller's
 * hooks, so showing a document leads to showDocument and addWindow, and closing one leads to
 * closeWindowsOf. A window asked to close comes through windowShouldClose, which asks about
 * unsaved changes and then either closes the document or removes just that window. m_windows owns
 * the controllers, while m_activation, most recent last, only refers to them; adding and removing
 * keep the two in step.
 */
#include "DocumentWindows.h"

#include "Workspaces/PaletteMenuController.h"

#include "SessionDocuments.h"
#include "TavloWindowController.h"
#include "VTWindow.h"
#include <TavloUI/ViewModel/TavloViewModel.h>

#include "Documents/VTAbstractDocument.h"
#include "Documents/SaveLocationPanel.h"
#include "Documents/VTDocumentController.h"
#include "Shell/CommandIds.h"
#include "Shell/URLSchemeHandler.h"

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloUI/DrawingViews/TavloView.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMessageBox>

#include <algorithm>

DocumentWindows::DocumentWindows(VTDocumentController &documents, CommandRouter &router, QObject *parent)
    : QObject(parent), m_documents(documents), m_router(router)
{
    // The Palettes menu and the workspaces work on these windows.
    PaletteMenuController::shared().setDocumentWindows(this);
    VTDocumentController::Hooks &hooks = m_documents.hooks();
    hooks.showDocument = [this](VTAbstractDocument &document) { showDocument(document); };
    hooks.documentClosed = [this](VTAbstractDocument &document) { closeWindowsOf(document); };
    // A stencil, template or style opened from elsewhere is offered a move into a resource folder.
    hooks.offerMoveToResourceFolder = [this](VTAbstractDocument &document) {
        const QList<TavloWindowController *> windows = controllersFor(&document);
        SaveLocationPanel::present(document, true, windows.isEmpty() ? nullptr : windows.front()->window(), {});
    };
    m_commands.addCommand(
        CommandIds::OpenRecentDocument,
        [this](const QVariant &argument) {
            m_documents.openDocumentWithContentsOfURL(
                QUrl::fromLocalFile(argument.toString()), true,
                [this](const VTDocumentController::DocumentPtr &, bool, const Error &error) {
                    if (error.isNull())
                        return;
                    error.log(QStringLiteral("Opening a recent document failed"));
                    // Presenters are looked up when the failure comes, so one set after
                    // construction is used; with neither set, the error is only logged.
                    if (m_hooks.presentError)
                        m_hooks.presentError(error, nullptr);
                    else if (m_documents.hooks().presentError)
                        m_documents.hooks().presentError(error);
                });
        },
        [](CommandState &state, const QVariant &argument) {
            state.enabled = !argument.toString().isEmpty();
        });
    m_router.addApplicationContext(&m_commands);
}

DocumentWindows::~DocumentWindows()
{
    VTDocumentController::Hooks &hooks = m_documents.hooks();
    hooks.showDocument = nullptr;
    hooks.documentClosed = nullptr;
    hooks.offerMoveToResourceFolder = nullptr;
    m_router.removeContext(&m_commands);
    // Taken out first: the controllers' teardown must not find themselves in the registry.
    auto windows = std::move(m_windows);
    m_windows.clear();
    for (auto &[document, controllers] : windows) {
        // The providers capture this object and the handlers call back into it, so all are cut
        // before the controllers are destroyed. The documents in the registry must therefore still
        // exist here.
        if (auto *owner = const_cast<VTAbstractDocument *>(document)) {
            owner->setWindowInfoProvider(nullptr);
            owner->setActiveWindowProvider(nullptr);
        }
        for (auto &controller : controllers) {
            controller->setSiblingProvider(nullptr);
            controller->setCloseHandler(nullptr);
            controller->setNewWindowMaker(nullptr);
        }
        controllers.clear();
    }
}

void DocumentWindows::setBareWindow(QWidget *window)
{
    m_bareWindow = window;
    updateBareWindow();
}

void DocumentWindows::updateBareWindow()
{
    // The bare window is visible only while no document window is registered; showDocument,
    // closeWindowsOf and remove each call this after changing the registry.
    if (!m_bareWindow)
        return;
    const bool anyWindow = !allControllers().isEmpty();
    m_bareWindow->setVisible(!anyWindow);
}

// Prefers the shared pointer the document controller already holds. The fallback pairs an empty
// owner with the raw address: the result is not null, yet it counts no references and deletes
// nothing, so such a document must outlive its windows' use of it.
std::shared_ptr<VTAbstractDocument> DocumentWindows::sharedDocument(VTAbstractDocument &document) const
{
    for (const VTDocumentController::DocumentPtr &open : m_documents.documents()) {
        if (open.get() == &document)
            return open;
    }
    // A document the controller does not keep: the windows only refer to it.
    return std::shared_ptr<VTAbstractDocument>(std::shared_ptr<void>(), &document);
}

// Reuses the document's oldest window if it has one, so showing an open document twice does not
// give a second window; addWindow is the way to a further one.
TavloWindowController *DocumentWindows::showDocument(VTAbstractDocument &document)
{
    TavloWindowController *controller = nullptr;
    const QList<TavloWindowController *> existing = controllersFor(&document);
    controller = existing.isEmpty() ? addWindow(document) : existing.front();
    if (VTWindow *window = controller->window()) {
        document.showWindows([window] {
            window->show();
            window->raise();
            window->activateWindow();
        });
    }
    updateBareWindow();
    return controller;
}

TavloWindowController *DocumentWindows::addWindow(VTAbstractDocument &document)
{
    // Taken before the new controller is registered, so it holds only the older windows; the
    // window record is copied from its first entry below.
    const QList<TavloWindowController *> existing = controllersFor(&document);
    auto made = std::make_unique<TavloWindowController>(m_router);
    TavloWindowController *controller = made.get();
    // Siblings are looked up anew on each call, so windows opened or closed later are accounted
    // for; the list includes the asking controller itself.
    controller->setSiblingProvider([this](const TavloWindowController &self) {
        QList<const TavloWindowController *> siblings;
        for (TavloWindowController *other : controllersFor(self.tavloDocument()))
            siblings.append(other);
        return siblings;
    });
    controller->setCloseHandler([this](TavloWindowController &closing) { return windowShouldClose(closing); });
    controller->setNewWindowMaker([this](TavloWindowController &asking) -> TavloWindowController * {
        return asking.tavloDocument() ? addWindow(*asking.tavloDocument()) : nullptr;
    });
    if (m_hooks.presentLoadDialog)
        controller->setLoadDialogPresenter(m_hooks.presentLoadDialog);
    connect(controller, &TavloWindowController::windowBecameKey, this, [this](TavloWindowController *key) {
        // Moving the key window to the end keeps each controller in the list once and the last
        // used one last: A, B, C becomes A, C, B when B comes forward.
        m_activation.removeAll(key);
        m_activation.append(key);
        // Text editing never stays open in another window of the same document: its canvas
        // takes the focus back, which ends the editing there.
        for (TavloWindowController *other : controllersFor(key->tavloDocument())) {
            if (other != key && other->graphicView())
                other->graphicView()->setFocus(Qt::OtherFocusReason);
        }
        for (const VTDocumentController::DocumentPtr &open : m_documents.documents()) {
            if (open.get() == key->tavloDocument())
                m_documents.noteDocumentActivated(open);
        }
    });
    // Registered before setDocument, so a lookup of the document's windows made while it runs
    // already finds this controller.
    m_windows[&document].push_back(std::move(made));
    // A further window starts from the record of the document's first window.
    if (!existing.isEmpty()) {
        if (std::optional<PlistDictionary> info = existing.front()->propertyListRepresentation())
            document.setWindowInfo(*info);
    }
    controller->setDocument(sharedDocument(document));
    // A new window counts as the most recent even before it becomes key, so frontControllerFor
    // finds it at once.
    m_activation.append(controller);
    // Each added window sets both providers again, with the same behaviour. They refer to this
    // object and to the document, and are cleared when the document's last window goes.
    document.setWindowInfoProvider([this, &document]() -> std::optional<PlistDictionary> {
        // The record of the window the user worked in last.
        for (auto it = m_activation.crbegin(); it != m_activation.crend(); ++it) {
            if (*it && (*it)->tavloDocument() == &document)
                return (*it)->propertyListRepresentation();
        }
        return std::nullopt;
    });
    document.setActiveWindowProvider([this, &document]() -> std::optional<VTAbstractDocument::ActiveWindow> {
        for (auto it = m_activation.crbegin(); it != m_activation.crend(); ++it) {
            if (*it && (*it)->tavloDocument() == &document)
                return VTAbstractDocument::ActiveWindow {(*it)->window(), (*it)->currentModel(),
                                                         (*it)->currentlyActiveSelection(),
                                                         (*it)->currentModelArray()};
        }
        return std::nullopt;
    });
    emit windowsChanged();
    return controller;
}

// In order of opening, oldest first, which showDocument relies on. The list is a snapshot, and a
// document without windows gives an empty one.
QList<TavloWindowController *> DocumentWindows::controllersFor(const VTAbstractDocument *document) const
{
    QList<TavloWindowController *> controllers;
    const auto found = m_windows.find(document);
    if (found != m_windows.end()) {
        for (const auto &controller : found->second)
            controllers.append(controller.get());
    }
    return controllers;
}

QList<TavloWindowController *> DocumentWindows::allControllers() const
{
    QList<TavloWindowController *> controllers;
    for (const auto &[document, list] : m_windows) {
        for (const auto &controller : list)
            controllers.append(controller.get());
    }
    return controllers;
}

TavloWindowController *DocumentWindows::frontController() const
{
    // Read from the back, where the latest window stands; entries whose controller has been
    // deleted read as null and are passed over.
    for (auto it = m_activation.crbegin(); it != m_activation.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

TavloWindowController *DocumentWindows::frontControllerFor(const VTAbstractDocument *document) const
{
    for (auto it = m_activation.crbegin(); it != m_activation.crend(); ++it) {
        if (*it && (*it)->tavloDocument() == document)
            return it->data();
    }
    return nullptr;
}

bool DocumentWindows::showCanvas(VTAbstractDocument &document, VTModel *canvas,
                                 const std::optional<GraphicList> &selection)
{
    TavloWindowController *controller = frontControllerFor(&document);
    if (!controller)
        return false;
    if (!canvas) {
        if (QWidget *window = controller->window()) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        return false;
    }
    // The window that comes forward is the first, front one first, that shows the canvas; a
    // canvas that is none of the document's brings nothing forward and is not shown.
    QList<TavloWindowController *> frontFirst {controller};
    for (TavloWindowController *other : controllersFor(&document))
        if (other != controller)
            frontFirst.append(other);
    if (!TavloWindowController::displayWindowWithModel(frontFirst, canvas))
        return false;
    controller->displayModel(canvas);
    // With no selection given, the canvas keeps the one it has; an empty list is different, being
    // a request to select nothing.
    if (selection && controller->viewModel() && controller->viewModel()->currentSelection())
        controller->viewModel()->currentSelection()->clearAndSelectGraphics(*selection);
    return true;
}

void DocumentWindows::installURLActions(URLSchemeHandler &urls)
{
    // The pointer is guarded, so an action called after this object is gone answers false instead
    // of following a dead pointer.
    urls.actions().setMask = [windows = QPointer<DocumentWindows>(this)](const QUrl &url) {
        TavloWindowController *front = windows ? windows->frontController() : nullptr;
        return front && front->handleSetMaskURL(url);
    };
}

// Answers whether the window may close, and does the bookkeeping first. Only a document's last
// window asks about unsaved changes; with two windows open, closing one just removes it.
bool DocumentWindows::windowShouldClose(TavloWindowController &controller)
{
    VTAbstractDocument *document = controller.tavloDocument();
    if (!document) {
        remove(&controller);
        return true;
    }
    const bool lastWindow = controllersFor(document).size() <= 1;
    // m_quitting holds off the question, since reviewDocumentsBeforeQuitting has already gone
    // through the documents.
    if (lastWindow && document->isDocumentEdited() && !m_quitting && !saveBeforeClosing(*document, controller.window()))
        return false;
    controller.windowIsClosing();
    if (!controller.shouldCloseDocument())
        return false;
    if (lastWindow) {
        // closeDocument may drop the controller's reference and leads to this window letting go of
        // the document, so this copy keeps `document` valid for the check after it.
        std::shared_ptr<VTAbstractDocument> keep = controller.document();
        // Closing the document closes its windows, this one included.
        m_documents.closeDocument(keep);
        if (!controllersFor(document).isEmpty())
            closeWindowsOf(*document); // a document the controller did not keep
    } else {
        remove(&controller);
    }
    return true;
}

// No window closes until the saves have worked and the questions are answered, so a cancel or a
// failed save leaves the windows open; documents already saved by then stay saved. The two
// document loops walk copies of the list, so a save that changes the list does not disturb them.
bool DocumentWindows::reviewDocumentsBeforeQuitting()
{
    // Quitting keeps the work: what has a file is saved in place, as it is while one works.
    for (const auto &document : std::vector(m_documents.documents())) {
        // Skipped here are unchanged documents and those that cannot be saved in place, because
        // they have no file, are read-only or have a type that is not native; the second loop
        // takes up the changed ones.
        if (!document->isDocumentEdited() || document->fileURL().isEmpty() || document->readOnly() ||
            !DocumentTypes::isNativeType(document->fileType()))
            continue;
        TavloWindowController *front = frontControllerFor(document.get());
        QWidget *window = front ? front->window() : nullptr;
        Error error;
        if (m_documents.saveDocument(*document, &error))
            continue;
        error.log(QStringLiteral("Saving before quitting failed"));
        Error told(error.domain(), error.code(),
                   tr("VantaTavlo did not quit: the changes to \u201c%1\u201d could not be saved.").arg(document->displayName()),
                   error.localizedDescription());
        if (m_hooks.presentError)
            m_hooks.presentError(told, window);
        else
            QMessageBox::warning(window, tr("VantaTavlo"), told.localizedDescription() + QLatin1Char('\n') + told.localizedFailureReason());
        return false;
    }
    // The others (untitled or read-only) are asked about, all before any window closes.
    for (const auto &document : std::vector(m_documents.documents())) {
        if (!document->isDocumentEdited())
            continue;
        TavloWindowController *front = frontControllerFor(document.get());
        if (front && !saveBeforeClosing(*document, front->window()))
            return false;
    }
    // Everything is answered: the next start opens again what is shown now, and the windows
    // close without asking again.
    SessionDocuments::remember(documentsToReopenAtNextLaunch());
    // Closing one window can delete other controllers, so each is watched by a guarded pointer and
    // skipped once gone.
    QList<QPointer<TavloWindowController>> open;
    for (TavloWindowController *controller : allControllers())
        open.append(controller);
    // Set only around the closing and then taken back, because a window can still refuse and the
    // program runs on; a later close must ask again.
    m_quitting = true;
    bool closed = true;
    for (const QPointer<TavloWindowController> &controller : open) {
        if (controller && controller->window() && !controller->window()->close())
            closed = false;
    }
    m_quitting = false;
    return closed;
}

// Needs the windows still registered, so it is called before they close. Of an untitled document,
// a file without a window and a file shown in two windows, only the last is listed, and once.
QStringList DocumentWindows::documentsToReopenAtNextLaunch() const
{
    QStringList paths;
    for (const auto &document : m_documents.documents())
        if (!document->fileURL().isEmpty() && !controllersFor(document.get()).isEmpty())
            paths << document->fileURL();
    return paths;
}

// True lets the closing go on, as after a successful save or a choice not to save; Cancel and a
// failed save give false. Hooks, where set, stand in for the dialogs.
bool DocumentWindows::saveBeforeClosing(VTAbstractDocument &document, QWidget *window)
{
    SaveAnswer answer = SaveAnswer::Cancel;
    if (m_hooks.askToSave) {
        answer = m_hooks.askToSave(document, window);
    } else {
        QMessageBox box(QMessageBox::Warning, tr("VantaTavlo"),
                        tr("Do you want to save the changes you made in the document \u201c%1\u201d?")
                            .arg(document.displayName()),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
        box.setInformativeText(tr("Your changes will be lost if you don\u2019t save them."));
        box.setDefaultButton(QMessageBox::Save);
        const int button = box.exec();
        answer = button == QMessageBox::Save      ? SaveAnswer::Save
                 : button == QMessageBox::Discard ? SaveAnswer::DontSave
                                                  : SaveAnswer::Cancel;
    }
    if (answer == SaveAnswer::Cancel)
        return false;
    if (answer == SaveAnswer::DontSave)
        return true;

    // An untitled stencil, template or style is saved into a resource folder.
    if (document.fileURL().isEmpty() && SaveLocation::isResourceDocument(document) && !m_hooks.chooseSavePath) {
        const SaveLocationPanel::Outcome outcome = SaveLocationPanel::run(document, false, window);
        return outcome == SaveLocationPanel::Outcome::Saved || outcome == SaveLocationPanel::Outcome::Aborted;
    }
    Error error;
    bool saved = false;
    if (document.fileURL().isEmpty() || document.readOnly()) {
        QString path;
        if (m_hooks.chooseSavePath)
            path = m_hooks.chooseSavePath(document, window);
        else
            path = m_documents.askForSavePath(document, window, tr("Save"));
        if (path.isEmpty())
            return false; // the user cancelled the save, so the window stays
        // An empty or non-native type falls back to Tavlo, so an opened file of a foreign type is
        // saved as a Tavlo document under the new path, not in its old format.
        const QString type = document.fileType().isEmpty() || !DocumentTypes::isNativeType(document.fileType())
                                 ? DocumentTypes::Tavlo
                                 : document.fileType();
        saved = m_documents.saveDocumentAs(document, path, type, &error);
    } else {
        saved = m_documents.saveDocument(document, &error);
    }
    if (!saved) {
        // The document stays open and unchanged; nothing is lost.
        error.log(QStringLiteral("Saving before closing failed"));
        if (m_hooks.presentError)
            m_hooks.presentError(error, window);
        else if (window)
            QMessageBox::warning(window, tr("VantaTavlo"), error.localizedDescription());
        return false;
    }
    return true;
}

void DocumentWindows::closeWindowsOf(VTAbstractDocument &document)
{
    const auto found = m_windows.find(&document);
    if (found == m_windows.end())
        return;
    document.setWindowInfoProvider(nullptr);
    document.setActiveWindowProvider(nullptr);
    // Taken out of the registry before any window closes, so a nested call for the same document
    // finds nothing at the top and returns instead of closing everything twice.
    std::vector<std::unique_ptr<TavloWindowController>> controllers = std::move(found->second);
    m_windows.erase(found);
    for (auto &controller : controllers) {
        m_activation.removeAll(controller.get());
        controller->close();
        controller->setDocument(nullptr);
        // Deleted on a later turn: a close event of its window may be what led here.
        controller.release()->deleteLater();
    }
    updateBareWindow();
    emit windowsChanged();
}

// Takes out one window and leaves the document open, unlike closeWindowsOf. A controller not in
// the registry changes nothing there, though windowsChanged is still emitted.
void DocumentWindows::remove(TavloWindowController *controller)
{
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        auto &list = it->second;
        const auto found = std::find_if(list.begin(), list.end(), [&](const auto &c) { return c.get() == controller; });
        if (found == list.end())
            continue;
        std::unique_ptr<TavloWindowController> owned = std::move(*found);
        list.erase(found);
        m_activation.removeAll(controller);
        if (list.empty()) {
            // The last window is gone, so the providers that search for one are cleared; while
            // others remain they stay and pick the next most recent.
            if (auto *document = const_cast<VTAbstractDocument *>(it->first)) {
                document->setWindowInfoProvider(nullptr);
                document->setActiveWindowProvider(nullptr);
            }
            m_windows.erase(it);
        }
        owned->close();
        owned->setDocument(nullptr);
        // Deleted on a later turn: the window's close event may still be on the stack.
        owned.release()->deleteLater();
        // The entry behind `it` may have been erased above, so the loop cannot go on; a controller
        // is registered once, so it need not.
        break;
    }
    updateBareWindow();
    emit windowsChanged();
}
