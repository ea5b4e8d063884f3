// The application delegate's connected folders, template picker and new documents, and the
// launch steps that have no counterpart on this system (tips, app intents).
#include "TavloAppDelegate.h"

#include "ConnectedFolderRegistry.h"
#include "ConnectedFoldersWindow.h"
#include "NotesToolTips.h"

#include <TavloUI/Templates/TemplateSource.h>
#include "Documents/VTDocumentController.h"

#include <Vanta/Error.h>
#include <Vanta/VFLocalization.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <TavloUI/DrawingViews/PaletteView.h>
#include <TavloUI/SelectionHud/SelectionHUDTip.h>

namespace {

// The one slot for the shared picker window. The QPointer turns null by itself when the window is
// destroyed, so callers test it on each use instead of keeping a raw pointer of their own.
QPointer<QWidget> &pickerWindow()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

// Notes tool tips ------------------------------------------------------------------------------------

NotesToolTips &TavloAppDelegate::toolTips()
{
    // Built on the first call and kept afterwards. The canvas itself is not fixed here: the
    // callback looks it up whenever it is called.
    if (!m_toolTips) {
        // Unless the window layer says otherwise, the canvas is the drawing canvas of the active
        // window (stencil and canvas-picker views show no notes).
        auto fallback = std::make_shared<std::unique_ptr<TavloViewToolTipCanvas>>();
        // The shared_ptr keeps the lambda copyable, which a captured unique_ptr would not, and
        // lets all copies share one canvas slot.
        m_toolTips = std::make_unique<NotesToolTips>([this, fallback]() -> ToolTipCanvas * {
            // The hook is read on each call, so one set later still takes effect. Its answer is
            // final: a null from it does not start the search below.
            if (m_hooks.frontToolTipCanvas)
                return m_hooks.frontToolTipCanvas();
            // Ends the life of the canvas made by the previous call, so a fallback pointer is good
            // only until the next call.
            fallback->reset();
            QWidget *window = QApplication::activeWindow();
            if (!window)
                return nullptr;
            for (TavloView *view : window->findChildren<TavloView *>()) {
                // The first visible view that is no palette wins, in the order findChildren lists
                // them.
                if (view->isVisible() && !qobject_cast<PaletteView *>(view)) {
                    *fallback = std::make_unique<TavloViewToolTipCanvas>(view);
                    return fallback->get();
                }
            }
            return nullptr;
        });
    }
    return *m_toolTips;
}

void TavloAppDelegate::enableToolTips()
{
    toolTips().enableToolTips();
}

void TavloAppDelegate::disableToolTips()
{
    toolTips().disableToolTips();
}

// Connected folders ------------------------------------------------------------------------------------

ConnectedFolderRegistry &TavloAppDelegate::connectedFolderRegistry()
{
    return ConnectedFolderRegistry::applicationRegistry();
}

ConnectedFoldersWindow *TavloAppDelegate::openConnectedFoldersWindow(int proposedUseForNewFolders)
{
    return ConnectedFoldersWindow::openWindow(connectedFolderRegistry(), proposedUseForNewFolders);
}

// The template picker -------------------------------------------------------------------------------------

QWidget *TavloAppDelegate::sharedPickerWindow()
{
    return pickerWindow();
}

void TavloAppDelegate::closeSharedPickerWindow()
{
    // Closing only hides the picker, because it is made with WA_DeleteOnClose off. The slot stays
    // filled and the same window is shown next time.
    if (QWidget *window = pickerWindow())
        window->close();
}

void TavloAppDelegate::showResourceBrowserWithCompletionHandler(std::function<void(const Error *error)> completion)
{
    // The work waits for the event loop, so this method returns before the picker appears and
    // before the completion runs. Passing `this` as context drops the call if the delegate is
    // destroyed first.
    QTimer::singleShot(0, this, [this, completion = std::move(completion)] {
        // Showing a hidden picker again runs its showEvent, which reloads the list, so no separate
        // reload is needed here.
        if (QWidget *window = pickerWindow()) {
            window->show();
            window->raise();
            window->activateWindow();
        } else {
            pickerWindow() = TemplatePicker::showPickerController(*this);
        }
        // The handler may be empty, as when newDocument passes {}; when present it gets a null
        // error on both paths.
        if (completion)
            completion(nullptr);
    });
}

void TavloAppDelegate::choose(const QString &templatePath, const QVariantMap &)
{
    // The picker is hidden before the document is made and stays hidden if that fails; the error
    // is then presented by newDocumentFromTemplate.
    closeSharedPickerWindow();
    newDocumentFromTemplate(templatePath);
}

void TavloAppDelegate::openConnectedFolders()
{
    openConnectedFoldersWindow(ConnectedFolderUse::Templates);
}

void TavloAppDelegate::dismiss()
{
    closeSharedPickerWindow();
}

QString TavloAppDelegate::pickerTitle() const
{
    static const QString title = VFLocalizedString("Localizable", "Choose a Template", "Template Picker navigation title");
    return title;
}

// New documents ---------------------------------------------------------------------------------------------

void TavloAppDelegate::newDocument()
{
    // The picker opens in two cases: the default template is not to be used, or it is but its path
    // is empty. Only a non-empty path skips the picker.
    if (TemplateSource::useDocumentTemplate()) {
        const QString templatePath = TemplateSource::defaultDocumentTemplateURL();
        if (!templatePath.isEmpty()) {
            newDocumentFromTemplate(templatePath);
            return;
        }
    }
    showResourceBrowserWithCompletionHandler({});
}

void TavloAppDelegate::newDocumentFromTemplate(const QString &templatePath)
{
    // An error is presented only when the call fails and also fills it in; a failure with a null
    // error passes silently.
    Error error;
    if (!m_documents.newDocumentFromTemplate(templatePath, &error) && !error.isNull())
        present(error);
}

QString TavloAppDelegate::defaultTemplateWithFallback()
{
    return TemplateSource::defaultDocumentTemplateURL();
}

QString TavloAppDelegate::fallbackTemplateURL()
{
    return TemplateSource::builtInDefaultTemplate();
}

// Tips and app intents ----------------------------------------------------------------------------------------

void TavloAppDelegate::resetTips()
{
    // The tips' one record: whether the selection HUD's tip has been shown.
    if (VFPreference::preferenceForKey(ResetTipsDataStoreOnLaunchKey, false)->boolValue())
        SelectionHUDTip::shownPreference()->setBoolValue(false);
}

void TavloAppDelegate::initializeAppIntentEnvironment() {}
