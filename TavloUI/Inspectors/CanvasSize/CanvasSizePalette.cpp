#include "CanvasSizePalette.h"

#include "CanvasSizeViewModel.h"

#include <TavloUI/Inspectors/CanvasInspectorBinding.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using namespace CanvasInspectorBinding;

CanvasSizePalette::CanvasSizePalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent)
    : QWidget(parent), m_mode(displayMode)
{
    setObjectName(QStringLiteral("canvasSizePalette"));
    m_window = windowViewModel(environment);
    if (!m_window)
        return;
    m_viewModel = m_window->canvasSizeViewModel.get();
    m_viewModel->updatePalette();
    CanvasSizeViewModel &model = *m_viewModel;
    m_grid = paletteGrid(this);
    std::weak_ptr<CanvasSizeViewModel> weak = m_viewModel;

    ControlBinding<MultipleValues<bool>> infinite(
        [weak] {
            const auto vm = weak.lock();
            return vm ? vm->isInfinite() : MultipleValues<bool>::none();
        },
        [weak](const MultipleValues<bool> &value) {
            if (const auto vm = weak.lock())
                vm->setIsInfinite(value);
        });
    auto *infiniteBox = new PaletteCheckBox(tr("Infinite canvas"), infinite, this);
    infiniteBox->setObjectName(QStringLiteral("canvasSizeInfinite"));
    infiniteBox->setToolTip(tr("Unlimited canvas in all directions. The canvas scroll margin limits how far away you can "
                               "scroll from the actual content."));
    m_grid->addWidget(infiniteBox, 0, 0, 1, 4);

    m_sizeRows = new QWidget(this);
    m_grid->addWidget(m_sizeRows, 1, 0, 1, 4);

    // The edges an autosizing canvas grows at.
    auto *edges = new QHBoxLayout;
    const struct
    {
        int direction;
        const char *text;
        const char *tip;
    } edgeButtons[] = {
        {VTModel::AutosizeTop, "\u2191", "Allow the top of the canvas to grow and shrink automatically"},
        {VTModel::AutosizeRight, "\u2192", "Allow the right edge of the canvas to grow and shrink automatically"},
        {VTModel::AutosizeBottom, "\u2193", "Allow the bottom of the canvas to grow and shrink automatically"},
        {VTModel::AutosizeLeft, "\u2190", "Allow the left edge of the canvas to grow and shrink automatically"},
    };
    for (const auto &edge : edgeButtons) {
        auto *button = new QToolButton(this);
        button->setCheckable(true);
        button->setText(QString::fromUtf8(edge.text));
        button->setToolTip(tr(edge.tip));
        button->setProperty("direction", edge.direction);
        button->setObjectName(QStringLiteral("canvasSizeEdge%1").arg(edge.direction));
        connect(button, &QToolButton::clicked, this, [this, weak, direction = edge.direction](bool on) {
            if (const auto vm = weak.lock()) {
                const int directions = on ? (vm->autosizingDirections() | direction) : (vm->autosizingDirections() & ~direction);
                vm->setAutosizingDirections(directions);
                vm->updatePalette();
            }
        });
        edges->addWidget(button);
        m_edges.push_back(button);
    }
    edges->addStretch();
    m_grid->addWidget(label(tr("Auto-size:"), this), 2, 0);
    m_grid->addLayout(edges, 2, 1, 1, 3);

    UnitFieldOptions options;
    options.includeSteppers = true;
    VTModel *current = m_window->currentModel();
    options.currentScale = current ? current->displayScale() : nullptr;
    options.allowZero = true;
    auto *padding = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, model.canvasPadding), std::nullopt, tr("mixed"), this);
    padding->setObjectName(QStringLiteral("canvasSizePadding"));
    padding->setToolTip(tr("The amount of empty canvas space to leave around the content"));
    m_grid->addWidget(label(tr("Padding:"), this), 3, 0);
    m_grid->addWidget(padding, 3, 1);

    auto *pages = new PaletteCheckBox(tr("Size uses printer pages"), inspectorBinding(m_viewModel, model.usePrinterPages), this);
    pages->setObjectName(QStringLiteral("canvasSizePrinterPages"));
    pages->setToolTip(tr("Define the canvas size in terms of printer pages, and update the canvas size when either the paper "
                         "size or the page margins change"));
    m_grid->addWidget(pages, 4, 0, 1, 4);

    if (m_mode == DisplayMode::full) {
        using Orientation = MultipleValuesPickerExtended<int>;
        auto *orientation = new Orientation({Orientation::Item::main(tr("Portrait"), 0), Orientation::Item::main(tr("Landscape"), 1)},
                                            inspectorBinding(m_viewModel, model.pageOrientation), {}, this);
        orientation->setObjectName(QStringLiteral("canvasSizeOrientation"));
        orientation->setToolTip(tr("Determines the orientation of the canvas relative to the printer paper. If the canvas size "
                                   "uses printer pages, print orientation affects the size of the canvas."));
        m_grid->addWidget(label(tr("Print Orientation:"), this), 5, 0);
        m_grid->addWidget(orientation, 5, 1, 1, 3);
        using Zoom = MultipleValuesPickerExtended<VTBaseZoomSetting>;
        auto *zoom = new Zoom({Zoom::Item::main(tr("1 point = 1 screen point"), VTBaseZoomSetting::Points),
                               Zoom::Item::main(tr("Actual size"), VTBaseZoomSetting::PhysicalSize),
                               Zoom::Item::main(tr("1 point = 1 screen pixel"), VTBaseZoomSetting::DevicePixels)},
                              inspectorBinding(m_viewModel, model.zoomSetting), {}, this);
        zoom->setObjectName(QStringLiteral("canvasSizeZoom"));
        zoom->setToolTip(tr("Control how the canvas units map to the screen for display."));
        m_grid->addWidget(label(tr("100% Zoom:"), this), 6, 0);
        m_grid->addWidget(zoom, 6, 1, 1, 3);
        m_pageBreaks = new QCheckBox(tr("Show page breaks"), this);
        m_pageBreaks->setObjectName(QStringLiteral("canvasSizePageBreaks"));
        m_pageBreaks->setToolTip(tr("Show the page breaks for printing overlaid on the canvas"));
        connect(m_pageBreaks, &QCheckBox::clicked, this, [weak](bool on) {
            if (const auto vm = weak.lock())
                vm->setPageBreaksVisible(on);
        });
        m_grid->addWidget(m_pageBreaks, 7, 0, 1, 4);
        m_printScale = new QLabel(this);
        m_printScale->setObjectName(QStringLiteral("canvasSizePrintScale"));
        m_printScale->setForegroundRole(QPalette::PlaceholderText);
        m_grid->addWidget(m_printScale, 8, 0, 1, 4);
    }
    m_tokens.push_back(model.observeRefresh([this](int) { refresh(); }));
    refresh();
}

void CanvasSizePalette::buildSizeRows()
{
    const MultipleValues<bool> &pages = m_viewModel->usePrinterPages.currentValue();
    const bool inPages = pages.isOne() && *pages.singleValue();
    if (m_builtInPages == inPages)
        return;
    m_builtInPages = inPages;
    delete m_sizeRows->layout();
    qDeleteAll(m_sizeRows->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    auto *rows = new QGridLayout(m_sizeRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setColumnStretch(1, 1);
    CanvasSizeViewModel &model = *m_viewModel;
    const struct
    {
        ViewModelInspectedValue<VTModel, double> *cell;
        QString title;
        QString tip;
        const char *name;
    } sides[] = {{&model.canvasWidth, inPages ? tr("Width ≥") : tr("Width:"), model.widthHelpText(), "canvasSizeWidth"},
                 {&model.canvasHeight, inPages ? tr("Height ≥") : tr("Height:"), model.heightHelpText(), "canvasSizeHeight"}};
    int row = 0;
    for (const auto &side : sides) {
        QWidget *field;
        if (inPages) {
            NumberFieldSettings settings;
            settings.multipleValuesPlaceholder = tr("mixed");
            settings.allowNegative = false;
            settings.allowZero = false;
            field = ValuesTextFieldWithSteppers::forValues(inspectorBinding(m_viewModel, *side.cell), settings, m_sizeRows);
        } else {
            UnitFieldOptions options;
            options.includeSteppers = true;
            VTModel *current = m_window->currentModel();
            options.currentScale = current ? current->displayScale() : nullptr;
            options.paperUnits = true;
            field = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, *side.cell), std::nullopt, tr("mixed"), m_sizeRows);
        }
        field->setObjectName(QString::fromLatin1(side.name));
        field->setToolTip(side.tip);
        rows->addWidget(label(side.title, m_sizeRows), row, 0);
        rows->addWidget(field, row, 1);
        ++row;
    }
}

void CanvasSizePalette::refresh()
{
    // Fields of the other kind come on a later turn: the field that wrote is not deleted
    // inside its own commit.
    QTimer::singleShot(0, this, [this] { buildSizeRows(); });
    const MultipleValues<bool> infinite = m_viewModel->isInfinite();
    const bool isInfinite = infinite.isOne() && *infinite.singleValue();
    const int directions = m_viewModel->autosizingDirections();
    for (QToolButton *edge : m_edges) {
        edge->setChecked(!isInfinite && m_viewModel->cachedAutosizingDirections() && (directions & edge->property("direction").toInt()));
        edge->setEnabled(!isInfinite);
    }
    m_sizeRows->setEnabled(!isInfinite);
    if (m_pageBreaks)
        m_pageBreaks->setChecked(m_viewModel->pageBreaksVisible());
    if (m_printScale) {
        m_printScale->setVisible(m_viewModel->printScaleIsCustom());
        m_printScale->setText(m_viewModel->printScaleText());
    }
    setDisabled(m_viewModel->disabled());
}

void CanvasSizePalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::canvasSize, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new CanvasSizePalette(environment, palette.userDisplayMode());
    });
}
