/*
 * Lays out the controls that align, distribute, offset and fit selected graphics to the grid, in a
 * ruler, short or full form. The controls act through one alignment view model shared with the
 * button strips. What is enabled flows back from it: its refresh reaches the palette, which has
 * its strips apply their rules again. What to align to lives in a shared preference, and a change
 * of it swaps the strips in the align-to group. Callbacks for strip rules, grid buttons and the
 * spacing binding hold the view model weakly and check it on use.
 */
#include "AlignmentPalette.h"

#include "AlignmentButtonGroup.h"
#include "AlignmentViewModel.h"

#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/VFPreference.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

/// The number of selected graphics that can be moved into line, as the view model's last
/// refresh found them (the refresh that also refreshes the palette): each strip asks, and
/// counting them afresh each time walks the whole selection again.
size_t alignableCount(const AlignmentViewModel &viewModel)
{
    // Without a window view model the count is zero, so strips that need at least one graphic are
    // disabled.
    return viewModel.viewModel() ? viewModel.alignableGraphics().size() : 0;
}

} // namespace

// Align to ----------------------------------------------------------------------------------------

AlignToGroup::AlignToGroup(std::shared_ptr<AlignmentViewModel> viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("alignToGroup"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(int(SpacingConstants::normal));
    grid->setVerticalSpacing(int(SpacingConstants::normal));

    m_stripRow = InspectorRows::row(SpacingConstants::normal);
    // The strips sit in a widget of their own so that one setDisabled() covers them together: in
    // Qt a child stays disabled while its parent is, whatever its own setting.
    m_alignRow = InspectorRows::holder(m_stripRow, QStringLiteral("alignRow"));
    grid->addWidget(InspectorRows::rowLabel(tr("Align:"), this), 0, 0);
    grid->addWidget(m_alignRow, 0, 1, Qt::AlignLeft);

    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("alignBehavior"));
    const struct
    {
        AlignHelperBehavior behavior;
        const char *image;
        const char *text;
        const char *tip;
    } items[] = {
        {AlignHelperBehavior::SelectionBounds, "Selection", "Selection", "Align to the rectangle enclosing all selected graphics"},
        {AlignHelperBehavior::FirstObject, "Align-ToFirstSelected", "First Selected Object", "Align to the object which was selected first"},
        {AlignHelperBehavior::Canvas, "Align-ToCanvas", "Canvas", "Align to the canvas, or to the canvas content if the canvas is infinite"},
    };
    for (const auto &item : items) {
        // The behaviour travels as item data, so the stored preference does not depend on the
        // order of the entries or on their translated text.
        m_picker->addItem(InspectorRows::picture(QString::fromLatin1(item.image)), tr(item.text), int(item.behavior));
        m_picker->setItemData(m_picker->count() - 1, tr(item.tip), Qt::ToolTipRole);
    }
    m_picker->setToolTip(tr("Aligning to the first selected object lets you control which object the selection should align with, "
                            "while aligning to the canvas positions the selection relative to the canvas edges (or to the bounds "
                            "of the canvas content if the canvas is infinite)"));
    m_picker->setAccessibleDescription(tr("Determines what the selection is aligned to"));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The choice is the shared preference: every window's palette shows it.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        // Writing the preference is enough, as its observer calls refresh(), which swaps the
        // strips. The activated signal comes from a user's choice and not from setCurrentIndex(),
        // so refresh() does not write the preference back.
        AlignHelper::alignBehaviorPreference()->setEnumeratedValue(m_picker->itemData(index).toInt());
    });
    auto *toRow = InspectorRows::row(0);
    toRow->addWidget(m_picker);
    m_toRow = InspectorRows::holder(toRow, QStringLiteral("alignToRow"));
    grid->addWidget(InspectorRows::rowLabel(tr("to:"), this), 1, 0);
    grid->addWidget(m_toRow, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    m_tokens.push_back(VFPreference::addObserverForPreference(AlignHelper::alignBehaviorPreference(), [this](VFPreference *) { refresh(); }));
    m_tokens.push_back(m_viewModel->observeAlignableGraphics([this](const GraphicList &) { refresh(); }));
    refresh();
}

// Replaces the strips when the preference differs from the one last shown. Canvas alignment has
// its own pair of rows, the first-object and selection behaviours share another pair, and an
// unknown value leaves no strips.
void AlignToGroup::showStrips()
{
    const int behavior = AlignHelper::alignBehaviorPreference()->enumeratedValue();
    // refresh() also runs when the alignable graphics change; without this return the buttons
    // would be rebuilt then too.
    if (behavior == m_shownBehavior)
        return;
    m_shownBehavior = behavior;
    for (AlignmentButtonGroup *strip : m_strips)
        delete strip;
    // Qt takes a destroyed widget out of its layout by itself, but the vector would keep dangling
    // pointers.
    m_strips.clear();
    std::vector<ButtonRow> rows;
    if (behavior == int(AlignHelperBehavior::Canvas))
        rows = {AlignmentButtonRows::canvas1(), AlignmentButtonRows::canvas2()};
    else if (behavior == int(AlignHelperBehavior::FirstObject) || behavior == int(AlignHelperBehavior::SelectionBounds))
        rows = {AlignmentButtonRows::selection1(), AlignmentButtonRows::selection2()};
    for (ButtonRow &row : rows) {
        auto *strip = new AlignmentButtonGroup(std::move(row), m_viewModel, {}, m_alignRow);
        m_stripRow->addWidget(strip);
        m_strips.push_back(strip);
    }
}

void AlignToGroup::refresh()
{
    showStrips();
    for (AlignmentButtonGroup *strip : m_strips)
        strip->refresh();
    // A value without an entry gives index -1, which leaves the picker with no current choice.
    const int index = m_picker->findData(AlignHelper::alignBehaviorPreference()->enumeratedValue());
    m_picker->setCurrentIndex(index);
    const bool none = m_viewModel->alignableGraphics().empty();
    m_alignRow->setDisabled(none);
    m_toRow->setDisabled(none);
}

// The palette ---------------------------------------------------------------------------------------

AlignmentPalette::AlignmentPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("alignmentPalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    // A view model that is null or of another type gives an empty palette: no layout, controls or
    // observers are set up.
    if (!m_window)
        return;
    m_viewModel = m_window->alignmentViewModel.get();
    // The strips ask the view model's rules while they are being built, so it is updated first.
    // The palette's own observers are added later, and the refresh() that ends the constructor
    // makes up for this update.
    m_viewModel->updatePalette();
    auto *column = new QVBoxLayout(this);
    if (displayMode == DisplayMode::ruler) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new InspectorRulerRow(PaletteType::align, environment, rulerControls(), this));
    } else {
        const int padding = int(PaletteConstants::paletteContentPadding);
        column->setContentsMargins(padding, int(SpacingConstants::normal), padding, int(SpacingConstants::normal));
        column->setSpacing(int(SpacingConstants::normal));
        column->addWidget(new AlignToGroup(m_viewModel, this));
        // A mode other than ruler and full shows the align-to group alone.
        if (displayMode == DisplayMode::full)
            addFullSections(column);
    }
    // The selection and the canvas's spacing decide what is enabled.
    m_tokens.push_back(m_viewModel->observeRefresh([this](int) { refresh(); }));
    m_tokens.push_back(VFPreference::addObserverForPreference(AlignHelper::alignBehaviorPreference(), [this](VFPreference *) { refresh(); }));
    refresh();
}

QWidget *AlignmentPalette::rulerControls()
{
    auto *controls = new QWidget;
    auto *row = InspectorRows::row(SpacingConstants::normal);
    controls->setLayout(row);
    const auto fewerThan = [this](size_t count) { return fewerAlignableThan(count); };
    row->addWidget(new AlignmentButtonGroup(AlignmentButtonRows::selection1(), m_viewModel, fewerThan(1), controls));
    row->addWidget(new AlignmentButtonGroup(AlignmentButtonRows::selection2(), m_viewModel, fewerThan(1), controls));
    // Distribution needs two graphics: with one alignable, the count rule lets the two strips
    // above be enabled but not this one.
    row->addWidget(new AlignmentButtonGroup(AlignmentButtonRows::distribution1(), m_viewModel, fewerThan(2), controls));
    return controls;
}

void AlignmentPalette::addFullSections(QVBoxLayout *column)
{
    const std::weak_ptr<AlignmentViewModel> weak = m_viewModel;
    const auto fewerThan = [this](size_t count) { return fewerAlignableThan(count); };
    column->addWidget(divider(this));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(int(SpacingConstants::normal));
    grid->setVerticalSpacing(int(SpacingConstants::normal));
    QLabel *distribute = InspectorRows::rowLabel(tr("Distribute:"), this);
    distribute->setObjectName(QStringLiteral("alignDistributeLabel"));
    // Labels and push buttons carry no rule of their own; refresh() disables those listed here
    // when nothing can be aligned.
    m_needsOne.push_back(distribute);
    auto *distribution = InspectorRows::row(SpacingConstants::normal);
    distribution->addWidget(new AlignmentButtonGroup(AlignmentButtonRows::distribution1(), m_viewModel, fewerThan(2), this));
    distribution->addWidget(new AlignmentButtonGroup(AlignmentButtonRows::distribution2(), m_viewModel, fewerThan(1), this));
    distribution->addStretch(1);
    grid->addWidget(distribute, 0, 0);
    grid->addLayout(distribution, 0, 1);

    auto *offsetRow = InspectorRows::row(SpacingConstants::small);
    // The field shows the units of the canvas shown: it is made again for each canvas.
    m_offsetHolder = new QWidget(this);
    auto *holderRow = InspectorRows::row(0);
    m_offsetHolder->setLayout(holderRow);
    holderRow->addWidget(offsetField());
    m_tokens.push_back(m_window->observeCurrentModel([this](VTModel *) {
        m_offsetRebuild.request(m_offsetHolder, [this] {
            QLayout *row = m_offsetHolder->layout();
            // takeAt(0) hands over the layout item but does not delete its widget, so both are
            // deleted here. It returns null once the row is empty, which ends the loop.
            while (QLayoutItem *item = row->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            row->addWidget(offsetField());
        });
    }));
    offsetRow->addWidget(m_offsetHolder);
    // There is no count rule here: the view model's rule for the strip's first button decides
    // alone.
    offsetRow->addWidget(new AlignmentButtonGroup(AlignmentButtonRows::offset(), m_viewModel, {}, this));
    offsetRow->addStretch(1);
    grid->addWidget(InspectorRows::rowLabel(tr("Offset:"), this), 1, 0);
    grid->addLayout(offsetRow, 1, 1);
    column->addLayout(grid);
    column->addWidget(divider(this));

    auto *gridRow = InspectorRows::row(SpacingConstants::normal);
    const struct
    {
        const char *name;
        const char *title;
        const char *image;
        const char *tip;
        void (AlignmentViewModel::*action)() const;
    } buttons[] = {
        {"alignFitToGrid", "Fit to Grid", "fitToGrid", "Adjust edges to grid (this may change the size of objects)", &AlignmentViewModel::fitToGrid},
        {"alignCenterOnGrid", "Center on Grid", "centerOnGrid", "Align centers to grid", &AlignmentViewModel::centerOnGrid},
    };
    for (const auto &button : buttons) {
        auto *push = new QPushButton(InspectorRows::picture(QString::fromLatin1(button.image)), tr(button.title), this);
        push->setObjectName(QString::fromLatin1(button.name));
        push->setToolTip(tr(button.tip));
        // Right to left puts the picture after the title.
        push->setLayoutDirection(Qt::RightToLeft);
        // The member pointer is copied out of the table, because the local array is gone by the
        // time a click arrives.
        connect(push, &QPushButton::clicked, this, [weak, action = button.action] {
            if (const std::shared_ptr<AlignmentViewModel> viewModel = weak.lock())
                ((*viewModel).*action)();
        });
        gridRow->addWidget(push, 1);
        m_needsOne.push_back(push);
    }
    column->addLayout(gridRow);
}

NewUnitTextField *AlignmentPalette::offsetField()
{
    // The spacing of offset arrangements, the canvas's own; a refused value shows the old one.
    const std::weak_ptr<AlignmentViewModel> weak = m_viewModel;
    // The binding reads, writes and observes the spacing through the view model, so a change made
    // elsewhere reaches the field with the next refresh.
    ControlBinding<std::optional<double>> spacing(
        [weak] {
            const std::shared_ptr<AlignmentViewModel> viewModel = weak.lock();
            return viewModel ? viewModel->rowSpacing() : std::nullopt;
        },
        [weak](const std::optional<double> &points) {
            // An empty value is dropped, so the stored spacing stays as it was.
            if (const std::shared_ptr<AlignmentViewModel> viewModel = weak.lock(); viewModel && points)
                viewModel->setRowSpacing(*points);
        },
        [weak](ControlBinding<std::optional<double>>::Observer observer) {
            // This check covers a view model already gone when the field subscribes, the inner one
            // a view model gone by the time of a notification. With nothing to observe, an empty
            // token is returned.
            const std::shared_ptr<AlignmentViewModel> viewModel = weak.lock();
            return viewModel ? viewModel->observeRefresh([weak, observer](int) {
                if (const std::shared_ptr<AlignmentViewModel> shown = weak.lock())
                    observer(shown->rowSpacing());
            })
                             : NotificationToken();
        });
    UnitFieldOptions options;
    VTModel *current = m_window->currentModel();
    options.currentScale = current ? current->displayScale() : nullptr;
    auto *offset = NewUnitTextField::forValue(options, spacing, std::nullopt, QString(), m_offsetHolder);
    offset->setObjectName(QStringLiteral("alignOffset"));
    offset->setMaximumWidth(75);
    offset->setToolTip(tr("Graphic spacing: the space between graphics in a row/column"));
    return offset;
}

// The count is taken when the rule is called, not when it is made, so a strip's refresh() gets the
// current answer. With a count of 2, one alignable graphic gives 1 < 2 and disables, while two do
// not. A view model that has gone counts as too few.
std::function<bool()> AlignmentPalette::fewerAlignableThan(size_t count) const
{
    const std::weak_ptr<AlignmentViewModel> weak = m_viewModel;
    return [weak, count] {
        const std::shared_ptr<AlignmentViewModel> viewModel = weak.lock();
        return !viewModel || alignableCount(*viewModel) < count;
    };
}

void AlignmentPalette::refresh()
{
    const bool none = alignableCount(*m_viewModel) < 1;
    for (QWidget *widget : m_needsOne)
        widget->setDisabled(none);
    // The search covers nested children, so it also reaches the strips inside the align-to group
    // and picks up those swapped in since the last call, with no list to keep.
    for (AlignmentButtonGroup *strip : findChildren<AlignmentButtonGroup *>())
        strip->refresh();
}

void AlignmentPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::align, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        // The display mode is read once, when the palette is made, and the constructor builds the
        // controls for that mode; showing another mode takes a new widget.
        return new AlignmentPalette(environment, palette.userDisplayMode());
    });
}
