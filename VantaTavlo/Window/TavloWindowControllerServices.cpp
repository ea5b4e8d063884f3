// The window's services for theme saving, page setup and copying links.

#include "TavloWindowController.h"

#include "PageLayoutPanel.h"
#include "ReferenceGraphicsEditor.h"
#include "ThemeSaving.h"
#include "VTWindow.h"
#include "VantaLinkCopying.h"

#include "Canvas/GraphicView.h"
#include "Documents/VTAbstractDocument.h"
#include "Editing/ReferenceGraphics.h"
#include "Shell/ConnectedFolderRegistry.h"
#include "Shell/TavloAppDelegate.h"

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/Error.h>

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

void TavloWindowController::saveThemeAs(const QString &name, const QString &folder)
{
    if (!m_window) {
        qCDebug(themesLog) << "Save Theme error: window controller setup unknown";
        return;
    }
    // Null when the inspected canvases do not share exactly one theme; the save then ends
    // silently.
    VTModel *theme = m_viewModel ? ThemeSaving::singleTheme(*m_viewModel) : nullptr;
    if (!theme)
        return;
    Error error;
    // The folder comes first, since the file can only be written once its folder exists and is
    // connected. The && stops at the first failure, so the error describes the step that failed.
    if (ThemeSaving::prepareFolder(folder, ConnectedFolderRegistry::defaultRegistry(), &error) &&
        ThemeSaving::writeThemeFile(*theme, name, folder, TavloAppDelegate::fallbackTemplateURL(), &error)) {
        // The theme list shows the new theme at once.
        if (TavloAppDelegate *application = TavloAppDelegate::sharedController())
            application->loadCustomThemes();
        return;
    }
    // The error is shown from the event loop, after this call has returned. It is captured by
    // value because the local is gone by then, and the guarded pointer turns null if the window
    // closes in between.
    QTimer::singleShot(0, m_window, [window = QPointer<VTWindow>(m_window), error] {
        if (window)
            VTAbstractDocument::presentError(error, window);
    });
}

// No value means there is no registry. With one, the list has at least one folder, since
// libraryFolders() falls back to the user's own themes folder.
std::optional<std::vector<ThemeSaveFolder>> TavloWindowController::themeSaveFolders() const
{
    const ConnectedFolderRegistry *registry = ConnectedFolderRegistry::defaultRegistry();
    if (!registry)
        return std::nullopt;
    std::vector<ThemeSaveFolder> folders;
    // The last part of the path serves as the shown name: /Users/me/Themes is listed as Themes.
    // Two folders with the same last part differ only in their path.
    for (const QString &path : ThemeSaving::libraryFolders(registry))
        folders.push_back({QFileInfo(path).fileName(), path});
    return folders;
}

void TavloWindowController::runPageLayout()
{
    if (m_document)
        PageLayoutPanel::runPageLayout(*m_document, m_window);
}

void TavloWindowController::copyGraphicsAsVantaLinkWithSelection(const GraphicList &graphics,
                                                                 std::function<void(const Error *)> completion)
{
    // Copying waits for the next turn of the event loop, so completion is not called before this
    // method returns. The timer is bound to the controller: if that is destroyed first, neither
    // the copying nor completion runs.
    QTimer::singleShot(0, this, [this, graphics, completion = std::move(completion)] {
        Error error;
        // Read when the timer fires, so a document saved in the meantime gives its new path.
        // Without a document the path is empty.
        const QString path = m_document ? m_document->fileURL() : QString();
        const bool copied = VantaLinkCopying::copyGraphicsAsVantaLink(path, graphics,
                                                                      &ConnectedFolderRegistry::applicationRegistry(), &error);
        // Null tells of success. Otherwise the error is a local of this lambda, so a completion
        // that needs it later has to copy it.
        if (completion)
            completion(copied ? nullptr : &error);
    });
}

void TavloWindowController::copyGraphicsAsVantaLink(const GraphicList &graphics)
{
    copyGraphicsAsVantaLinkWithSelection(graphics, {});
}

void TavloWindowController::newReferenceGraphicsEditor(const GraphicList &graphics, bool newWindow)
{
    ReferenceGraphicsEditor::open(*this, graphics, newWindow);
}

void TavloWindowController::editReferenceGraphic(const GraphicPtr &reference)
{
    if (TavloView *view = tavloView())
        view->editReferenceGraphic(reference);
}

void TavloWindowController::updateReferenceFromSelectedInstance()
{
    if (TavloView *view = tavloView())
        view->updateReferenceFromSelectedInstance();
}

// Works on the two graphics alone, without the window's canvas, unlike the two methods above,
// which do nothing when there is no canvas view.
GraphicPtr TavloWindowController::replaceReference(const GraphicPtr &reference, const GraphicPtr &instance)
{
    return ReferenceGraphics::replaceReference(reference, instance);
}

void TavloWindowController::animateTargetWith(const ConnectionMagnet *magnet, Graphic *graphic)
{
    // A canvas view without an overlay of its own shows the target on the window's canvas.
    if (auto *view = dynamic_cast<GraphicView *>(tavloView()); view && view->overlayView())
        view->animateTargetWithMagnet(magnet, graphic);
}

bool TavloWindowController::resetReferenceGraphicsOpenGroup()
{
    return ReferenceGraphicsEditor::resetOpenGroup(*this);
}

void TavloWindowController::referenceObjectEditorBackNavigation()
{
    ReferenceGraphicsEditor::backNavigation(*this);
}
