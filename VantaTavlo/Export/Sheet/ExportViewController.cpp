/*
 * Runs the export sheet: it exports the document into a temporary folder as a preview and, once
 * the user accepts, moves that result to the chosen place. The first show restores the options,
 * builds the type buttons and selects the last type, so document and model must be set before.
 * Later option changes are saved to the document and restart a timer, whose timeout queues a new
 * preview. Previews carry a serial number, and only the latest may set m_exportURL and enable
 * Export. The move runs on a pool thread and returns to the GUI thread to close the sheet.
 */
#include "ExportViewController.h"

#include "CreateOptionsView.h"
#include "ExportArtwork.h"
#include "ExportPreviewView.h"
#include "ExportSettingsView.h"
#include "ExportSizesView.h"

#include "Documents/VTAbstractDocument.h"
#include "Export/ExportQueue.h"
#include "Preferences/VTTextField.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"
#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QPainter>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

namespace {

// One replacement panel is shared by all controllers in the process. While it is empty,
// runSavePanel() opens a QFileDialog.
ExportViewController::SavePanel &savePanel()
{
    static ExportViewController::SavePanel panel;
    return panel;
}

/// The button image: the type's picture, 24 points square, centred on the bottom of 32.
QIcon typeIcon(ExportType type)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QImage picture = ExportArtwork::namedImage(ExportTypes::imageName(type));
    if (!picture.isNull()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The side is 32 - 8 = 24, so the picture starts at x = (32 - 24) / 2 = 4 and y = 8 and
        // touches the bottom edge. A type without a picture keeps a transparent icon.
        const int side = image.height() - 8;
        painter.drawImage(QRect((image.width() - side) / 2, image.height() - side, side, side), picture);
    }
    return QIcon(QPixmap::fromImage(image));
}

// Finds the portfolio's own pointer for a raw model by comparing addresses, because the descriptor
// call is given that pointer type. The result is null when the model is not among the portfolio's
// canvases.
VTModelPtr sharedCanvas(const VTPortfolio &portfolio, const VTModel *model)
{
    for (const VTModelPtr &canvas : portfolio.models())
        if (canvas.get() == model)
            return canvas;
    return nullptr;
}

// Tells for which types previewFinished() may turn on the preview's background drawing. JPEG, SVG
// and the HTML image map fall to the default and never get it.
bool isImageType(ExportType type)
{
    switch (type) {
    case ExportType::PNG:
    case ExportType::BMP:
    case ExportType::GIF:
    case ExportType::TIFF:
    case ExportType::PSD:
    case ExportType::PDF:
    case ExportType::EPS:
        return true;
    default:
        return false;
    }
}

} // namespace

void ExportViewController::setSavePanel(SavePanel panel)
{
    savePanel() = std::move(panel);
}

ExportViewController::ExportViewController(QWidget *parent)
    : QDialog(parent)
    , m_exportTypeButtons(new QWidget(this))
    , m_exportTypeButtonsLayout(new QHBoxLayout(m_exportTypeButtons))
    , m_panes(new QHBoxLayout)
    , m_settingsScroll(new QScrollArea(this))
    , m_previewPane(new ExportPreviewView)
    , m_settingsPane(new ExportSettingsView)
    , m_exportButton(new QPushButton(tr("Export\u2026"), this))
    , m_cancelButton(new QPushButton(tr("Cancel"), this))
    , m_helpButton(ApplicationHelp::button(HelpAnchor, this))
{
    setObjectName(QStringLiteral("exportSheet"));
    setWindowTitle(tr("Export"));
    m_exportTypeButtons->setObjectName(QStringLiteral("exportTypeButtons"));
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_exportTypeButtonsLayout->setContentsMargins(0, 0, 0, 0);
    m_exportTypeButtonsLayout->setSpacing(2);
    m_exportButton->setDefault(true);
    m_exportButton->setEnabled(false);
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(PreviewDelayMilliseconds);
    connect(&m_previewTimer, &QTimer::timeout, this, &ExportViewController::delayedUpdatePreviewPane);

    m_settingsScroll->setWidgetResizable(true);
    m_settingsScroll->setFrameShape(QFrame::NoFrame);
    m_settingsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_settingsScroll->setFixedWidth(400);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_helpButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_exportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_exportTypeButtons, 0, Qt::AlignHCenter);
    layout->addLayout(m_panes, 1);
    layout->addLayout(buttons);

    connect(m_exportButton, &QPushButton::clicked, this, [this] { finishExport(m_exportButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { closeExportWindow(m_cancelButton); });

    // Loading: the panes are arranged and stacked, and learn the canvas.
    m_settingsPane->arrangeViews();
    // arrangeViews() has already run, so a notification raised during that setup went to the
    // settings pane's empty default callback and caused neither a save nor a preview.
    QPointer<ExportViewController> self(this);
    m_settingsPane->setSettingsDidChange([self] {
        if (!self)
            return;
        // During a restore the panes hold a mix of old and new values, and saving would put that
        // mix into the document. The preview is scheduled either way.
        if (!self->m_isRestoring)
            self->saveExportSettings();
        self->setNeedsRefreshSettings();
    });
    // The pane was created without a parent; the scroll area takes ownership of it here.
    m_settingsScroll->setWidget(m_settingsPane);
    m_panes->addWidget(m_settingsScroll);
    m_panes->addWidget(m_previewPane, 1);
    if (!m_settingsPane->currentModel())
        m_settingsPane->setCurrentModel(m_currentModel);
}

ExportViewController::~ExportViewController()
{
    m_previewTimer.stop();
}

ExportViewController *ExportViewController::beginSheet(TavloWindowController &window)
{
    VTWindow *documentWindow = window.window();
    if (!window.document() || !documentWindow)
        return nullptr;
    auto *sheet = new ExportViewController(documentWindow);
    // The sheet deletes itself when closed, so a caller that keeps the returned pointer needs to
    // guard it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setDocument(window.document());
    GraphicList selection;
    if (const auto viewModel = window.viewModel())
        if (VTSelection *current = viewModel->currentSelection())
            selection = current->selectedGraphics();
    sheet->setWithModel(window.currentModel(), selection);
    sheet->setWindowModality(Qt::WindowModal);
    // 900 is the least width: a hint of 860 gives 900, while 1010 stays 1010.
    sheet->setFixedSize(std::max(sheet->sizeHint().width(), 900), SheetHeight);
    // Opening triggers showEvent(), which reads the document and the descriptors, so both are set
    // above.
    sheet->open();
    return sheet;
}

ExportViewController *ExportViewController::beginSheetForDocument(VTAbstractDocument &document)
{
    // There may be no active window, it may not be a VTWindow, or it may have no controller. In
    // each case the result is null and no sheet opens.
    const std::optional<VTAbstractDocument::ActiveWindow> front = document.activeWindow();
    auto *window = front ? qobject_cast<VTWindow *>(front->window) : nullptr;
    TavloWindowController *controller = window ? window->delegate() : nullptr;
    return controller ? beginSheet(*controller) : nullptr;
}

// Binding ------------------------------------------------------------------------------------

void ExportViewController::setDocument(const std::shared_ptr<VTAbstractDocument> &document)
{
    m_document = document;
    if (!m_document)
        return;
    // The sheet's exports use the document's own settings and run on the export queue.
    VTExportSettings settings = m_document->exportSettings();
    // This edits a copy, so the document sees nothing until setExportSettings() stores it.
    settings.setIgnoreDocumentSettings(false);
    settings.forceMainThread = false;
    m_document->setExportSettings(settings);
}

void ExportViewController::setWithModel(VTModel *model, const GraphicList &selection)
{
    m_currentModel = model;
    m_settingsPane->setCurrentModel(model);
    VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
    // A null model, one without a portfolio, or one its portfolio does not list gives no canvas,
    // and then no descriptor is built.
    const VTModelPtr canvas = portfolio ? sharedCanvas(*portfolio, model) : nullptr;
    if (canvas)
        setPortfolioExportDescriptor(CanvasDescriptors::exportDescriptorWithSelectedModels(*portfolio, {canvas}, selection));
    else
        setPortfolioExportDescriptor(std::nullopt);
}

void ExportViewController::setPortfolioExportDescriptor(std::optional<std::vector<CanvasDescriptor>> descriptor)
{
    m_portfolioExportDescriptor = std::move(descriptor);
    if (!m_portfolioExportDescriptor)
        return;
    // The index is checked on both sides before use. Index 2 of four descriptors gives a list
    // holding just the third; an index out of range leaves the earlier list as it was.
    const int index = ExportHelper::selectedCanvasIndex(*m_portfolioExportDescriptor);
    if (index >= 0 && size_t(index) < m_portfolioExportDescriptor->size())
        m_selectedModelsExportDescriptor = std::vector<CanvasDescriptor> {m_portfolioExportDescriptor->at(size_t(index))};
}

QAbstractButton *ExportViewController::exportTypeButton(ExportType type) const
{
    // Buttons are matched by the number stored in their "tag" property. They are created on the
    // first show, so before that the result is null.
    for (QAbstractButton *button : m_exportTypeButtons->findChildren<QAbstractButton *>())
        if (button->property("tag").toInt() == int(type))
            return button;
    return nullptr;
}

// Appearing ----------------------------------------------------------------------------------

void ExportViewController::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example after minimizing. Together
    // with m_appeared this check keeps the buttons from being added twice.
    if (!m_appeared && !event->spontaneous()) {
        m_appeared = true;
        // The order counts: restoring sets m_exportFileType, which the next call uses to mark a
        // button and the last one to set up the panes.
        restoreViewFromDocumentSettings();
        setupExportTypeButtons();
        selectLastUsedExportType();
    }
    QDialog::showEvent(event);
}

void ExportViewController::markSelected(QAbstractButton *button, bool selected)
{
    button->setChecked(selected);
    button->setDown(false);
    if (auto *tool = qobject_cast<QToolButton *>(button))
        tool->setAutoRaise(!selected);
}

void ExportViewController::setupExportTypeButtons()
{
    for (ExportType type : ExportTypes::exportTypes()) {
        auto *button = new QToolButton(m_exportTypeButtons);
        button->setObjectName(QStringLiteral("exportTypeButton%1").arg(int(type)));
        button->setText(ExportTypes::toolbarTitle(type));
        button->setIcon(typeIcon(type));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setProperty("tag", int(type));
        button->setMinimumWidth(58);
        markSelected(button, false);
        connect(button, &QToolButton::clicked, this, [this, button] { toolbarItemExportTypeChange(button); });
        // Checking a button from code does not emit clicked, so marking the restored type does not
        // start a type change.
        if (type == m_exportFileType) {
            markSelected(button, true);
            m_selectedExportButton = button;
        }
        m_exportTypeButtonsLayout->addWidget(button);
    }
}

void ExportViewController::selectLastUsedExportType()
{
    differentiateForExportType(m_exportFileType);
}

// Choosing a format --------------------------------------------------------------------------

void ExportViewController::toolbarItemExportTypeChange(QAbstractButton *button)
{
    if (m_selectedExportButton && m_selectedExportButton != button)
        markSelected(m_selectedExportButton, false);
    // A click toggles a checkable button, so clicking the type already chosen would uncheck it.
    // This sets the mark again.
    markSelected(button, true);
    m_selectedExportButton = button;
    const std::optional<ExportType> type = ExportTypes::fromRawValue(button->property("tag").toInt());
    if (!type)
        return;
    if (m_document) {
        // Settings are read, changed and stored as a whole, so the other options keep their
        // values.
        VTExportSettings settings = m_document->exportSettings();
        settings.lastExportType = *type;
        m_document->setExportSettings(settings);
    }
    // What save-to writes in place of an image map it cannot make of every canvas.
    VFPreference::preferenceForKey(ExportHelper::LastExportTypeKey)->setStringValue(ExportTypes::typeIdentifier(*type));
    differentiateForExportType(*type);
}

void ExportViewController::differentiateForExportType(ExportType type)
{
    // The type is set before the panes are told, because their change callback saves the options
    // under m_exportFileType.
    m_exportFileType = type;
    // Resolution is stored per type. The pane has to show the new type's value before the
    // notifications below save what it shows; otherwise going from PNG to TIFF would record the
    // PNG resolution for TIFF.
    if (m_document)
        m_settingsPane->setPixelsPerPoint(float(m_document->exportSettings().pixelsPerPointForFileType(type)));
    m_settingsPane->setPortfolioDescriptor(m_portfolioExportDescriptor);
    m_settingsPane->differentiateForExportType(type);
    m_previewPane->differentiateForExportType(type);
    m_settingsPane->differentiateForExportType(type);
    if (isVisible())
        m_settingsPane->setFocus();
}

// Settings -----------------------------------------------------------------------------------

void ExportViewController::restoreViewFromDocumentSettings()
{
    if (!m_document)
        return;
    // The setters below may notify, and the flag stops the callback from writing to the document
    // while it is being read. It must be cleared at the end, or later edits would not be saved.
    m_isRestoring = true;
    const VTExportSettings &settings = m_document->exportSettings();
    ExportSettingsView &pane = *m_settingsPane;
    pane.setUseArtboards(settings.useArtboardsForSaveOperation(2));
    // The type has to be known before the resolution is looked up for it further down.
    m_exportFileType = settings.lastExportType;
    pane.setExportArea(settings.exportAreaType);
    pane.setResolutionUnits(settings.resolutionUnits);
    pane.setHtmlImageType(settings.HTMLImageType);
    pane.setFlatOption(settings.tavloDocumentFormat);
    pane.setCompressOnDisk(settings.exportTavloCompress);
    pane.setReadOnly(settings.exportTavloReadOnly);
    pane.setCopyLinkedImages(settings.exportTavloCopyLinkedImages);
    pane.setTavloSubTypeExtension(settings.fileFormat);
    pane.setIncludeNonPrintingLayers(settings.exportNonPrintingLayers);
    pane.setIncludeNotes(settings.exportNotes);
    pane.setCreateSinglePDF(settings.multiPageExport);
    pane.setIncludeMargin(settings.borderSpace);
    pane.setMargin(settings.borderAmount);
    pane.setIncludeBackgroundGraphic(settings.drawTIFFBackground);
    pane.setPixelsPerPoint(float(settings.pixelsPerPointForFileType(m_exportFileType)));
    // The stored pairs pass through rowsFromPairs() and are then handed over as scale and suffix,
    // so the restored rows are scaled ones.
    std::vector<std::pair<float, QString>> sizes;
    for (const ExportInforming &row : ExportSizeRows::rowsFromPairs(settings.exportSizes))
        sizes.emplace_back(row.scale(), row.suffix());
    pane.setExportSizes(sizes);
    m_isRestoring = false;
}

void ExportViewController::saveExportSettings()
{
    if (!m_document)
        return;
    const ExportSettingsView &pane = *m_settingsPane;
    // Starting from the stored settings keeps values for which the panes have no control.
    VTExportSettings settings = m_document->exportSettings();
    settings.setUseArtboards(pane.useArtboards());
    settings.lastExportType = m_exportFileType;
    settings.exportAreaType = pane.exportArea();
    settings.resolutionUnits = pane.resolutionUnits();
    settings.HTMLImageType = pane.htmlImageType();
    settings.tavloDocumentFormat = pane.flatOption();
    settings.exportTavloCompress = pane.compressOnDisk();
    settings.exportTavloReadOnly = pane.readOnly();
    settings.exportTavloCopyLinkedImages = pane.copyLinkedImages();
    settings.fileFormat = pane.tavloSubTypeExtension();
    settings.exportNonPrintingLayers = pane.includeNonPrintingLayers();
    settings.exportNotes = pane.includeNotes();
    settings.multiPageExport = pane.createSinglePDF();
    settings.borderSpace = pane.includeMargin();
    settings.borderAmount = pane.margin();
    // The loop appends, so without clearing, two sizes would have become four after the next save.
    settings.exportSizes.clear();
    for (const auto &[scale, suffix] : pane.exportSizes())
        settings.exportSizes.emplace_back(double(scale), suffix);
    // For types outside this condition the pane's resolution is not written, and the value stored
    // for them stays as it is.
    if (int(m_exportFileType) < 5 || m_exportFileType == ExportType::HTMLImageMap)
        settings.setPixelsPerPoint(double(pane.pixelsPerPoint()), m_exportFileType);
    settings.drawTIFFBackground = pane.includeBackgroundGraphic();
    m_document->setExportSettings(settings);
}

// Previews -----------------------------------------------------------------------------------

void ExportViewController::setNeedsRefreshSettings()
{
    // Starting a running timer begins its delay anew, so a burst of ten quick changes leads to one
    // preview, counted from the last change.
    m_previewTimer.start();
}

void ExportViewController::delayedUpdatePreviewPane()
{
    beginTempExportOperation();
}

QString ExportViewController::tempExportURL(ExportType type) const
{
    // The native format has sub-types with their own extensions, chosen in the pane; for other
    // types the type itself gives the extension, or none.
    std::optional<QString> extension = type == ExportType::Native
                                           ? std::optional<QString>(ExportEnums::stringValue(m_settingsPane->tavloSubTypeExtension()))
                                           : ExportTypes::preferredFileExtension(type);
    QString name;
    // completeBaseName() drops only the last extension, so "Plan.v2.png" gives "Plan.v2". A
    // document not yet saved uses its display name.
    if (m_document && !m_document->fileURL().isEmpty())
        name = QFileInfo(m_document->fileURL()).completeBaseName();
    else if (m_document)
        name = m_document->displayName();
    // A name is one path component: a slash becomes the colon it stands for elsewhere.
    name.replace(QLatin1Char('/'), QLatin1Char(':')).remove(QChar(0));
    // The test comes after the replacement, which can leave the name empty, and before the
    // extension is added, since "..", once followed by ".png", would no longer match.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = tr("Untitled");
    if (extension && !extension->isEmpty())
        name += QLatin1Char('.') + *extension;
    return QDir(m_temporaryFolder.path()).filePath(name);
}

void ExportViewController::beginTempExportOperation()
{
    if (!m_document || !m_temporaryFolder.isValid())
        return;
    m_previewPane->didStartNewPreview();
    // Export stays off until previewFinished() has a result to offer.
    m_exportButton->setEnabled(false);
    // Every preview of a type goes to the same place, so that the pane finds the file it
    // showed again; a write replaces the earlier file in one step, never while Export moves it.
    ++m_previewSerial;
    // The callbacks below hold this number by value. If it differs from m_previewSerial when they
    // run, a later preview has taken over and they do nothing.
    const int serial = m_previewSerial;
    ExportHelper::Request request;
    request.path = tempExportURL(m_exportFileType);
    request.type = m_exportFileType;
    request.sizes = m_settingsPane->exportSizeRows();
    request.selectedModelsExportDescriptor = m_selectedModelsExportDescriptor;
    request.portfolioExportDescriptor = m_portfolioExportDescriptor;
    m_exportHelper = std::make_unique<ExportHelper>(*m_document);
    // Set before the export is queued, so that previewFinished() is what clears it, even if the
    // result comes quickly.
    m_previewRunning = true;
    emit previewExportStarted();
    QPointer<ExportViewController> self(this);
    // A preview that fails says why, on the sheet and under the empty preview.
    m_exportHelper->setErrorPresenter([self, serial](const Error &error) {
        if (!self || serial != self->m_previewSerial)
            return;
        self->m_previewPane->imageSizeLabel()->setText(error.localizedDescription());
        self->presentError(error);
    });
    Error error;
    const bool queued = m_exportHelper->replaceQueuedExport(
        request,
        [self, serial](const QStringList &urls, const std::optional<QString> &url, int count, int countPerSize) {
            if (self)
                self->previewFinished(serial, urls, url, count, countPerSize);
        },
        &error);
    // With nothing queued no completion will arrive, so the preview is finished by hand with no
    // files. That clears m_previewRunning and a waiting export. The error text is set afterwards
    // so that finishing cannot replace it.
    if (!queued) {
        std::printf("Error exporting %s\n", qPrintable(error.toString()));
        std::fflush(stdout);
        previewFinished(serial, {}, std::nullopt, 1, 1);
        m_previewPane->imageSizeLabel()->setText(error.localizedDescription());
    }
}

void ExportViewController::previewFinished(int serial, const QStringList &urls, const std::optional<QString> &url,
                                           int count, int countPerSize)
{
    // A newer preview has started since this one was queued: its result is what counts.
    if (serial != m_previewSerial)
        return;
    m_previewRunning = false;
    // Both counts go in before the single-PDF choice is read. The second call also decides whether
    // the create-options pane is visible.
    m_settingsPane->setSinglePageFileCount(count);
    m_settingsPane->setSingleFilePageCount(countPerSize);
    m_previewPane->setPageCount(m_settingsPane->createSinglePDF()
                                        && m_settingsPane->exportArea() == VTExportAreaType::EntireDocument
                                    ? countPerSize
                                    : 0);
    const VTExportSettings settings = m_document ? m_document->exportSettings() : VTExportSettings();
    // A PNG without background graphic gets the drawn background, and so does one with artboards
    // on. A PNG with the graphic and no artboards does not, and a JPEG does not under any options.
    const bool pattern = settings.useArtboardsForSaveOperation(2) || !settings.drawTIFFBackground;
    // The button test and removeOtherPreviews() below both read this, so it has to be set first.
    m_exportURL = url;
    m_previewPane->imageView()->setDrawBackground(isImageType(m_exportFileType) && pattern);
    m_previewPane->didFinishPreview(urls);
    // Both a path and a loaded picture are needed, so a failed preview leaves Export disabled.
    m_exportButton->setEnabled(m_exportURL && !m_previewPane->imageView()->image().isNull());
    removeOtherPreviews();
    emit previewExportFinished();
    if (m_exportAfterPreview) {
        // The request is cleared whether or not the preview worked. A failed one therefore does
        // not make the save panel pop up after some later preview.
        m_exportAfterPreview = false;
        if (m_exportButton->isEnabled())
            runSavePanel(m_exportButton);
    }
}

void ExportViewController::removeOtherPreviews()
{
    // Previews of other types (or other names) are not shown any more.
    const QDir folder(m_temporaryFolder.path());
    // Only file names are compared, as previews lie directly in the folder. Without a result
    // nothing matches, and the earlier previews go as well; entries that begin with a dot are left
    // in place.
    const QString kept = m_exportURL ? QFileInfo(*m_exportURL).fileName() : QString();
    for (const QString &entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry != kept && !entry.startsWith(QLatin1Char('.')))
            VFRemoveItem(folder.filePath(entry), nullptr);
}

// Finishing ----------------------------------------------------------------------------------

bool ExportViewController::commitEditing()
{
    QWidget *focus = QApplication::focusWidget();
    // Focus outside the sheet means there is no edit here to finish.
    if (!focus || !isAncestorOf(focus))
        return true;
    // Focus may sit on a widget inside a VTAbstractTextField, so the parents are searched up to
    // the sheet.
    for (QWidget *widget = focus; widget && widget != this; widget = widget->parentWidget()) {
        if (auto *field = qobject_cast<VTAbstractTextField *>(widget)) {
            if (field->endEditing())
                return true;
            // A refused edit keeps its text selected for correction, and the false result makes
            // finishExport() stop.
            field->lineEdit()->selectAll();
            return false;
        }
    }
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        // The colon rule concerns only fields in the sizes pane; other plain line edits are
        // accepted as they are.
        if (ExportSizesView *sizes = m_settingsPane->exportSizesView(); sizes->isAncestorOf(line)
                                                                          && !sizes->textShouldEndEditing(line->text())) {
            line->selectAll();
            return false;
        }
        // Leaving the field ends its edit, as Return does.
        emit line->editingFinished();
        // Losing focus can emit editingFinished once more. The suffix and target handlers absorb
        // that by comparing with the stored row.
        m_settingsPane->setFocus();
    }
    return true;
}

void ExportViewController::finishExport(QObject *sender)
{
    // m_moving keeps a second click from moving the same file twice.
    if (!m_exportURL || m_moving)
        return;
    if (!commitEditing())
        return;
    // The options changed since the last finished preview (or it is still running): export
    // what the sheet now shows, not the older file.
    if (m_previewTimer.isActive() || m_previewRunning) {
        m_previewTimer.stop();
        // previewFinished() picks this up and opens the save panel itself, so nothing more happens
        // here.
        m_exportAfterPreview = true;
        // A fresh one, even when one runs: another sheet's preview may have replaced it.
        beginTempExportOperation();
        return;
    }
    runSavePanel(sender);
}

void ExportViewController::runSavePanel(QObject *sender)
{
    if (!m_exportURL)
        return;
    // The path is copied because a later preview may change m_exportURL while the panel is open.
    const QString from = *m_exportURL;
    const QFileInfo result(from);
    QString suggested;
    QStringList filters;
    // An SVG result can be a folder: "Plan.svg" is then suggested as "Plan", without a filter. A
    // file such as "Plan.png" is suggested whole, with a "*.png" filter.
    if (m_exportFileType == ExportType::SVG && result.isDir()) {
        suggested = result.completeBaseName();
    } else {
        suggested = result.fileName();
        if (!result.suffix().isEmpty() && !result.isDir())
            filters << QStringLiteral("%1 (*.%2)").arg(ExportTypes::toolbarTitle(m_exportFileType), result.suffix());
    }
    QPointer<ExportViewController> self(this);
    QPointer<QObject> origin(sender);
    // Both kinds of panel answer through this function. No value or an empty one means the user
    // cancelled, and the sheet stays open.
    auto done = [self, origin, from](std::optional<QString> chosen) {
        if (!self || !chosen || chosen->isEmpty())
            return;
        self->m_moving = true;
        const QString to = *chosen;
        // Moving on a pool thread keeps the sheet responsive while the disk works.
        QThreadPool::globalInstance()->start([self, origin, from, to] {
            Error error;
            const bool moved = ExportHelper::moveExport(from, to, false, &error);
            // The application is the context because the sheet may be deleted during the move. The
            // guarded pointer is tested on the GUI thread, where sheets are deleted.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, origin, to, moved, error] {
                    if (!self)
                        return;
                    self->m_moving = false;
                    emit self->exportMoved(to, moved);
                    // Closing comes before the error, so that presentError() finds the sheet
                    // hidden and picks the document window. Deletion on close is deferred, which
                    // leaves self usable for that call.
                    self->closeExportWindow(origin ? origin.data() : self->m_exportButton);
                    if (!moved)
                        self->presentError(error);
                },
                Qt::QueuedConnection);
        });
    };
    // An installed panel replaces the dialog completely and is responsible for calling done.
    if (savePanel()) {
        savePanel()(*this, suggested, filters, done);
        return;
    }
    auto *dialog = new QFileDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    //: export panel filename label
    dialog->setLabelText(QFileDialog::FileName, tr("Export As:"));
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    dialog->selectFile(suggested);
    dialog->setWindowModality(Qt::WindowModal);
    // With the sheet as context, the answer is dropped if the sheet goes first. The result code is
    // tested because a cancelled dialog can still report selected files.
    connect(dialog, &QFileDialog::finished, this, [dialog, done](int result) {
        const QStringList files = dialog->selectedFiles();
        done(result == QDialog::Accepted && !files.isEmpty() ? std::optional<QString>(files.front()) : std::nullopt);
    });
    dialog->open();
}

void ExportViewController::closeExportWindow(QObject *sender)
{
    // Every close other than through the Export button cancels the whole export queue, including a
    // preview still waiting there.
    if (sender != m_exportButton)
        ExportHelper::exportQueue().cancelAllOperations();
    // A timer left running could start another preview after the sheet has closed.
    m_previewTimer.stop();
    done(sender == m_exportButton ? QDialog::Accepted : QDialog::Rejected);
}

void ExportViewController::reject()
{
    // Escape arrives here through QDialog and so takes the same path as Cancel.
    // closeExportWindow() ends in done() and not in reject(), so there is no loop.
    closeExportWindow(m_cancelButton);
}

void ExportViewController::presentError(const Error &error)
{
    // On the sheet while it is up, else on the document window it was shown on.
    QPointer<QWidget> window(isVisible() ? static_cast<QWidget *>(this) : parentWidget());
    // The window is chosen at the time of the call, but the message is shown later from the event
    // loop. By then it may be hidden or deleted, so both are checked again; the text is printed in
    // either case.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window, error] {
            std::printf("Error exporting %s\n", qPrintable(error.toString()));
            std::fflush(stdout);
            if (window && window->isVisible())
                VTAbstractDocument::presentError(error, window);
        },
        Qt::QueuedConnection);
}
