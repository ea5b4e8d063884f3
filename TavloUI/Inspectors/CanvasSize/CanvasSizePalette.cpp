#include "CanvasSizePalette.h"

#include "CanvasSizeViewModel.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorPopover.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Inspectors/Margins/MarginsPalette.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

CanvasSizePalette::CanvasSizePalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent)
    : QWidget(parent), m_environment(environment), m_mode(displayMode)
{
    setObjectName(QStringLiteral("canvasSizePalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (!m_window)
        return;
    m_viewModel = m_window->canvasSizeViewModel.get();
    m_viewModel->updatePalette();
    CanvasSizeViewModel &model = *m_viewModel;
    m_grid = InspectorRows::paletteGrid(this);
    std::weak_ptr<CanvasSizeViewModel> weak = m_viewModel;

    const auto infinite = inspectorBinding<MultipleValues<bool>, CanvasSizeViewModel>(
        m_viewModel, [](CanvasSizeViewModel &vm) { return vm.isInfinite(); },
        [](CanvasSizeViewModel &vm, const MultipleValues<bool> &value) { vm.setIsInfinite(value); });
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
    m_grid->addWidget(InspectorRows::rowLabel(tr("Auto-size:"), this), 2, 0);
    m_grid->addLayout(edges, 2, 1, 1, 3);

    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = model.currentDisplayScale();
    options.allowZero = true;
    auto *padding = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, model.canvasPadding), std::nullopt, tr("mixed"), this);
    padding->setObjectName(QStringLiteral("canvasSizePadding"));
    padding->setToolTip(tr("The amount of empty canvas space to leave around the content"));
    m_grid->addWidget(InspectorRows::rowLabel(tr("Padding:"), this), 3, 0);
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
        m_grid->addWidget(InspectorRows::rowLabel(tr("Print Orientation:"), this), 5, 0);
        m_grid->addWidget(orientation, 5, 1, 1, 3);
        using Zoom = MultipleValuesPickerExtended<VTBaseZoomSetting>;
        auto *zoom = new Zoom({Zoom::Item::main(tr("1 point = 1 screen point"), VTBaseZoomSetting::Points),
                               Zoom::Item::main(tr("Actual size"), VTBaseZoomSetting::PhysicalSize),
                               Zoom::Item::main(tr("1 point = 1 screen pixel"), VTBaseZoomSetting::DevicePixels)},
                              inspectorBinding(m_viewModel, model.zoomSetting), {}, this);
        zoom->setObjectName(QStringLiteral("canvasSizeZoom"));
        zoom->setToolTip(tr("Control how the canvas units map to the screen for display."));
        m_grid->addWidget(InspectorRows::rowLabel(tr("100% Zoom:"), this), 6, 0);
        m_grid->addLayout(InspectorRows::rowWithHelp(zoom, QStringLiteral("anchor:palette-canvas-size-zoom-setting"),
                                                     QStringLiteral("canvasSizeZoomHelp")),
                          6, 1, 1, 3);
        m_pageBreaks = new QCheckBox(tr("Show page breaks"), this);
        m_pageBreaks->setObjectName(QStringLiteral("canvasSizePageBreaks"));
        m_pageBreaks->setToolTip(tr("Show the page breaks for printing overlaid on the canvas"));
        connect(m_pageBreaks, &QCheckBox::clicked, this, [weak](bool on) {
            if (const auto vm = weak.lock())
                vm->setPageBreaksVisible(on);
        });
        m_grid->addWidget(m_pageBreaks, 7, 0, 1, 4);
        // The page's printable size opens the margins; a print scale of its own, the page setup.
        m_printableSize = new QPushButton(this);
        m_printableSize->setObjectName(QStringLiteral("canvasSizePrintableSize"));
        m_printableSize->setFlat(true);
        m_printableSize->setCursor(Qt::PointingHandCursor);
        m_printableSize->setForegroundRole(QPalette::PlaceholderText);
        // Its symbol trails the text.
        m_printableSize->setLayoutDirection(Qt::RightToLeft);
        m_printableSize->setToolTip(tr("Page breaks are determined by subtracting the document margins from the paper size"));
        connect(m_printableSize, &QPushButton::clicked, this, [this] { toggleMarginsPopover(); });
        m_grid->addWidget(m_printableSize, 8, 0, 1, 4);
        m_printScale = new QToolButton(this);
        m_printScale->setObjectName(QStringLiteral("canvasSizePrintScale"));
        m_printScale->setAutoRaise(true);
        m_printScale->setCursor(Qt::PointingHandCursor);
        m_printScale->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The symbol trails the text.
        m_printScale->setLayoutDirection(Qt::RightToLeft);
        m_printScale->setIcon(InspectorRows::picture(QStringLiteral("arrow.up.forward.square")));
        QFont bold = m_printScale->font();
        bold.setBold(true);
        m_printScale->setFont(bold);
        m_printScale->setToolTip(tr("Page margins are subtracted from the paper size to determine page breaks"));
        connect(m_printScale, &QToolButton::clicked, this, [this] {
            if (WindowControllerInterface *controller = m_window->tavloWindowController())
                controller->runPageLayout();
        });
        m_grid->addWidget(m_printScale, 9, 0, 1, 4, Qt::AlignHCenter);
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
            options.currentScale = model.currentDisplayScale();
            options.paperUnits = true;
            field = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, *side.cell), std::nullopt, tr("mixed"), m_sizeRows);
        }
        field->setObjectName(QString::fromLatin1(side.name));
        field->setToolTip(side.tip);
        rows->addWidget(InspectorRows::rowLabel(side.title, m_sizeRows), row, 0);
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
        const bool symbols = m_window->isEditingReferenceGraphics();
        m_printScale->setVisible(m_viewModel->printScaleIsCustom() && !symbols);
        m_printScale->setText(m_viewModel->printScaleText());
        m_printableSize->setVisible(!symbols);
        // The symbol that ends the text comes from our pictures where the font has no glyph for it.
        QString size = m_viewModel->printablePageSizeText();
        const QString symbol = CanvasSizeViewModel::pageSizeSymbol();
        const bool drawn = QFontMetrics(m_printableSize->font()).inFontUcs4(symbol.toUcs4().front());
        if (!drawn && size.endsWith(symbol))
            size = size.chopped(symbol.size()).trimmed();
        m_printableSize->setText(size);
        m_printableSize->setIcon(drawn ? QIcon() : InspectorRows::picture(QStringLiteral("chevron.down.circle")));
    }
    setDisabled(m_viewModel->disabled());
}

void CanvasSizePalette::toggleMarginsPopover()
{
    InspectorPopover::toggle(m_marginsPopover, m_printableSize, m_marginsPopover ? nullptr : new MarginsPalette(m_environment, DisplayMode::full),
                             QStringLiteral("canvasSizeMarginsPopover"), int(PaletteConstants::paletteContentPadding), 300);
}

void CanvasSizePalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::canvasSize, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new CanvasSizePalette(environment, palette.userDisplayMode());
    });
}
