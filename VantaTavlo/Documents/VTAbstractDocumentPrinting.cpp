// Printing and save-to of a document: the warning when nothing would print, the print
// operation over the canvases, and the export of a copy. Both commands go on after the
// warning on the next turn of the main loop.

#include "VTAbstractDocument.h"

#include "DocumentErrors.h"

#include <TavloUI/Rendering/PrintingView.h>

#include <TavloShapes/Document/PrintInfo.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VTAbstractDocument", text);
}

VTAbstractDocument::PrintPanel &printPanel()
{
    // Created on first use, so setting a panel does not depend on the order in which static
    // objects are initialised. It starts empty, which callers read as "use the built-in dialog".
    static VTAbstractDocument::PrintPanel panel;
    return panel;
}

VTAbstractDocument::SaveToPanel &saveToPanel()
{
    static VTAbstractDocument::SaveToPanel panel;
    return panel;
}

VTAbstractDocument::ErrorPresenter &errorPresenter()
{
    static VTAbstractDocument::ErrorPresenter presenter;
    return presenter;
}

bool hasPrintableLayer(const VTModel &canvas)
{
    // A canvas with no layers, or with null entries alone, counts as having nothing to print.
    const auto &layers = canvas.layers();
    return std::any_of(layers.begin(), layers.end(), [](const VTLayerPtr &layer) { return layer && layer->isPrintable(); });
}

/// A canvas as it prints on the paper of the document's page setup: inside the page setup's
/// margins (or the canvas's own), at its scale times the canvas's drawing scale.
PrintCanvas printCanvas(VTModel &canvas, const PrintInfo &info)
{
    const int orientation = int(info.orientation);
    PrintCanvas printed = PrintCanvas::fromModel(canvas, orientation);
    // Printed on one page, the whole canvas is shrunk onto the first page's sheet.
    if (const auto settings = canvas.appearanceSettings(); settings && settings->printCanvasOnOnePage()) {
        printed.printOnOnePage = true;
        printed.horizontalPages = 1;
        printed.printingPages = 1;
    }
    PrintSheet sheet;
    // The page setup supplies the starting values; the canvas's own margins may replace them just
    // below.
    sheet.paperSize = info.paperSize;
    sheet.landscape = info.orientation == PrintInfo::Orientation::Landscape;
    sheet.margins = QMarginsF(info.leftMargin, info.topMargin, info.rightMargin, info.bottomMargin);
    // A canvas's own margins are on its own paper; turned onto the document's they do not apply.
    if (canvas.customMargins() && !printed.rotated)
        sheet.margins = QMarginsF(canvas.leftMargin(), canvas.topMargin(), canvas.rightMargin(), canvas.bottomMargin());
    sheet.horizontallyCentered = info.horizontallyCentered;
    sheet.verticallyCentered = info.verticallyCentered;
    // The canvas's drawing scale is divided by the scale PrintCanvas already carries, so that one
    // is not applied twice. A page setup factor of 0.5, a canvas scale of 2 and a printed scale of
    // 2 give 0.5. A printed scale of zero or less is taken as 1 to avoid dividing by it.
    const double scale = info.scalingFactor * canvas.scale() / (printed.scale > 0 ? printed.scale : 1.0);
    // Infinity, NaN, zero and negative results all fall back to full size.
    sheet.scale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    printed.sheet = sheet;
    return printed;
}

std::vector<VTModelPtr> allCanvases(const VTAbstractDocument &document)
{
    return document.portfolio() ? document.portfolio()->models() : std::vector<VTModelPtr>();
}

/// Runs `step` on the next turn of the main loop unless the document is gone by then.
void later(const std::weak_ptr<int> &alive, std::function<void()> step)
{
    // The call is queued on the application object, so the step runs on its thread after the
    // current event handler has returned. The token is tested when the step runs and not when it
    // is queued, because the steps passed in hold a plain pointer to the document. Holding a
    // strong reference here would keep the token alive and defeat the test.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, step = std::move(step)] {
            if (!alive.expired())
                step();
        },
        Qt::QueuedConnection);
}

} // namespace

void VTAbstractDocument::presentError(const Error &error, QWidget *window)
{
    // Tested before the presenter, so a cancellation by the user reaches neither an installed
    // presenter nor the message box.
    if (DocumentErrors::isUserCancellation(error))
        return;
    if (errorPresenter()) {
        errorPresenter()(error, window);
        return;
    }
    // open() returns at once, so the box has to outlive this call; it deletes itself when closed.
    // Window modality needs a parent window, hence the application-wide mode without one.
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), error.localizedDescription(), QMessageBox::Ok, window);
    box->setInformativeText(error.localizedFailureReason());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

namespace {

/// The export types a copy can be written in, with their name filters.
std::optional<VTAbstractDocument::SaveToChoice> askWhereToSaveTo(VTAbstractDocument &document, QWidget *window)
{
    // Both lists grow in step, so a filter's position is also the position of its type. A type
    // without an extension is left out of both.
    QStringList filters;
    std::vector<QString> types;
    for (const ExportType type : ExportTypes::exportTypes()) {
        const std::optional<QString> extension = ExportTypes::preferredFileExtension(type);
        if (!extension || extension->isEmpty())
            continue;
        filters << QStringLiteral("%1 (*.%2)").arg(ExportTypes::toolbarTitle(type), *extension);
        types.push_back(ExportTypes::typeIdentifier(type));
    }
    // With no types there are no filters either, and taking the front filter below would be
    // invalid.
    if (types.empty())
        return std::nullopt;
    QString chosenFilter = filters.front();
    const QString path = QFileDialog::getSaveFileName(window, tr("Export"), document.displayName(),
                                                      filters.join(QStringLiteral(";;")), &chosenFilter);
    // The file dialog reports a cancel as an empty path.
    if (path.isEmpty())
        return std::nullopt;
    // indexOf() answers -1 when the dialog hands back a filter that is not in the list; the first
    // type is used then.
    const qsizetype index = std::max<qsizetype>(0, filters.indexOf(chosenFilter));
    return VTAbstractDocument::SaveToChoice {path, types[size_t(index)]};
}

} // namespace

// The hook is shared by every document. Setting an empty function brings the platform's dialog
// back; the two setters below work the same way for their own hooks.
void VTAbstractDocument::setPrintPanel(PrintPanel panel)
{
    printPanel() = std::move(panel);
}

void VTAbstractDocument::setSaveToPanel(SaveToPanel panel)
{
    saveToPanel() = std::move(panel);
}

void VTAbstractDocument::setErrorPresenter(ErrorPresenter presenter)
{
    errorPresenter() = std::move(presenter);
}

QMessageBox *VTAbstractDocument::checkForNoPrintingLayers(bool forExport, std::function<void()> completion)
{
    // A pending canvas choice matters for printing alone; an export looks at the whole document. A
    // choice that is present but empty has no printable layer, so it leads to the warning.
    const std::vector<VTModelPtr> canvases =
        !forExport && m_printingCanvases ? *m_printingCanvases : allCanvases(*this);
    // One printable layer on one canvas is enough to skip the warning, even if the other canvases
    // would come out empty.
    if (std::any_of(canvases.begin(), canvases.end(),
                    [](const VTModelPtr &canvas) { return canvas && hasPrintableLayer(*canvas); })) {
        if (completion)
            completion();
        return nullptr;
    }

    const std::optional<ActiveWindow> front = activeWindow();
    QWidget *window = front ? front->window : nullptr;
    // The box deletes itself on closing, so a caller must not keep the answered pointer beyond
    // that.
    auto *box = new QMessageBox(window);
    box->setIcon(QMessageBox::Warning);
    box->setText(tr("All layers are set to not print."));
    box->setInformativeText(forExport ? tr("The exported document will be empty.")
                                      : tr("The printed document will be empty."));
    QPushButton *go = box->addButton(forExport ? tr("Export") : tr("Print"), QMessageBox::AcceptRole);
    box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(go);
    auto *include = new QCheckBox(tr("Include non-printing layers."));
    include->setMinimumSize(200, 20);
    include->setChecked(exportSettings().exportNonPrintingLayers);
    box->setCheckBox(include);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The click arrives after this method has returned, when the document may already be gone. The
    // handler checks this token before it touches `this`.
    const std::weak_ptr<int> alive = m_lifetime;
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [this, alive, box, go, completion = std::move(completion)](QAbstractButton *clicked) {
                         if (clicked != go || alive.expired())
                             return;
                         // The settings are read again at the click, so changes made while the box
                         // was open are kept.
                         VTExportSettings settings = exportSettings();
                         const bool chosen = box->checkBox() && box->checkBox()->isChecked();
                         // Stored before the completion runs, because printOperationWithSettings()
                         // reads this flag back from the export settings. Cancelling returns
                         // earlier, so the check box then has no effect.
                         if (settings.exportNonPrintingLayers != chosen) {
                             settings.exportNonPrintingLayers = chosen;
                             setExportSettings(settings);
                         }
                         if (completion)
                             completion();
                     });
    box->open();
    return box;
}

QMessageBox *VTAbstractDocument::printDocument()
{
    // Drops a canvas choice left by an earlier print-canvases command, which would otherwise
    // narrow this print.
    m_printingCanvases.reset();
    // The completion may be called from the box's click handler. Queuing the work lets that
    // handler return before the print panel starts an event loop of its own.
    return checkForNoPrintingLayers(false, [this] { later(m_lifetime, [this] { delayedPrintDocument(); }); });
}

QMessageBox *VTAbstractDocument::printCanvases()
{
    // The selection is taken at the time of the command, since the print itself runs on a later
    // turn. Without a front window the choice is cleared, which means every canvas.
    if (const std::optional<ActiveWindow> front = activeWindow())
        m_printingCanvases = front->selectedCanvases;
    else
        m_printingCanvases.reset();
    return checkForNoPrintingLayers(false, [this] { later(m_lifetime, [this] { delayedPrintDocument(); }); });
}

QString VTAbstractDocument::printCanvasesMenuTitle() const
{
    const std::optional<ActiveWindow> front = activeWindow();
    return front && front->selectedCanvases.size() >= 2 ? tr("Print Canvases") : tr("Print this Canvas\u2026");
}

int VTAbstractDocument::PrintOperation::runOn(QPagedPaintDevice &device) const
{
    // An operation without a view answers 0 pages, the same value delayedPrintDocument() reads as
    // a failure to start.
    return view ? view->print(device) : 0;
}

VTAbstractDocument::PrintOperation VTAbstractDocument::printOperationWithSettings(const PlistDictionary &settings,
                                                                                  Error *error)
{
    Q_UNUSED(error);
    // The paper, margins and scale of Page Setup.
    const PrintInfo &pageSetup = GraphDocument::printInfo();
    std::vector<PrintCanvas> canvases;
    for (const VTModelPtr &canvas : allCanvases(*this))
        if (canvas)
            canvases.push_back(printCanvas(*canvas, pageSetup));
    PrintOperation operation;
    // The view is given every canvas even when some are selected; the selection is set on it
    // separately.
    operation.view = std::make_shared<PrintingView>(std::move(canvases), displayName());
    if (m_printingCanvases) {
        std::vector<PrintCanvas> selected;
        for (const VTModelPtr &canvas : *m_printingCanvases)
            if (canvas)
                selected.push_back(printCanvas(*canvas, pageSetup));
        operation.view->setSelectedCanvases(std::move(selected));
        // The choice is good for one operation, so the next one built without a new choice covers
        // every canvas again.
        m_printingCanvases.reset();
    }
    operation.view->setIsPrinting(true);

    // The canvas the user looks at decides whether non-printing layers print after all.
    VTModel *current = nullptr;
    if (const std::optional<ActiveWindow> front = activeWindow())
        current = front->currentCanvas;
    // Without a front window the document's own current index decides. It is checked against the
    // list, so a negative or outdated index leaves no current canvas and the flag below untouched.
    if (!current) {
        const std::vector<VTModelPtr> all = allCanvases(*this);
        const int index = currentModelIndex();
        if (index >= 0 && size_t(index) < all.size())
            current = all[size_t(index)].get();
    }
    // The stored setting is applied when the current canvas has nothing printable. If that canvas
    // has a printable layer, the setting is not consulted, even if it is on and another canvas has
    // no such layer.
    if (current && !hasPrintableLayer(*current))
        operation.view->setIgnorePrintableSetting(exportSettings().exportNonPrintingLayers);

    // Works on a copy, so settings meant for one print do not stay in the document.
    operation.printInfo = m_printInfo;
    for (const auto &[key, value] : settings)
        operation.printInfo.insert(key, value);
    return operation;
}

void VTAbstractDocument::delayedPrintDocument()
{
    // The front window is looked up again, because this runs on a later turn than the command and
    // the window may have changed since.
    const std::optional<ActiveWindow> front = activeWindow();
    QWidget *window = front ? front->window : nullptr;
    Error problem;
    const PrintOperation operation = printOperationWithSettings({}, &problem);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(operation.view->printJobTitle());
    // Declining in the installed panel or in the dialog ends the print without a message. The
    // operation is built before this point, so a pending canvas choice is used up even then.
    if (printPanel()) {
        if (!printPanel()(printer, window))
            return;
    } else {
        QPrintDialog dialog(&printer, window);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // A document without pages is not an error: the page count is tested first, and runOn() is
    // then not called at all. Zero printed pages count as a failure when there was something to
    // print.
    if (operation.view->pageCount() > 0 && operation.runOn(printer) == 0)
        presentError(Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed, tr("The document could not be printed."),
                      tr("The printer could not be started.")),
                window);
}

QMessageBox *VTAbstractDocument::saveDocumentTo()
{
    // Passing true makes the check look at all canvases and word the warning for an export.
    return checkForNoPrintingLayers(true, [this] { later(m_lifetime, [this] { delayedSaveDocumentTo(); }); });
}

void VTAbstractDocument::delayedSaveDocumentTo()
{
    const std::optional<ActiveWindow> front = activeWindow();
    QWidget *window = front ? front->window : nullptr;
    const std::optional<SaveToChoice> choice =
        saveToPanel() ? saveToPanel()(*this, window) : askWhereToSaveTo(*this, window);
    if (!choice)
        return;
    Error error;
    // Goes through the same write method as other saves, so its check of type against file
    // extension applies here too. SaveTo marks this as a copy, the one operation that accepts
    // foreign types.
    if (!writeSafelyToURL(choice->path, choice->typeIdentifier, SaveOperation::SaveTo, &error))
        presentError(error, window);
}
