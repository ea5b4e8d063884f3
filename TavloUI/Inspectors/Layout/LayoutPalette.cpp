/*
 * Builds the diagram layout controls as a grid that is made once, with a middle row whose contents
 * are swapped when the layout type changes. The pickers, check boxes and sliders are bound to
 * inspected values, so edits travel through those bindings. A refresh of the view model updates
 * tooltips and enabled states at once through refresh(), then runs buildSection() on a later turn
 * to bring in the rows of the current type. buildSection() also records which separation row and
 * overlap flag belong together, and applySeparationState() reads that pair.
 */
#include "LayoutPalette.h"

#include "DocumentLayoutViewModel.h"
#include "RelativeScaleFormatter.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorPopover.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Picks the tooltip of the rank picker. Graphics that disagree on the rank, or no value at all,
// give an empty string, which clears the tooltip when refresh() sets it.
QString rankHelp(const MultipleValues<LayoutRankSetting> &rank)
{
    if (!rank.isOne())
        return {};
    switch (*rank.singleValue()) {
    case LayoutRankSetting::Any: return LayoutPalette::tr("Arranged based on the selection's original position in the hierarchy");
    case LayoutRankSetting::Min: return LayoutPalette::tr("Arranged as a peer of the top level of the hierarchy");
    case LayoutRankSetting::Max: return LayoutPalette::tr("Arranged as a peer of the bottom level of the hierarchy");
    case LayoutRankSetting::Same:
        return LayoutPalette::tr("The selected objects will be arranged at the same level in the hierarchy as each other");
    }
    // Reached by a value that has no case above. With no default label in the switch, a compiler
    // can warn when a new rank is added without a text.
    return {};
}

// Works as rankHelp() does, for the type picker: one shared type gives its description, and
// canvases of differing types give an empty tooltip.
QString typeHelp(const MultipleValues<LayoutType> &type)
{
    if (!type.isOne())
        return {};
    switch (*type.singleValue()) {
    case LayoutType::hierarchical: return LayoutPalette::tr("Creates layers of equally-ranked objects, extending in one direction");
    case LayoutType::forceDirected: return LayoutPalette::tr("Extends in semi-random directions from the center");
    case LayoutType::circular: return LayoutPalette::tr("Attempts to arrange sibling shapes in a circle around their parent");
    case LayoutType::radial: return LayoutPalette::tr("Attempts to position shapes on concentric circles radiating from the root");
    }
    return {};
}

// Gives the picture an owner before it is placed in a row, so it is destroyed with the rest of the
// section when buildSection() clears it.
QLabel *endPicture(const QString &name, QWidget *parent)
{
    QLabel *label = InspectorRows::pictureLabel(name, QStringLiteral("layout"));
    label->setParent(parent);
    return label;
}

} // namespace

// Without a TavloViewModel in the environment the palette stays an empty widget. The early return
// comes before any observer is registered, so refresh() and buildSection(), which use m_viewModel
// unchecked, are not reached.
LayoutPalette::LayoutPalette(const PaletteEnvironment &environment, DisplayMode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("layoutPalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (!m_window)
        return;
    m_viewModel = m_window->layoutViewModel.get();
    // Brings the inspected values up to date before the controls are bound to them and before the
    // first refresh() and buildSection() read them.
    m_viewModel->updatePalette();
    DocumentLayoutViewModel &model = *m_viewModel;
    QGridLayout *grid = InspectorRows::paletteGrid(this);
    grid->setVerticalSpacing(int(PaletteVerticalSpacing));

    // The selected graphics' rank, with a note on where it counts.
    using RankPicker = MultipleValuesPickerExtended<LayoutRankSetting>;
    const std::shared_ptr<LayoutObjectRankViewModel> &rank = model.objectRankViewModel();
    const auto picture = [](const char *name) { return InspectorRows::picture(QString::fromLatin1(name)); };
    m_objectRank = new RankPicker({RankPicker::Item::main(tr("Default Object Rank"), LayoutRankSetting::Any, {}, picture("rankDefaultTemplate")),
                                   RankPicker::Item::main(tr("Minimum Rank"), LayoutRankSetting::Min, {}, picture("rankMinTemplate")),
                                   RankPicker::Item::main(tr("Maximum Rank"), LayoutRankSetting::Max, {}, picture("rankMaxTemplate")),
                                   RankPicker::Item::main(tr("Same Rank"), LayoutRankSetting::Same, {}, picture("rankSameTemplate"))},
                                  inspectorBinding(rank, rank->objectRank), {}, this);
    m_objectRank->setObjectName(QStringLiteral("layoutObjectRank"));
    auto *rankNote = new QToolButton(this);
    rankNote->setObjectName(QStringLiteral("layoutObjectRankNote"));
    rankNote->setAutoRaise(true);
    rankNote->setIcon(picture("info.circle"));
    const QString note = tr("Object rank is only used by the Hierarchical layout type");
    rankNote->setToolTip(note);
    connect(rankNote, &QToolButton::clicked, this, [this, rankNote, note] {
        // A new label is made only while no popover is alive; otherwise a null text is passed
        // along with the existing one. m_rankNote is a QPointer, so it becomes null by itself when
        // the popover is destroyed, and the next click makes a fresh label.
        QLabel *text = m_rankNote ? nullptr : new QLabel(note);
        InspectorPopover::toggle(m_rankNote, rankNote, text, QStringLiteral("layoutObjectRankPopover"), 10);
    });
    auto *rankRow = InspectorRows::row(SpacingConstants::small);
    rankRow->addWidget(m_objectRank, 1);
    rankRow->addWidget(rankNote);
    grid->addWidget(InspectorRows::rowLabel(tr("Object Rank:"), this), 0, 0);
    grid->addLayout(rankRow, 0, 1);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    grid->addWidget(divider, 1, 0, 1, 2);

    using TypePicker = MultipleValuesPickerExtended<LayoutType>;
    m_type = new TypePicker({TypePicker::Item::main(tr("Hierarchical"), LayoutType::hierarchical, {}, picture("dotLayoutTemplate")),
                             TypePicker::Item::main(tr("Force-Directed"), LayoutType::forceDirected, {}, picture("neatoLayoutTemplate")),
                             TypePicker::Item::main(tr("Circular"), LayoutType::circular, {}, picture("circoLayoutTemplate")),
                             TypePicker::Item::main(tr("Radial"), LayoutType::radial, {}, picture("twopiLayoutTemplate"))},
                            inspectorBinding(m_viewModel, model.layoutType), {}, this);
    m_type->setObjectName(QStringLiteral("layoutType"));
    grid->addWidget(InspectorRows::rowLabel(tr("Type:"), this), 2, 0);
    grid->addLayout(InspectorRows::rowWithHelp(m_type, QStringLiteral("anchor:palette-diagram-layout-layout-type"), QStringLiteral("layoutTypeHelp")),
                    2, 1);

    // An empty holder that keeps row 3 of the grid. buildSection() replaces only what is inside
    // it, so the rows above and below keep their places and their widgets when the type changes.
    m_section = new QWidget(this);
    grid->addWidget(m_section, 3, 0, 1, 2);

    auto *autoLayout = new PaletteCheckBox(tr("Auto-Layout"), inspectorBinding(m_viewModel, model.autoLayout), this);
    autoLayout->setObjectName(QStringLiteral("layoutAutoLayout"));
    autoLayout->setToolTip(tr("Automatically relayout the canvas whenever a change is made"));
    auto *unconnected = new PaletteCheckBox(tr("Include unconnected objects"), inspectorBinding(m_viewModel, model.includeUnconnected), this);
    unconnected->setObjectName(QStringLiteral("layoutIncludeUnconnected"));
    unconnected->setToolTip(tr("With this on, you must lock any standalone objects (such as logos and headers) that shouldn't "
                               "be moved when the diagram is laid out"));
    grid->addWidget(autoLayout, 4, 0, 1, 2);
    grid->addWidget(unconnected, 5, 0, 1, 2);
    m_layOutNow = new QPushButton(tr("Lay Out Now"), this);
    m_layOutNow->setObjectName(QStringLiteral("layoutNow"));
    // The click handler keeps a weak reference and holds the view model just for the duration of
    // the call, so the connection does not prolong its life.
    std::weak_ptr<DocumentLayoutViewModel> weak = m_viewModel;
    connect(m_layOutNow, &QPushButton::clicked, this, [weak] {
        if (const auto vm = weak.lock())
            vm->layOutNow();
    });
    grid->addWidget(m_layOutNow, 6, 0, 1, 2, Qt::AlignHCenter);

    // Several refreshes in one turn queue several calls of buildSection(); once the first has
    // built the rows for a type, the later ones find that type in m_builtFor and return. The timer
    // has the palette as its context, so a pending call is dropped if the palette is destroyed
    // first.
    m_tokens.push_back(model.observeRefresh([this](int) {
        // The section of another type comes on a later turn, not inside the write that changed it.
        QTimer::singleShot(0, this, [this] { buildSection(); });
        refresh();
    }));
    // The rank belongs to a view model of its own, with its own disabled state, so it is observed
    // separately from the layout settings. The tokens are stored in the palette because the
    // callbacks use `this`.
    m_tokens.push_back(rank->observeDisabled([this](bool) { refresh(); }));
    m_tokens.push_back(rank->objectRank.observe([this](const MultipleValues<LayoutRankSetting> &) { refresh(); }));
    // Fills the palette directly, without waiting for a first notification. At this point
    // refresh() finds no separation row to update; buildSection() sets the state of the row itself
    // after creating it.
    refresh();
    buildSection();
}

// Updates what the bindings do not cover: tooltips and enabled states. Lay Out Now is disabled
// only when the shared value is exactly one(true), so a selection in which one canvas lays itself
// out and another does not keeps the button usable.
void LayoutPalette::refresh()
{
    const std::shared_ptr<LayoutObjectRankViewModel> &rank = m_viewModel->objectRankViewModel();
    // The rank picker has its own disabled state because it depends on the selected graphics,
    // while the rest of the palette depends on the canvases.
    m_objectRank->setDisabled(rank->disabled());
    m_objectRank->setToolTip(rankHelp(rank->objectRank.currentValue()));
    m_type->setToolTip(typeHelp(m_viewModel->layoutType.currentValue()));
    // Canvases that all lay themselves out need no button.
    m_layOutNow->setDisabled(m_viewModel->autoLayout.currentValue() == MultipleValues<bool>::one(true));
    // Disabling a parent in Qt disables its children too, and a child that was disabled on its own
    // stays disabled when the parent is enabled again. The states set above therefore survive this
    // call.
    setDisabled(m_viewModel->disabled() || m_window->isEditingReferenceGraphics());
    applySeparationState();
}

void LayoutPalette::applySeparationState()
{
    // Both are null for the hierarchical and circular types, for mixed types, and before the first
    // section is built.
    if (!m_separation || !m_preventsOverlap)
        return;
    const MultipleValues<bool> &prevented = m_preventsOverlap->currentValue();
    // With one canvas preventing overlap and another allowing it, the value is not one, so the row
    // is disabled. The isOne() test also has to come first because singleValue() is dereferenced
    // after it.
    m_separation->setEnabled(prevented.isOne() && *prevented.singleValue());
}

// Replaces the rows of the section with those of the shared layout type, or leaves it empty when
// the canvases have differing types. The old rows are destroyed at once, so this must not run from
// within a signal of one of them.
void LayoutPalette::buildSection()
{
    const MultipleValues<LayoutType> &value = m_viewModel->layoutType.currentValue();
    const std::optional<LayoutType> type = value.isOne() ? value.singleValue() : std::nullopt;
    // A refresh that leaves the shared type as it was ends here. Without this, changing a spacing
    // would destroy the slider being used and build it again.
    if (m_builtFor == type)
        return;
    m_builtFor = type;
    // Cleared before the old widgets go, so that a type without a separation row does not keep the
    // overlap flag of the previous type.
    m_separation = nullptr;
    m_preventsOverlap = nullptr;
    // A widget can have just one layout, so the old one must go before a new QVBoxLayout is
    // installed on m_section. Deleting a layout leaves its widgets alive, which is why they are
    // deleted separately below.
    delete m_section->layout();
    // Direct children only: deleting a row also deletes the widgets inside it, so a recursive list
    // would contain pointers to widgets already destroyed.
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
    // A length with pictures at the slider's ends, or one picture before it.
    const auto length = [&](const QString &name, ViewModelInspectedValue<VTModel, double> &cellValue, double minimum, double maximum,
                            const QString &tip, const char *least = nullptr, const char *most = nullptr, const char *before = nullptr) {
        // `least` and `most` go together: the second is read whenever the first is given. The
        // limits are in points, so the 360 used for the hierarchical spacings equals 360 / 72 = 5
        // inches in the stored unit.
        SliderRowLabels labels;
        if (least) {
            labels.minimumValueLabel = endPicture(QString::fromLatin1(least), m_section);
            labels.maximumValueLabel = endPicture(QString::fromLatin1(most), m_section);
        }
        auto *row = new SliderWithUnitValuesTextField(labels, inspectorBinding(m_viewModel, cellValue), 0, {minimum, maximum}, 60, QString(), m_section);
        // With a picture before it, the slider joins a nested row and that row joins the column.
        // The name and tooltip go on the slider in both cases, and the last step adds it to the
        // column only if the nested row has not taken it.
        if (before) {
            auto *pictured = InspectorRows::row(SpacingConstants::small);
            pictured->addWidget(endPicture(QString::fromLatin1(before), m_section));
            pictured->addWidget(row, 1);
            column->addLayout(pictured);
        }
        row->setObjectName(name);
        row->setToolTip(tip);
        if (!before)
            column->addWidget(row);
    };
    // Makes a row for a scaling factor, not a length: it runs from 0.1 to 4.0 and shows a value
    // such as 1.5 with the times sign of RelativeScaleFormatter. The row is returned so that the
    // caller can tie it to an overlap flag.
    const auto factor = [&](const QString &name, ViewModelInspectedValue<VTModel, double> &cellValue, const QString &tip) {
        SliderRowLabels labels;
        labels.minimumValueLabel = endPicture(QStringLiteral("attractive"), m_section);
        labels.maximumValueLabel = endPicture(QStringLiteral("repulsive"), m_section);
        auto *row = new SliderWithValuesTextField(labels, inspectorBinding(m_viewModel, cellValue), 0, {0.1, 4.0},
                                                  std::make_shared<RelativeScaleFormatter>(), 0.1, 60, QString(), m_section);
        row->setObjectName(name);
        row->setToolTip(tip);
        column->addWidget(row);
        return row;
    };
    switch (*type) {
    case LayoutType::hierarchical: {
        using Direction = MultiValueSegmentedControl<LayoutOrientation>;
        // Each segment carries its own orientation, so the order on screen is independent of the
        // stored numbers: top-to-bottom comes first here although its stored value is 1.
        const auto segment = [](const char *picture, LayoutOrientation orientation) {
            return Direction::Segment {QString(), InspectorRows::picture(QString::fromLatin1(picture)), orientation, QString()};
        };
        auto *direction = new Direction(inspectorBinding(m_viewModel, model.layoutOrientation), {},
                                        {segment("topToBottomSymbol", LayoutOrientation::topToBottom),
                                         segment("bottomToTopSymbol", LayoutOrientation::bottomToTop),
                                         segment("leftToRightSymbol", LayoutOrientation::leftToRight),
                                         segment("rightToLeftSymbol", LayoutOrientation::rightToLeft)},
                                        m_section);
        direction->setObjectName(QStringLiteral("layoutDirection"));
        direction->setToolTip(tr("Lay out top-to-bottom, bottom-to-top, left-to-right, or right-to-left"));
        auto *directionRow = InspectorRows::row(SpacingConstants::normal);
        directionRow->addWidget(new QLabel(tr("Direction:"), m_section));
        directionRow->addWidget(direction);
        directionRow->addStretch(1);
        column->addLayout(directionRow);
        heading(tr("Minimum Spacing"));
        length(QStringLiteral("layoutVerticalSpacing"), model.verticalSpacing, 0, 360, tr("The minimum amount of vertical space between shapes"),
               nullptr, nullptr, "rankSeparation");
        length(QStringLiteral("layoutHorizontalSpacing"), model.horizontalSpacing, 0, 360,
               tr("The minimum amount of horizontal space between shapes"), nullptr, nullptr, "objectSeparation");
        break;
    }
    case LayoutType::forceDirected: {
        heading(tr("Rank Offset"));
        length(QStringLiteral("layoutLineLength"), model.forceDirectedLineLength, 0, 360,
               tr("The distance to offset the centers of connected shapes from each other"), "shortLines", "longLines");
        // The canvases keep whether overlapping is prevented; the toggle says whether it is allowed.
        const auto allowed = [](const MultipleValues<bool> &values) {
            // Swaps true and false for a single value and passes a mixed or empty one through
            // unchanged. It is its own inverse, so the same function serves for reading and
            // writing: a stored "prevent" of true shows an unchecked box, and checking the box
            // stores false.
            return values.isOne() ? MultipleValues<bool>::one(!*values.singleValue()) : values;
        };
        auto *allow = new PaletteCheckBox(tr("Allow Overlapping"),
                                          inspectorBinding(m_viewModel, model.forceDirectedPreventOverlap)
                                              .map<MultipleValues<bool>>(allowed,
                                                                         [allowed](const MultipleValues<bool> &values) {
                                                                             // The write direction returns an optional; here it
                                                                             // always holds a value, since any state of the box
                                                                             // can be turned back.
                                                                             return std::optional(allowed(values));
                                                                         }),
                                          m_section);
        allow->setObjectName(QStringLiteral("layoutAllowOverlap"));
        allow->setToolTip(tr("Allow shapes to overlap each other if the rank offset permits"));
        column->addWidget(allow);
        QWidget *separation = factor(QStringLiteral("layoutSeparation"), model.forceDirectedSeparationLength,
                                     tr("A scaling factor determining the minimum amount of space between any shapes across the "
                                        "graph (resulting space varies based on the shape sizes)"));
        // Links the row with the flag that governs it. The pointer refers to a member of the view
        // model, which m_viewModel keeps alive, and must be set together with m_separation for
        // applySeparationState() to act.
        m_separation = separation;
        m_preventsOverlap = &model.forceDirectedPreventOverlap;
        break;
    }
    // There is no overlap flag or separation row for this type, so both pointers stay null.
    case LayoutType::circular:
        heading(tr("Minimum Spacing"));
        length(QStringLiteral("layoutCircularLength"), model.circularLineLength, 0, 200,
               tr("The minimum amount of separation between shapes within a diagram"), "attractive", "repulsive");
        break;
    case LayoutType::radial: {
        heading(tr("Rank Offset"));
        // The range starts at 0.02, not at 0 as for the other lengths, so the slider does not
        // offer circles with no distance between them.
        length(QStringLiteral("layoutRadialLength"), model.radialLineLength, 0.02, 360,
               tr("The radial separation of concentric circles on which the shapes are positioned"), "shortLines", "longLines");
        auto *prevent = new PaletteCheckBox(tr("Prevent Overlapping"), inspectorBinding(m_viewModel, model.radialPreventOverlap), m_section);
        prevent->setObjectName(QStringLiteral("layoutPreventOverlap"));
        prevent->setToolTip(tr("Prevent shapes from overlapping each other even if the rank offset would allow it"));
        column->addWidget(prevent);
        QWidget *separation = factor(QStringLiteral("layoutSeparation"), model.radialSeparationLength,
                                     tr("A scaling factor determining the minimum amount of space between any shapes across the "
                                        "graph (resulting space varies based on the shape sizes)"));
        m_separation = separation;
        // Unlike the force-directed box, this one shows the stored flag as it is, so a checked box
        // enables the separation row.
        m_preventsOverlap = &model.radialPreventOverlap;
        break;
    }
    }
    // Sets the state of the row just created. The refresh() that came with the type change ran
    // before the row existed and could not do it.
    applySeparationState();
}

void LayoutPalette::registerContent()
{
    // The palette is made without a parent, so whoever calls the maker has to take ownership of
    // the widget.
    PaletteContentRegistry::registerMaker(PaletteType::layout, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new LayoutPalette(environment, palette.userDisplayMode());
    });
}
