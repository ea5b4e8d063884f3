#include "LayoutPalette.h"

#include "DocumentLayoutViewModel.h"
#include "RelativeScaleFormatter.h"

#include <TavloUI/Inspectors/CanvasInspectorBinding.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QTimer>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace CanvasInspectorBinding;

LayoutPalette::LayoutPalette(const PaletteEnvironment &environment, DisplayMode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("layoutPalette"));
    TavloViewModel *window = windowViewModel(environment);
    if (!window)
        return;
    m_viewModel = window->layoutViewModel.get();
    m_viewModel->updatePalette();
    DocumentLayoutViewModel &model = *m_viewModel;
    QGridLayout *grid = paletteGrid(this);

    using TypePicker = MultipleValuesPickerExtended<LayoutType>;
    auto *type = new TypePicker(
        {TypePicker::Item::main(tr("Hierarchical"), LayoutType::hierarchical), TypePicker::Item::main(tr("Force-Directed"), LayoutType::forceDirected),
         TypePicker::Item::main(tr("Circular"), LayoutType::circular), TypePicker::Item::main(tr("Radial"), LayoutType::radial)},
        inspectorBinding(m_viewModel, model.layoutType), {}, this);
    type->setObjectName(QStringLiteral("layoutType"));
    grid->addWidget(label(tr("Type:"), this), 0, 0);
    grid->addWidget(type, 0, 1);

    m_section = new QWidget(this);
    grid->addWidget(m_section, 1, 0, 1, 2);

    using RankPicker = MultipleValuesPickerExtended<LayoutRankSetting>;
    const std::shared_ptr<LayoutObjectRankViewModel> &rank = model.objectRankViewModel();
    auto *objectRank = new RankPicker({RankPicker::Item::main(tr("Default Object Rank"), LayoutRankSetting::Any),
                                       RankPicker::Item::main(tr("Minimum Rank"), LayoutRankSetting::Min),
                                       RankPicker::Item::main(tr("Maximum Rank"), LayoutRankSetting::Max),
                                       RankPicker::Item::main(tr("Same Rank"), LayoutRankSetting::Same)},
                                      inspectorBinding(rank, rank->objectRank), {}, this);
    objectRank->setObjectName(QStringLiteral("layoutObjectRank"));
    objectRank->setToolTip(tr("Object rank is only used by the Hierarchical layout type"));
    grid->addWidget(label(tr("Object Rank:"), this), 2, 0);
    grid->addWidget(objectRank, 2, 1);
    m_tokens.push_back(rank->observeDisabled([objectRank](bool disabled) { objectRank->setDisabled(disabled); }));
    objectRank->setDisabled(rank->disabled());

    auto *autoLayout = new PaletteCheckBox(tr("Auto-Layout"), inspectorBinding(m_viewModel, model.autoLayout), this);
    autoLayout->setObjectName(QStringLiteral("layoutAutoLayout"));
    autoLayout->setToolTip(tr("Automatically relayout the canvas whenever a change is made"));
    auto *unconnected = new PaletteCheckBox(tr("Include unconnected objects"), inspectorBinding(m_viewModel, model.includeUnconnected), this);
    unconnected->setObjectName(QStringLiteral("layoutIncludeUnconnected"));
    unconnected->setToolTip(tr("With this on, you must lock any standalone objects (such as logos and headers) that shouldn't "
                               "be moved when the diagram is laid out"));
    grid->addWidget(autoLayout, 3, 0, 1, 2);
    grid->addWidget(unconnected, 4, 0, 1, 2);
    auto *now = new QPushButton(tr("Lay Out Now"), this);
    now->setObjectName(QStringLiteral("layoutNow"));
    std::weak_ptr<DocumentLayoutViewModel> weak = m_viewModel;
    connect(now, &QPushButton::clicked, this, [weak] {
        if (const auto vm = weak.lock())
            vm->layOutNow();
    });
    grid->addWidget(now, 5, 0, 1, 2, Qt::AlignRight);

    m_tokens.push_back(model.observeRefresh([this](int) {
        // The section of another type comes on a later turn, not inside the write that changed it.
        QTimer::singleShot(0, this, [this] { buildSection(); });
        setDisabled(m_viewModel->disabled());
    }));
    setDisabled(model.disabled());
    buildSection();
}

void LayoutPalette::buildSection()
{
    const MultipleValues<LayoutType> &value = m_viewModel->layoutType.currentValue();
    const std::optional<LayoutType> type = value.isOne() ? value.singleValue() : std::nullopt;
    if (m_builtFor == type)
        return;
    m_builtFor = type;
    delete m_section->layout();
    qDeleteAll(m_section->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    if (!type)
        return;
    auto *column = new QVBoxLayout(m_section);
    column->setContentsMargins(0, 0, 0, 0);
    DocumentLayoutViewModel &model = *m_viewModel;
    const auto heading = [&](const QString &text) {
        auto *title = new QLabel(text, m_section);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        column->addWidget(title);
    };
    const auto length = [&](const QString &name, ViewModelInspectedValue<VTModel, double> &cellValue, double minimum, double maximum,
                            const QString &tip) {
        SliderRowLabels labels;
        auto *row = new SliderWithUnitValuesTextField(labels, inspectorBinding(m_viewModel, cellValue), 0, {minimum, maximum}, 60, QString(), m_section);
        row->setObjectName(name);
        row->setToolTip(tip);
        column->addWidget(row);
    };
    const auto factor = [&](const QString &name, ViewModelInspectedValue<VTModel, double> &cellValue, const QString &tip) {
        auto *row = new SliderWithValuesTextField(SliderRowLabels(), inspectorBinding(m_viewModel, cellValue), 0, {0.1, 4.0},
                                                  std::make_shared<RelativeScaleFormatter>(), 0.1, 60, QString(), m_section);
        row->setObjectName(name);
        row->setToolTip(tip);
        column->addWidget(row);
        return row;
    };
    switch (*type) {
    case LayoutType::hierarchical: {
        using Direction = MultipleValuesPickerExtended<LayoutOrientation>;
        auto *direction = new Direction({Direction::Item::main(tr("Top to Bottom"), LayoutOrientation::topToBottom),
                                         Direction::Item::main(tr("Bottom to Top"), LayoutOrientation::bottomToTop),
                                         Direction::Item::main(tr("Left to Right"), LayoutOrientation::leftToRight),
                                         Direction::Item::main(tr("Right to Left"), LayoutOrientation::rightToLeft)},
                                        inspectorBinding(m_viewModel, model.layoutOrientation), {}, m_section);
        direction->setObjectName(QStringLiteral("layoutDirection"));
        direction->setToolTip(tr("Lay out top-to-bottom, bottom-to-top, left-to-right, or right-to-left"));
        column->addWidget(new QLabel(tr("Direction:"), m_section));
        column->addWidget(direction);
        heading(tr("Minimum Spacing"));
        length(QStringLiteral("layoutVerticalSpacing"), model.verticalSpacing, 0, 360, tr("The minimum amount of vertical space between shapes"));
        length(QStringLiteral("layoutHorizontalSpacing"), model.horizontalSpacing, 0, 360,
               tr("The minimum amount of horizontal space between shapes"));
        break;
    }
    case LayoutType::forceDirected: {
        heading(tr("Rank Offset"));
        length(QStringLiteral("layoutLineLength"), model.forceDirectedLineLength, 0, 360,
               tr("The distance to offset the centers of connected shapes from each other"));
        auto *prevent = new PaletteCheckBox(tr("Prevent Overlapping"), inspectorBinding(m_viewModel, model.forceDirectedPreventOverlap), m_section);
        prevent->setObjectName(QStringLiteral("layoutPreventOverlap"));
        column->addWidget(prevent);
        QWidget *separation = factor(QStringLiteral("layoutSeparation"), model.forceDirectedSeparationLength,
                                     tr("A scaling factor determining the minimum amount of space between any shapes across the "
                                        "graph (resulting space varies based on the shape sizes)"));
        // The separation counts only while overlapping is prevented.
        const MultipleValues<bool> &prevented = model.forceDirectedPreventOverlap.currentValue();
        separation->setEnabled(prevented.isOne() && *prevented.singleValue());
        break;
    }
    case LayoutType::circular:
        heading(tr("Minimum Spacing"));
        length(QStringLiteral("layoutCircularLength"), model.circularLineLength, 0, 200,
               tr("The minimum amount of separation between shapes within a diagram"));
        break;
    case LayoutType::radial: {
        heading(tr("Rank Offset"));
        length(QStringLiteral("layoutRadialLength"), model.radialLineLength, 0.02, 360,
               tr("The radial separation of concentric circles on which the shapes are positioned"));
        auto *prevent = new PaletteCheckBox(tr("Prevent Overlapping"), inspectorBinding(m_viewModel, model.radialPreventOverlap), m_section);
        prevent->setObjectName(QStringLiteral("layoutPreventOverlap"));
        prevent->setToolTip(tr("Prevent shapes from overlapping each other even if the rank offset would allow it"));
        column->addWidget(prevent);
        QWidget *separation = factor(QStringLiteral("layoutSeparation"), model.radialSeparationLength,
                                     tr("A scaling factor determining the minimum amount of space between any shapes across the "
                                        "graph (resulting space varies based on the shape sizes)"));
        const MultipleValues<bool> &prevented = model.radialPreventOverlap.currentValue();
        separation->setEnabled(prevented.isOne() && *prevented.singleValue());
        break;
    }
    }
}

void LayoutPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::layout, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new LayoutPalette(environment, palette.userDisplayMode());
    });
}
