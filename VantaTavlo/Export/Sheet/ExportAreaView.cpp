#include "ExportAreaView.h"

#include "Gadgets/UnitTextField.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>


namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportAreaView", text);
}

bool isShown(const QWidget *widget)
{
    return !widget->isHidden();
}

/// A popup that validates its items each time it opens.
class AreaComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> aboutToShow;

    void showPopup() override
    {
        if (aboutToShow)
            aboutToShow();
        QComboBox::showPopup();
    }
};

bool isDocumentFormat(ExportType type)
{
    return type == ExportType::OutlinerXML || type == ExportType::Native || type == ExportType::VisioXML;
}

bool hasFixedArea(ExportType type)
{
    return type == ExportType::PSD || type == ExportType::Native || type == ExportType::VisioXML;
}

bool liesOnArtboardLayer(const GraphicPtr &graphic)
{
    const VTLayer *layer = graphic ? graphic->layer() : nullptr;
    return layer && layer->isArtboardLayer();
}

} // namespace

// Descriptor facts ---------------------------------------------------------------------------

namespace ExportAreas {

Plurality add(Plurality a, Plurality b)
{
    if (a == Plurality::None)
        return b;
    if (b == Plurality::None)
        return a;
    return Plurality::Several;
}

Plurality artboardPlurality(const VTModel &canvas)
{
    int count = 0;
    for (const VTLayerPtr &layer : canvas.combinedLayers()) {
        if (!layer || !layer->isVisible())
            continue;
        const VTLayerPtr master = layer->isClone() ? static_cast<const VTLayerClone &>(*layer).masterLayer() : layer;
        if (master && master->isArtboardLayer())
            count += int(master->graphics().size());
    }
    return count == 0 ? Plurality::None : count == 1 ? Plurality::One : Plurality::Several;
}

int graphicCount(const CanvasDescriptor &descriptor)
{
    return descriptor.canvas ? int(descriptor.canvas->graphics().size()) : 0;
}

QString title(VTExportAreaType area)
{
    switch (area) {
    case VTExportAreaType::Selection:
        //: option to export the current selection from a single canvas
        return tr("Selection (Current Canvas)");
    case VTExportAreaType::AllObjects:
        //: option to export all objects on the current canvas
        return tr("All Objects (Current Canvas)");
    case VTExportAreaType::CurrentCanvas:
        //: option to export the current canvas
        return tr("Current Canvas");
    case VTExportAreaType::EntireDocument:
        //: option to export entire document
        return tr("Entire Document");
    case VTExportAreaType::CanvasRange:
        break;
    }
    return {};
}

} // namespace ExportAreas

// Area popup ---------------------------------------------------------------------------------

AreaPopupView::AreaPopupView(QWidget *parent)
    : QWidget(parent)
{
    auto *combo = new AreaComboBox(this);
    m_popup = combo;
    m_popup->setObjectName(QStringLiteral("exportAreaPopup"));
    combo->aboutToShow = [this] { validateMenuItems(); };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("Export:"), this);
    layout->addWidget(label);
    layout->addWidget(m_popup, 1);
    for (VTExportAreaType area : {VTExportAreaType::EntireDocument, VTExportAreaType::CurrentCanvas,
                                  VTExportAreaType::AllObjects, VTExportAreaType::Selection})
        m_popup->addItem(ExportAreas::title(area), int(area));
    connect(m_popup, &QComboBox::activated, this, &AreaPopupView::areaOptionSelected);
}

VTExportAreaType AreaPopupView::selectedArea() const
{
    const QVariant tag = m_popup->currentData();
    return tag.isValid() ? VTExportAreaType(tag.toInt()) : VTExportAreaType::EntireDocument;
}

void AreaPopupView::selectArea(VTExportAreaType area)
{
    const int index = m_popup->findData(int(area));
    if (index >= 0)
        m_popup->setCurrentIndex(index);
}

void AreaPopupView::areaOptionSelected(int index)
{
    const QVariant tag = m_popup->itemData(index);
    if (tag.isValid() && didSetExportArea)
        didSetExportArea(VTExportAreaType(tag.toInt()));
}

void AreaPopupView::differentiateForExportType(ExportType type)
{
    m_exportType = type;
    if (!m_portfolioDescriptor)
        return;
    if (hasFixedArea(type)) {
        selectArea(VTExportAreaType::EntireDocument);
        m_popup->setEnabled(false);
        return;
    }
    m_popup->setEnabled(true);
    if (m_popup->currentIndex() < 0)
        return;
    const VTExportAreaType selected = selectedArea();
    for (const CanvasDescriptor &descriptor : *m_portfolioDescriptor) {
        if (!descriptor.isSelectedCanvas)
            continue;
        const int count = ExportAreas::graphicCount(descriptor);
        if (descriptor.selectedGraphics.empty() && selected == VTExportAreaType::Selection) {
            selectArea(count != 0 ? VTExportAreaType::AllObjects : VTExportAreaType::CurrentCanvas);
            return;
        }
        if (count == 0 && selected == VTExportAreaType::AllObjects) {
            selectArea(VTExportAreaType::CurrentCanvas);
            return;
        }
    }
}

bool AreaPopupView::validateMenuItem(int index)
{
    const VTExportAreaType area = VTExportAreaType(m_popup->itemData(index).toInt());
    bool allowed = true;
    if (m_exportType && hasFixedArea(*m_exportType)) {
        allowed = false;
    } else if (m_portfolioDescriptor) {
        if (area == VTExportAreaType::Selection) {
            for (const CanvasDescriptor &descriptor : *m_portfolioDescriptor) {
                if (std::any_of(descriptor.selectedGraphics.begin(), descriptor.selectedGraphics.end(),
                                liesOnArtboardLayer))
                    allowed = false;
                else if (descriptor.isSelectedCanvas)
                    allowed = !descriptor.selectedGraphics.empty();
            }
        } else if (area == VTExportAreaType::AllObjects) {
            allowed = m_currentModel && !m_currentModel->graphics().empty();
        }
    }
    if (auto *model = qobject_cast<QStandardItemModel *>(m_popup->model()))
        if (QStandardItem *item = model->item(index))
            item->setEnabled(allowed);
    if (!allowed && index == m_popup->currentIndex()) {
        selectArea(VTExportAreaType::EntireDocument);
        // What the popup shows is what gets exported and saved.
        if (didSetExportArea)
            didSetExportArea(VTExportAreaType::EntireDocument);
    }
    return allowed;
}

void AreaPopupView::validateMenuItems()
{
    for (int index = 0; index < m_popup->count(); ++index)
        validateMenuItem(index);
}

// Margin row ---------------------------------------------------------------------------------

MarginOptionView::MarginOptionView(QWidget *parent)
    : QWidget(parent), m_checkbox(new QCheckBox(tr("Margin:"), this)), m_stepper(new UnitTextField(this))
{
    m_checkbox->setObjectName(QStringLiteral("marginCheckbox"));
    m_stepper->setObjectName(QStringLiteral("marginField"));
    m_stepper->allowPercentages(false);
    m_stepper->allowNegativeNumbers(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkbox);
    layout->addWidget(m_stepper, 1);
    connect(m_checkbox, &QCheckBox::clicked, this, [this] { ExportViews::notify(settingsDidChange); });
    connect(m_stepper, &UnitTextField::action, this, [this] {
        ExportViews::notify(settingsDidChange);
        setMarginPoints(marginPoints());
    });
    formatMarginString();
    setMarginPoints(0);
}

void MarginOptionView::setCanvas(VTModel *canvas)
{
    const double points = marginPoints();
    m_canvas = canvas;
    formatMarginString();
    setMarginPoints(points);
}

void MarginOptionView::formatMarginString()
{
    // The canvas's own units; a canvas without a drawing scale counts in points.
    std::shared_ptr<VTScale> scale = m_canvas ? m_canvas->displayScale() : nullptr;
    m_scale = scale && !scale->isDisabled() ? scale : VTScale::unitPointScale();
    m_stepper->setScale(m_scale);
}

double MarginOptionView::marginPoints() const
{
    return std::max(0.0, m_stepper->doubleValue());
}

void MarginOptionView::setMarginPoints(double points)
{
    m_stepper->setDoubleValue(points);
}

// Area pane ----------------------------------------------------------------------------------

ExportAreaView::ExportAreaView(QWidget *parent)
    : QWidget(parent)
    , m_popupRow(new AreaPopupView(this))
    , m_nonPrintingCheckbox(new QCheckBox(tr("Include non-printing layers"), this))
    , m_slicesCheckbox(new QCheckBox(tr("Export each artboard as its own image"), this))
    , m_marginRow(new MarginOptionView(this))
    , m_rangeView(new QWidget(this))
{
    setObjectName(QStringLiteral("exportAreaView"));
    m_nonPrintingCheckbox->setObjectName(QStringLiteral("nonPrintingLayersCheckbox"));
    m_slicesCheckbox->setObjectName(QStringLiteral("slicesCheckbox"));
    m_rangeView->setObjectName(QStringLiteral("rangeView"));
    auto *range = new QHBoxLayout(m_rangeView);
    range->setContentsMargins(0, 0, 0, 0);
    range->addWidget(new QLabel(tr("Canvases"), m_rangeView));
    range->addWidget(new QLineEdit(m_rangeView));
    range->addWidget(new QLabel(tr("to"), m_rangeView));
    range->addWidget(new QLineEdit(m_rangeView));
    m_rangeView->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_popupRow);
    layout->addWidget(m_nonPrintingCheckbox);
    layout->addWidget(m_slicesCheckbox);
    layout->addWidget(m_marginRow);
    layout->addWidget(m_rangeView);
    // The rows' heights, as minimums: fonts here are taller than the rows were drawn for.
    m_popupRow->setMinimumHeight(21);
    m_slicesCheckbox->setMinimumHeight(14);
    m_nonPrintingCheckbox->setMinimumHeight(16);

    m_popupRow->didSetExportArea = [this](VTExportAreaType area) { updateOptions(area); };
    for (QCheckBox *box : {m_nonPrintingCheckbox, m_slicesCheckbox})
        connect(box, &QCheckBox::clicked, this, [this] { somethingChanged(); });
    m_marginRow->settingsDidChange = [this] { somethingChanged(); };
}

void ExportAreaView::setSettingsDidChange(std::function<void()> callback)
{
    m_settingsDidChange = std::move(callback);
    m_marginRow->settingsDidChange = [this] { somethingChanged(); };
}

VTExportAreaType ExportAreaView::exportArea() const
{
    return m_popupRow->selectedArea();
}

void ExportAreaView::setExportArea(VTExportAreaType area)
{
    m_popupRow->selectArea(area);
    updateOptions(area);
    somethingChanged();
}

bool ExportAreaView::useArtboards() const
{
    return isShown(m_slicesCheckbox) && m_slicesCheckbox->isEnabled() && m_slicesCheckbox->isChecked();
}

void ExportAreaView::setUseArtboards(bool use)
{
    m_slicesCheckbox->setChecked(use);
}

bool ExportAreaView::includeNonPrintingLayers() const
{
    return m_nonPrintingCheckbox->isChecked();
}

void ExportAreaView::setIncludeNonPrintingLayers(bool include)
{
    m_nonPrintingCheckbox->setChecked(include);
}

bool ExportAreaView::includeMargin() const
{
    return isShown(m_marginRow) && m_marginRow->checkbox()->isChecked();
}

void ExportAreaView::setIncludeMargin(bool include)
{
    m_marginRow->checkbox()->setChecked(include);
}

float ExportAreaView::marginAmount() const
{
    return includeMargin() ? float(m_marginRow->marginPoints()) : 0.0f;
}

void ExportAreaView::setMarginAmount(float points)
{
    m_marginRow->setMarginPoints(double(points));
}

void ExportAreaView::setPortfolioDescriptor(std::optional<std::vector<CanvasDescriptor>> descriptor)
{
    m_portfolioDescriptor = descriptor;
    m_popupRow->setPortfolioDescriptor(std::move(descriptor));
    if (m_exportType)
        differentiateForExportType(*m_exportType);
}

void ExportAreaView::differentiateForExportType(ExportType type)
{
    m_exportType = type;
    m_popupRow->differentiateForExportType(type);
    m_popupRow->didSetExportArea = [this](VTExportAreaType area) { areaChosen(area); };
    m_rangeView->hide();
    updateOptions(exportArea());
}

void ExportAreaView::areaChosen(VTExportAreaType area)
{
    setExportArea(area);
}

void ExportAreaView::updateOptions(VTExportAreaType area)
{
    if (!m_exportType)
        return;
    const ExportType type = *m_exportType;
    const bool html = type == ExportType::HTMLImageMap;
    bool nonPrinting = false;
    bool artboards = false;
    bool margin = false;
    bool enabling = false;
    switch (area) {
    case VTExportAreaType::Selection:
    case VTExportAreaType::AllObjects:
        if (type != ExportType::OutlinerXML && type != ExportType::Native)
            nonPrinting = margin = true;
        break;
    case VTExportAreaType::CurrentCanvas:
        if (isDocumentFormat(type))
            break;
        nonPrinting = true;
        artboards = type == ExportType::PDF || !html;
        enabling = type != ExportType::PDF;
        break;
    case VTExportAreaType::EntireDocument:
        if (isDocumentFormat(type))
            break;
        nonPrinting = true;
        artboards = type != ExportType::PSD && !html;
        enabling = artboards;
        break;
    case VTExportAreaType::CanvasRange:
    default:
        // A range of canvases (what Entire Document of a one-canvas drawing is) keeps the rows as they are.
        updateGeometry();
        somethingChanged();
        return;
    }
    m_nonPrintingCheckbox->setHidden(!nonPrinting);
    m_slicesCheckbox->setHidden(!artboards);
    m_marginRow->setHidden(!margin);
    if (enabling && artboards) {
        const bool available = artboardsAvailable(area);
        m_slicesCheckbox->setEnabled(available);
        if (!available)
            setUseArtboards(false);
    }
    updateGeometry();
    somethingChanged();
}

bool ExportAreaView::artboardsAvailable(VTExportAreaType area) const
{
    switch (area) {
    case VTExportAreaType::CurrentCanvas: {
        if (!m_portfolioDescriptor)
            return false;
        for (const CanvasDescriptor &descriptor : *m_portfolioDescriptor)
            if (descriptor.isSelectedCanvas)
                return descriptor.canvas && ExportAreas::artboardPlurality(*descriptor.canvas) != Plurality::None;
        return false;
    }
    case VTExportAreaType::EntireDocument: {
        if (!m_portfolioDescriptor)
            return true;
        Plurality total = Plurality::None;
        for (const CanvasDescriptor &descriptor : *m_portfolioDescriptor)
            if (descriptor.canvas)
                total = ExportAreas::add(total, ExportAreas::artboardPlurality(*descriptor.canvas));
        return total != Plurality::None;
    }
    default:
        return false;
    }
}

void ExportAreaView::somethingChanged()
{
    if (isShown(m_slicesCheckbox) && m_slicesCheckbox->isChecked())
        m_marginRow->hide();
    if (isShown(m_marginRow))
        m_marginRow->stepper()->setEnabled(m_marginRow->checkbox()->isChecked());
    ExportViews::notify(m_settingsDidChange);
}
