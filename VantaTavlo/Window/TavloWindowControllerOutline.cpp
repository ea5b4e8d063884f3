// The window's services to the sidebar's Outline tab.

#include "TavloWindowController.h"

#include "CanvasCommandForwarding.h"
#include "Editing/EditingCommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Import/OutlinerPasteboard.h>
#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/UndoStrings.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFBundle.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFBundledClass.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {

/// Builds the outliner document in `data` (the clipboard's outliner items) into `model`
/// through the outliner import plug-in, as one undo step. False when the data is no outliner
/// document; true otherwise, also when the plug-in is missing or the document does not read
/// (nothing is added then).
bool addGraphicsFromTreelaneXML(const QByteArray &data, VTModel *model, bool readOnly)
{
    const std::optional<OutlinerPasteboard::FileWrapper> wrapper =
        OutlinerPasteboard::FileWrapper::fromSerializedRepresentation(data);
    if (!wrapper)
        return false;
    if (!model || readOnly || (model->portfolio() && model->portfolio()->readOnly()))
        return true;
    const std::shared_ptr<VFBundle> plugin = VFBundleRegistry::shared().bundleWithIdentifier(OutlinerPasteboard::PluginIdentifier);
    if (!plugin)
        return true;
    std::unique_ptr<OutlinerXMLConverting> converter =
        VFBundledClass(plugin, OutlinerPasteboard::ConverterClassName).createAs<OutlinerXMLConverting>();
    std::unique_ptr<OutlinerImporting> importer =
        VFBundledClass(plugin, OutlinerPasteboard::ImporterClassName).createAs<OutlinerImporting>();
    if (!converter || !importer)
        return true;
    const std::optional<PlistDictionary> outline = converter->loadXMLFromFileWrapper(*wrapper);
    if (!outline)
        return true;
    UndoManager *undo = model->undoManager();
    CommandSupport::runCommand(*model, UndoStrings::tr("Paste"), [&] {
        importer->setModel(model);
        // The builder places its graphics as an import fills a new document, without undo:
        // the paste registers taking them away again.
        const GraphicList added = importer->loadOutlineDictionary(outline);
        if (undo && !added.empty())
            undo->registerUndo(model, [model, added] { model->removeGraphics(added); });
    });
    return true;
}

} // namespace

void TavloWindowController::outliningPalettePasteTo(const GraphicPtr &)
{
    pasteFromOutliningPalette();
}

void TavloWindowController::pasteFromOutliningPalette()
{
    // Outliner items become a diagram; anything else, the clipboard's text as one topic per line.
    if (const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
        clipboard && clipboard->hasFormat(OutlinerPasteboard::ItemsType))
        if (const QByteArray items = clipboard->data(OutlinerPasteboard::ItemsType);
            !items.isEmpty() && addGraphicsFromTreelaneXML(items, currentModel(), m_viewModel && m_viewModel->readOnly()))
            return;
    CommandContext *canvas = m_forwarding ? m_forwarding->receiver(EditingCommandIds::PasteAsOutline) : nullptr;
    if (!canvas)
        return;
    CommandState state;
    canvas->validate(EditingCommandIds::PasteAsOutline, state, {});
    if (state.enabled)
        canvas->run(EditingCommandIds::PasteAsOutline, {});
}
