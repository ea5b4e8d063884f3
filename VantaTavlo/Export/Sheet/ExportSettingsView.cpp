/*
 * Builds the column of option panes on the export sheet and keeps it in step with the chosen
 * export type. The option getters and setters forward to the pane that holds the value, so no copy
 * of an option is kept here. arrangeViews() must run before size rows are read or written, because
 * installing the change callback in the sizes pane is what creates its model. From then on a
 * change in a pane reaches somethingChanged(), which brings the format pane up to date and then
 * notifies the owner.
 */
#include "ExportSettingsView.h"

#include "CreateOptionsView.h"
#include "ExportAreaView.h"
#include "ExportFormatView.h"
#include "ExportSizesView.h"
#include "ImageSettingsView.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QVBoxLayout>

namespace {

/// Which panes show for a type: format, area, image, sizes (create options always start hidden).
struct PaneSet
{
    bool image;
    bool sizes;
};

// PNG gives {true, true}, PDF gives {false, true} and SVG gives {false, false}. The switch has no
// default: types that show neither pane break out to the final return, and a value outside the
// enum would end there too.
PaneSet panesFor(ExportType type)
{
    switch (type) {
    case ExportType::PNG:
    case ExportType::JPEG:
    case ExportType::BMP:
    case ExportType::GIF:
    case ExportType::TIFF:
    case ExportType::EPS:
    case ExportType::HTMLImageMap:
        return {true, true};
    case ExportType::PSD:
    case ExportType::PDF:
        return {false, true};
    case ExportType::OutlinerXML:
    case ExportType::Native:
    case ExportType::SVG:
    case ExportType::VisioXML:
        break;
    }
    return {false, false};
}

} // namespace

ExportSettingsView::ExportSettingsView(QWidget *parent)
    : QWidget(parent)
    , m_imageSettingsView(new ImageSettingsView(this))
    , m_exportSizesView(new ExportSizesView(this))
    , m_exportAreaView(new ExportAreaView(this))
    , m_exportFormatView(new ExportFormatView(this))
    , m_createOptionsView(new CreateOptionsView(this))
{
    setObjectName(QStringLiteral("exportSettingsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    // The format pane heads the column; arrangeViews() stacks the others under it.
    layout->addWidget(m_exportFormatView);
    m_stackView = new QVBoxLayout;
    m_stackView->setSpacing(10);
    layout->addLayout(m_stackView);
    layout->addStretch(1);
    m_createOptionsView->hide();
}

void ExportSettingsView::setSingleFilePageCount(int count)
{
    // setCounts() takes both numbers, so each setter stores its own and passes the last known
    // value of the other, which is 1 until it is set.
    m_singleFilePageCount = count;
    m_createOptionsView->setCounts(m_singleFilePageCount, m_singlePageFileCount);
    // A count of 1 hides the pane and 3 shows it. differentiateForExportType() puts the pane among
    // the hidden ones again, so after a type change a new count has to arrive before it reappears.
    m_createOptionsView->setHidden(count < 2);
}

void ExportSettingsView::setSinglePageFileCount(int count)
{
    // Visibility is left alone here, since the page count of a single file alone decides it.
    m_singlePageFileCount = count;
    m_createOptionsView->setCounts(m_singleFilePageCount, m_singlePageFileCount);
}

void ExportSettingsView::setCurrentModel(VTModel *model)
{
    m_currentModel = model;
    m_exportAreaView->exportAreaPopupOneRow()->setCurrentModel(model);
    m_exportAreaView->marginOptionView()->setCanvas(model);
}

void ExportSettingsView::setPortfolioDescriptor(std::optional<std::vector<CanvasDescriptor>> descriptor)
{
    // The field takes its copy first, because the parameter is moved away on the next line.
    m_portfolioDescriptor = descriptor;
    m_exportAreaView->setPortfolioDescriptor(std::move(descriptor));
}

void ExportSettingsView::arrangeViews()
{
    // A second run would install the callbacks again, and the sizes pane answers a new callback
    // with a fresh model, which would discard the rows the user has set.
    if (m_arranged)
        return;
    m_arranged = true;
    // The panes keep copies of this callback. The guarded pointer turns a late call into a no-op
    // once this view is gone.
    QPointer<ExportSettingsView> self(this);
    const auto changed = [self] {
        if (self)
            self->somethingChanged();
    };
    m_exportFormatView->setSettingsDidChange(changed);
    m_exportAreaView->setSettingsDidChange(changed);
    m_imageSettingsView->setSettingsDidChange(changed);
    m_exportSizesView->setSettingsDidChange(changed);
    m_createOptionsView->setSettingsDidChange(changed);
    // The order of this list is the order from top to bottom on screen.
    for (QWidget *pane : std::initializer_list<QWidget *> {m_exportAreaView, m_createOptionsView,
                                                           m_imageSettingsView, m_exportSizesView})
        m_stackView->addWidget(pane);
}

void ExportSettingsView::differentiateForExportType(ExportType type)
{
    m_exportType = type;
    m_exportFormatView->setArtboardExport(useArtboards());
    // The hidden set is this set minus the shown one, so a pane missing here would never be
    // hidden. For PDF the shown panes are format, area and sizes, which leaves image settings and
    // create options to hide. Create options are never added to the shown set.
    const QSet<QWidget *> all = {m_exportFormatView, m_exportAreaView, m_imageSettingsView, m_exportSizesView,
                                 m_createOptionsView};
    const PaneSet panes = panesFor(type);
    QSet<QWidget *> shown = {m_exportFormatView, m_exportAreaView};
    if (panes.image)
        shown.insert(m_imageSettingsView);
    if (panes.sizes)
        shown.insert(m_exportSizesView);
    // Only visible panes that implement ExportTypeDifferentiable hear of the type; the cast gives
    // null for others. A hidden pane keeps the state of the last type it was told about.
    for (QWidget *pane : shown)
        if (auto *differentiable = dynamic_cast<ExportTypeDifferentiable *>(pane))
            differentiable->differentiateForExportType(type);
    ExportViews::hideWithViews(all - shown);
    ExportViews::showWithViews(shown);
    // Ending here makes a type change reach the owner by the same route as an option change.
    somethingChanged();
}

void ExportSettingsView::somethingChanged()
{
    // The image type matters to the format pane only for an image map. Passing nullopt otherwise
    // clears a value left from an earlier type.
    if (m_exportType == ExportType::HTMLImageMap)
        m_exportFormatView->setHtmlImageType(m_imageSettingsView->htmlImageType());
    else
        m_exportFormatView->setHtmlImageType(std::nullopt);
    // The area pane holds the artboard switch, but the format pane depends on it too. Copying it
    // before the notification lets a listener read panes that agree.
    m_exportFormatView->setArtboardExport(useArtboards());
    ExportViews::notify(m_settingsDidChange);
}

bool ExportSettingsView::createSinglePDF() const { return m_createOptionsView->createSinglePDF(); }
void ExportSettingsView::setCreateSinglePDF(bool single) { m_createOptionsView->setCreateSinglePDF(single); }
bool ExportSettingsView::compressOnDisk() const { return m_exportFormatView->compressOnDisk(); }
void ExportSettingsView::setCompressOnDisk(bool on) { m_exportFormatView->setCompressOnDisk(on); }
bool ExportSettingsView::readOnly() const { return m_exportFormatView->readOnly(); }
void ExportSettingsView::setReadOnly(bool on) { m_exportFormatView->setReadOnly(on); }
bool ExportSettingsView::copyLinkedImages() const { return m_exportFormatView->copyLinkedImages(); }
void ExportSettingsView::setCopyLinkedImages(bool on) { m_exportFormatView->setCopyLinkedImages(on); }
VTDocumentFormat ExportSettingsView::flatOption() const { return m_exportFormatView->flatOption(); }
void ExportSettingsView::setFlatOption(VTDocumentFormat format) { m_exportFormatView->setFlatOption(format); }
TavloFileExtension ExportSettingsView::tavloSubTypeExtension() const { return m_exportFormatView->tavloSubTypeExtension(); }
void ExportSettingsView::setTavloSubTypeExtension(TavloFileExtension extension)
{
    m_exportFormatView->setTavloSubTypeExtension(extension);
}
VTExportAreaType ExportSettingsView::exportArea() const { return m_exportAreaView->exportArea(); }
void ExportSettingsView::setExportArea(VTExportAreaType area) { m_exportAreaView->setExportArea(area); }
bool ExportSettingsView::useArtboards() const { return m_exportAreaView->useArtboards(); }
void ExportSettingsView::setUseArtboards(bool use) { m_exportAreaView->setUseArtboards(use); }
HTMLImageMapImageType ExportSettingsView::htmlImageType() const { return m_imageSettingsView->htmlImageType(); }
void ExportSettingsView::setHtmlImageType(HTMLImageMapImageType type) { m_imageSettingsView->setHtmlImageType(type); }
float ExportSettingsView::pixelsPerPoint() const { return m_imageSettingsView->pixelsPerPoint(); }
void ExportSettingsView::setPixelsPerPoint(float pixelsPerPoint) { m_imageSettingsView->setPixelsPerPoint(pixelsPerPoint); }
ResolutionUnits ExportSettingsView::resolutionUnits() const { return m_imageSettingsView->resolutionUnits(); }
void ExportSettingsView::setResolutionUnits(ResolutionUnits units) { m_imageSettingsView->setResolutionUnits(units); }
float ExportSettingsView::margin() const { return m_exportAreaView->marginAmount(); }
void ExportSettingsView::setMargin(float points) { m_exportAreaView->setMarginAmount(points); }
bool ExportSettingsView::includeMargin() const { return m_exportAreaView->includeMargin(); }
void ExportSettingsView::setIncludeMargin(bool include) { m_exportAreaView->setIncludeMargin(include); }
bool ExportSettingsView::includeNonPrintingLayers() const { return m_exportAreaView->includeNonPrintingLayers(); }
void ExportSettingsView::setIncludeNonPrintingLayers(bool include) { m_exportAreaView->setIncludeNonPrintingLayers(include); }
bool ExportSettingsView::includeNotes() const { return m_exportFormatView->includeNotes(); }
void ExportSettingsView::setIncludeNotes(bool include) { m_exportFormatView->setIncludeNotes(include); }
bool ExportSettingsView::includeBackgroundGraphic() const { return !m_exportFormatView->useTransparency(); }
void ExportSettingsView::setIncludeBackgroundGraphic(bool include) { m_exportFormatView->setUseTransparency(!include); }

std::vector<std::pair<float, QString>> ExportSettingsView::exportSizes() const
{
    // A pair has no place for a target size, so a fit-to-size row is reduced to its scale and
    // suffix. Use exportSizeRows() where the whole row is needed.
    std::vector<std::pair<float, QString>> sizes;
    for (const ExportInforming &row : m_exportSizesView->exports())
        sizes.emplace_back(row.scale(), row.suffix());
    return sizes;
}

void ExportSettingsView::setExportSizes(const std::vector<std::pair<float, QString>> &sizes)
{
    // The list replaces all rows: (1, "") and (2, "@2x") leave exactly two scaled rows. Before
    // arrangeViews() the sizes pane has no model and ignores the call.
    ExportSizes rows;
    for (const auto &[scale, suffix] : sizes)
        rows.push_back(ScaledExport {scale, suffix});
    m_exportSizesView->setExports(rows);
}

ExportSizes ExportSettingsView::exportSizeRows() const
{
    return m_exportSizesView->exports();
}
