/*
 * Builds the inspector controls that choose a shape, set its corner radius, combine shapes and
 * pick magnets, laid out by display mode. Edits go out through bindings or view model calls, and
 * the model's refreshes come back through observeRefresh() to renew marks, previews, labels and
 * enabled states. The picker and the palette each observe for themselves, while the shape button
 * has no observer and relies on the palette calling its refresh(). Picker, button and palette
 * share one ShapeViewModel. Which widgets exist depends on the mode, so the palette's member
 * pointers stay null in layouts without them.
 */
#include "ShapePalette.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/PaletteChrome/ShapeAndFillPalette.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/VTMagnetSet.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

namespace {

using InspectorRows::picture;

// The order here is the order of the picker's sections, and fromRawValue() searches the same list.
// A category left out would get no section, and its raw name would not be read back.
constexpr ShapeCategory allCategories[] = {ShapeCategory::common, ShapeCategory::adjustable, ShapeCategory::uncommon,
                                           ShapeCategory::custom};

/// The one inspected shape, or null.
ShapePtr singleShape(const MultipleValues<InspectedShape> &shape)
{
    // An empty selection and a mixed one both give null, so a caller that treats them differently
    // asks isMultiple() first, as shapeNameLabelText() and ShapeButton::refresh() do.
    return shape.isOne() ? shape.singleValue()->shape : nullptr;
}

} // namespace

// Categories ----------------------------------------------------------------------------------------

namespace ShapeCategories {

// The text also ends the object name of a section's header, for instance "shapeCategory.common",
// so changing a string here renames that widget too.
QString rawValue(ShapeCategory category)
{
    switch (category) {
    case ShapeCategory::common:
        return QStringLiteral("common");
    case ShapeCategory::adjustable:
        return QStringLiteral("adjustable");
    case ShapeCategory::uncommon:
        return QStringLiteral("uncommon");
    case ShapeCategory::custom:
        // This category leaves the switch and takes the final return, which also gives a value
        // outside the enumeration a defined result.
        break;
    }
    return QStringLiteral("custom");
}

// Inverts rawValue() by trying the categories in turn, so there is no second table to keep in
// step. The match is exact: "adjustable" gives the second category, "Adjustable" gives nullopt.
std::optional<ShapeCategory> fromRawValue(const QString &raw)
{
    for (ShapeCategory category : allCategories)
        if (rawValue(category) == raw)
            return category;
    return std::nullopt;
}

// Translations are looked up in ShapePicker's context, since a namespace has no tr() of its own.
// Using another class here would miss the texts translated under that context.
QString title(ShapeCategory category)
{
    switch (category) {
    case ShapeCategory::common:
        return ShapePicker::tr("Common Shapes");
    case ShapeCategory::adjustable:
        return ShapePicker::tr("Adjustable Shapes");
    case ShapeCategory::uncommon:
        return ShapePicker::tr("Uncommon Shapes");
    case ShapeCategory::custom:
        break;
    }
    return ShapePicker::tr("Custom Shapes");
}

// The list is returned by reference, so it must not be used after the model is gone.
const ShapeList &shapes(const ShapeViewModel &model, ShapeCategory category)
{
    switch (category) {
    case ShapeCategory::common:
        return model.commonShapes();
    case ShapeCategory::adjustable:
        return model.adjustableShapes();
    case ShapeCategory::uncommon:
        return model.uncommonShapes();
    case ShapeCategory::custom:
        break;
    }
    return model.documentShapes();
}

} // namespace ShapeCategories

// `dimmed` may be null. It comes back false just for a single shape that is not custom, where the
// text is the shape's readable name; the three general phrases are dimmed.
QString shapeNameLabelText(const MultipleValues<InspectedShape> &shape, bool *dimmed)
{
    bool dim = true;
    QString text;
    if (shape.isMultiple()) {
        text = ShapePalette::tr("mixed selection");
    } else if (const ShapePtr one = singleShape(shape)) {
        if (isCustomShape(*one)) {
            text = ShapePalette::tr("custom shape");
        } else {
            text = ::Shape::shortHumanReadableDescriptionForShapeName(one->shapeName());
            dim = false;
        }
    } else {
        text = ShapePalette::tr("no shapes selected");
    }
    if (dimmed)
        *dimmed = dim;
    return text;
}

// ShapePicker ---------------------------------------------------------------------------------------

ShapePicker::ShapePicker(std::shared_ptr<ShapeViewModel> model, QWidget *parent)
    : QScrollArea(parent), m_model(std::move(model))
{
    // A null model is accepted here: the four sections are built empty, no observer is set, and
    // refreshMarks() finds no cells. Cells are made once, from the lists as they stand now; later
    // refreshes change marks and icons but add no cells.
    setObjectName(QStringLiteral("shapePicker"));
    setFixedHeight(180);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Showing the bar permanently keeps the viewport's width steady when sections collapse or
    // expand.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 0, 12, 12);
    stack->setSpacing(0);
    const std::shared_ptr<FlattenedShapeViewModel> flattened = m_model ? m_model->flattened() : nullptr;
    for (ShapeCategory category : allCategories) {
        auto *header = new QToolButton;
        header->setObjectName(QStringLiteral("shapeCategory.") + ShapeCategories::rawValue(category));
        header->setText(ShapeCategories::title(category));
        header->setCheckable(true);
        header->setChecked(true);
        header->setAutoRaise(true);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setArrowType(Qt::DownArrow);
        stack->addWidget(header);
        auto *gridHolder = new QWidget;
        auto *grid = new QGridLayout(gridHolder);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        // 6 × 44 = 264 pixels, exactly one full row of cells, as the grid has neither margins nor
        // spacing.
        gridHolder->setFixedWidth(columns * cellSide);
        // The header was checked before this connection was made, so the handler does not run for
        // the initial state; that is why the down arrow is set by hand above.
        connect(header, &QToolButton::toggled, gridHolder, [header, gridHolder](bool expanded) {
            header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
            gridHolder->setVisible(expanded);
        });
        int index = 0;
        // Mixing a reference with a temporary makes the conditional a copy of the list, which the
        // loop keeps alive until it ends. Without a model the list is empty.
        for (const ShapePtr &shape : m_model ? ShapeCategories::shapes(*m_model, category) : ShapeList()) {
            auto *button = new QToolButton;
            button->setObjectName(QStringLiteral("shapeCell.") + shape->shapeName());
            button->setFixedSize(cellSide, cellSide);
            button->setIconSize(QSize(32, 32));
            button->setAutoRaise(true);
            button->setCheckable(true);
            button->setToolTip(::Shape::shortHumanReadableDescriptionForShapeName(shape->shapeName()));
            connect(button, &QToolButton::clicked, this, [this, flattened, shape] {
                // The popover stays open; the marks follow the refreshed shape.
                if (flattened)
                    inspectorBinding(flattened, flattened->shape()).setValue(MultipleValues<InspectedShape>::one({shape}));
                // A checkable button flips its own mark when clicked, so clicking the marked cell
                // would clear it. This puts the marks back to what the model says, even if the
                // write changed nothing.
                refreshMarks();
            });
            // Cells fill row by row: with six columns, index 8 lands in row 1, column 2, both
            // counted from 0.
            grid->addWidget(button, index / columns, index % columns);
            m_cells.push_back({category, shape, button});
            ++index;
        }
        stack->addWidget(gridHolder, 0, Qt::AlignHCenter);
    }
    stack->addStretch(1);
    setWidget(content);
    if (flattened)
        m_refreshToken = flattened->observeRefresh([this](int) { refreshMarks(); });
    // The observer reports later refreshes, so the first marks are set here; until this call the
    // cells have no icons.
    refreshMarks();
}

// Category and name must both match, because the same name may appear in more than one section.
// The first match wins.
QToolButton *ShapePicker::cell(ShapeCategory category, const QString &shapeName) const
{
    for (const Cell &cell : m_cells)
        if (cell.category == category && cell.shape->shapeName() == shapeName)
            return cell.button;
    return nullptr;
}

// Reads the buttons and not the model, so the answer is as current as the last refreshMarks().
std::vector<QToolButton *> ShapePicker::markedCells() const
{
    std::vector<QToolButton *> marked;
    for (const Cell &cell : m_cells)
        if (cell.button->isChecked())
            marked.push_back(cell.button);
    return marked;
}

// Shapes are compared by value, so equal shapes in two sections are both marked, and a mixed or
// empty selection marks none. setChecked() does not emit clicked(), so marking does not write a
// shape back to the model.
void ShapePicker::refreshMarks()
{
    const ShapePtr current = m_model ? singleShape(m_model->flattened()->shape().wrappedValue()) : nullptr;
    for (const Cell &cell : m_cells) {
        const bool selected = current && *current == *cell.shape;
        cell.button->setChecked(selected);
        // The preview depends on the mark, so it is fetched again along with it. The model needs
        // no check here, since cells exist only when there is one.
        const QImage image = m_model->largePreview(*cell.shape, selected);
        cell.button->setIcon(QIcon(QPixmap::fromImage(image)));
    }
}

void ShapePicker::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // Scrolled to an inspected shape, or to the top.
    const MultipleValues<InspectedShape> &shape = m_model->flattened()->shape().wrappedValue();
    // In a mixed selection, where no cell is marked, the first value of the set still decides
    // where to scroll. A shape without a cell falls through to the top.
    const std::optional<MultipleValues<InspectedShape>::Set> values = shape.allValues();
    if (values && !values->empty()) {
        const ShapePtr first = values->begin()->shape;
        for (const Cell &cell : m_cells)
            if (first && *first == *cell.shape) {
                // The first match in section order wins, so a shape listed in two sections is
                // shown in the earlier one.
                ensureWidgetVisible(cell.button);
                return;
            }
    }
    verticalScrollBar()->setValue(0);
}

namespace {

bool isAppearanceChange(const QEvent *event)
{
    return event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
}

} // namespace

// The reset comes before the redraw because refreshMarks() asks the model for previews, and ones
// drawn for the old colours must not come back.
void ShapePicker::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (m_model && isAppearanceChange(event)) {
        m_model->resetPreviews();
        refreshMarks();
    }
}

// refresh() replaces the icon only if the image it gets has another cache key, so the previews
// have to be reset first for new colours to show.
void ShapeButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    if (m_model && isAppearanceChange(event)) {
        m_model->resetPreviews();
        refresh();
    }
}

// The popover deletes itself on closing, so a caller that keeps the returned pointer needs a
// guarded one, as ShapeButton has in m_popover. With a null model the popover opens without a
// picker.
QWidget *ShapePicker::popUpBelow(QWidget *anchor, const std::shared_ptr<ShapeViewModel> &model)
{
    auto *popover = new QFrame(anchor->window(), Qt::Popup);
    popover->setObjectName(QStringLiteral("shapePickerPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(popover);
    if (model)
        layout->addWidget(new ShapePicker(model));
    // Size and place are settled before show(), so the popover does not appear and then jump. The
    // point is the anchor's lower left corner: an anchor 70 pixels high at (100, 200) on screen
    // puts it at (100, 270).
    popover->adjustSize();
    popover->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popover->show();
    return popover;
}

// ShapeButton ---------------------------------------------------------------------------------------

ShapeButton::ShapeButton(std::shared_ptr<ShapeViewModel> model, QWidget *parent) : QToolButton(parent), m_model(std::move(model))
{
    setObjectName(QStringLiteral("shapeButton"));
    // The button may measure 56 to 76 pixels a side, which is 16 more than a picture of 40 to 60.
    setMinimumSize(40 + 16, 40 + 16);
    setMaximumSize(previewSize + 16, previewSize + 16);
    setIconSize(QSize(previewSize, previewSize));
    setPopupMode(QToolButton::InstantPopup);
    connect(this, &QToolButton::clicked, this, &ShapeButton::showPicker);
    refresh();
}

// A mixed selection shows text, a single shape its preview, and an empty selection nothing. The
// "multiple shapes" text may stay set when a single shape follows; the icon-only style hides it.
void ShapeButton::refresh()
{
    const MultipleValues<InspectedShape> &shape = m_model->flattened()->shape().wrappedValue();
    if (shape.isMultiple()) {
        showPreview(QIcon(), 0);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setText(tr("multiple shapes"));
    } else if (const ShapePtr one = singleShape(shape)) {
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        const QImage image = m_model->renderPreview(*one, false, false, previewSize);
        // A question mark stands for a preview that could not be drawn.
        const qint64 key = image.isNull() ? -1 : image.cacheKey();
        // An image handed out again keeps its cache key, so an unchanged preview skips even the
        // conversion to a pixmap. A null image has cache key 0, which here means no picture, hence
        // the separate -1.
        if (key != m_shownPreview)
            showPreview(image.isNull() ? QIcon::fromTheme(QStringLiteral("dialog-question")) : QIcon(QPixmap::fromImage(image)), key);
    } else {
        showPreview(QIcon(), 0);
        setText(QString());
    }
}

void ShapeButton::showPreview(const QIcon &icon, qint64 key)
{
    if (key == m_shownPreview)
        return;
    setIcon(icon);
    m_shownPreview = key;
}

void ShapeButton::showPicker()
{
    QWidget *popover = ShapePicker::popUpBelow(this, m_model);
    // The pressed look is set after the popover opens, because by the time clicked() arrives the
    // button has already been released.
    setDown(true);
    QPointer<ShapeButton> self(this);
    // Closing destroys the popover, so this one signal covers each way of dismissing it. With
    // `this` as context the connection ends with the button.
    connect(popover, &QObject::destroyed, this, [self] {
        if (self)
            self->setDown(false);
    });
    m_popover = popover;
}

// Null before the first opening, after the popover is gone (the QPointer clears itself), and for a
// popover opened without a model.
ShapePicker *ShapeButton::picker() const
{
    return m_popover ? m_popover->findChild<ShapePicker *>() : nullptr;
}

// ShapePalette --------------------------------------------------------------------------------------

ShapePalette::ShapePalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("shapePalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (m_window)
        m_model = m_window->shapeViewModel.get();
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(13);
    // With another kind of view model the cast gives null and the palette stays an empty widget:
    // no controls, no observer, and a refresh() that returns at once.
    if (!m_model)
        return;
    switch (mode) {
    case DisplayMode::full: {
        // mediumLayout() also sets m_name and m_shapeButton and fills m_combineButtons, which
        // refresh() then updates.
        stack->addWidget(m_medium = mediumLayout());
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        stack->addWidget(line);
        auto *connections = new PaletteCheckBox(tr("Allow connections from lines"),
                                                inspectorBinding(m_model, m_model->objectAllowsConnections()));
        connections->setObjectName(QStringLiteral("shapeAllowConnections"));
        connections->setToolTip(tr("Control whether lines can be connected to the selection. Disabling connections "
                                   "does not detach any existing lines."));
        m_connections = connections;
        stack->addWidget(connections, 0, Qt::AlignLeft);
        // The holder starts empty and is filled by the first refresh(). It keeps the pop-up's
        // place in the stack when rebuildMagnetButton() swaps the pop-up for a new one.
        m_magnetHolder = new QWidget;
        auto *holderLayout = new QHBoxLayout(m_magnetHolder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(m_magnetHolder, 0, Qt::AlignLeft);
        break;
    }
    case DisplayMode::medium:
        stack->addWidget(m_medium = mediumLayout());
        break;
    case DisplayMode::hud:
        // The picker follows the model through its own observer, so no member needs to point at
        // it.
        stack->addWidget(new ShapePicker(m_model));
        break;
    case DisplayMode::ruler:
    case DisplayMode::smart: {
        auto *controls = new QWidget;
        auto *row = new QHBoxLayout(controls);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(SpacingConstants::normal));
        auto *popUp = new SmartPaletteShapePopoverButton(m_window);
        popUp->setFixedWidth(30);
        row->addWidget(popUp);
        row->addWidget(cornerRadiusField(m_model, true));
        // Storing the row as the medium part lets refresh() disable it the same way as in the
        // larger layouts.
        m_medium = controls;
        stack->addWidget(new InspectorRulerRow(PaletteType::shape, environment, controls));
        break;
    }
    }
    // Observing starts once the widgets exist, since refresh() works through their pointers. The
    // direct call then fills in the initial state.
    m_refreshToken = m_model->observeRefresh([this](int) { refresh(); });
    refresh();
}

// Both forms bind to the flattened model's radius, so they edit the same value. `model` must not
// be null.
QWidget *ShapePalette::cornerRadiusField(const std::shared_ptr<ShapeViewModel> &model, bool ruler)
{
    const std::shared_ptr<FlattenedShapeViewModel> &flattened = model->flattened();
    QWidget *field = nullptr;
    if (ruler) {
        NumberFieldSettings settings;
        settings.allowNegative = false;
        settings.multipleValuesPlaceholder = tr("mixed");
        auto *number = ValuesTextFieldWithSteppers::forValues(inspectorBinding(flattened, flattened->radius()), settings);
        number->setFixedWidth(50);
        number->setToolTip(tr("Corner radius in points"));
        field = number;
    } else {
        UnitFieldOptions options;
        options.includeSteppers = true;
        options.currentScale = VTScale::unitPointScale();
        options.allowZero = true;
        auto *unit = NewUnitValuesTextField::forLengths(options, inspectorBinding(flattened, flattened->radius()),
                                                        std::nullopt, tr("mixed"));
        unit->setObjectName(QStringLiteral("shapeCornerRadiusField"));
        unit->setMaximumTextFieldWidth(90);
        unit->setToolTip(tr("Corner radius"));
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *image = new QLabel;
        image->setPixmap(picture(QStringLiteral("cornerRadiusMore")).pixmap(16, 16));
        layout->addWidget(image);
        layout->addWidget(unit);
        field = row;
    }
    // In the unit form this names the surrounding row, while the field inside keeps
    // "shapeCornerRadiusField"; in the ruler form it names the number field itself.
    field->setObjectName(QStringLiteral("shapeCornerRadius"));
    return field;
}

QWidget *ShapePalette::mediumLayout()
{
    auto *medium = new QWidget;
    medium->setObjectName(QStringLiteral("shapeMedium"));
    auto *row = new QHBoxLayout(medium);
    row->setContentsMargins(0, 0, 0, 0);
    m_shapeButton = new ShapeButton(m_model);
    row->addWidget(m_shapeButton);
    auto *column = new QVBoxLayout;
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("shapeName"));
    column->addWidget(m_name);
    column->addWidget(cornerRadiusField(m_model, false));
    auto *combine = new QHBoxLayout;
    combine->setSpacing(13);
    // Makes one button and stores it with its query in m_combineButtons, so that refresh() can ask
    // again whether the action applies. It captures by reference, which holds because it is used
    // only within this call.
    auto button = [&](const QString &image, const QString &toolTip, void (ShapeViewModel::*action)(),
                      bool (ShapeViewModel::*enabled)() const) {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("shape.") + image);
        b->setIcon(picture(image));
        b->setToolTip(toolTip);
        b->setAutoRaise(true);
        // The click handler outlives this call, so it takes its own copies of the model pointer
        // and the action; references to these locals would dangle.
        const std::shared_ptr<ShapeViewModel> model = m_model;
        connect(b, &QToolButton::clicked, this, [model, action] { (model.get()->*action)(); });
        m_combineButtons.emplace_back(b, enabled);
        return b;
    };
    combine->addWidget(button(QStringLiteral("UncombineTemplate"), tr("Uncombine shapes"), &ShapeViewModel::uncombineShapes,
                              &ShapeViewModel::hasCombinedShapes));
    auto *three = new QHBoxLayout;
    three->setSpacing(3);
    three->addWidget(button(QStringLiteral("UniteTemplate"), tr("Unite shapes"), &ShapeViewModel::unionShapes,
                            &ShapeViewModel::canCombineShapes));
    three->addWidget(button(QStringLiteral("IntersectTemplate"), tr("Intersect shapes"), &ShapeViewModel::intersectShapes,
                            &ShapeViewModel::canCombineShapes));
    three->addWidget(button(QStringLiteral("SubtractTemplate"), tr("Subtract shapes"), &ShapeViewModel::subtractShapes,
                            &ShapeViewModel::canCombineShapes));
    combine->addLayout(three);
    combine->addStretch(1);
    column->addLayout(combine);
    row->addLayout(column);
    return medium;
}

void ShapePalette::rebuildMagnetButton()
{
    if (!m_magnetHolder)
        return;
    // The items depend on what the selection allows; they are made again when that changes.
    const MultipleValues<bool> &allows = m_model->objectAllowsConnections().wrappedValue();
    const bool allowed = allows.isOne() && *allows.singleValue();
    const MultipleValues<int> &sets = m_model->magnetModel()->magnetSet().wrappedValue();
    const std::optional<MultipleValues<int>::Set> values = sets.allValues();
    const bool custom = values && values->contains(VTMagnetSet::Custom);
    const bool groups = m_model->editableGraphicsAreAllGroups();
    // One digit for each fact magnetButton() builds from: "1010" means connections allowed, no
    // custom set, groups only, not mixed. A new condition there must join this key as well, or the
    // pop-up would keep outdated items.
    const QString key = QStringLiteral("%1%2%3%4").arg(int(allowed)).arg(int(custom)).arg(int(groups)).arg(int(sets.isMultiple()));
    if (key == m_magnetKey && !m_magnetHolder->findChildren<QWidget *>().isEmpty())
        return;
    m_magnetKey = key;
    // Deletion is deferred so that a picker whose own choice set off this rebuild is not destroyed
    // while its handler is still running.
    for (QWidget *child : m_magnetHolder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    m_magnetHolder->layout()->addWidget(magnetButton());
}

QWidget *ShapePalette::magnetButton()
{
    using Picker = MultipleValuesPickerExtended<int, bool>;
    using Item = Picker::Item;
    const std::shared_ptr<MagnetViewModel> &magnets = m_model->magnetModel();
    const MultipleValues<bool> &allows = m_model->objectAllowsConnections().wrappedValue();
    // A mixed or empty answer counts as not allowed, which leaves the item list empty and the
    // picker disabled. rebuildMagnetButton() applies the same rule for its key.
    const bool allowed = allows.isOne() && *allows.singleValue();
    const MultipleValues<int> &sets = m_model->magnetModel()->magnetSet().wrappedValue();
    const std::optional<MultipleValues<int>::Set> values = sets.allValues();
    const bool groups = m_model->editableGraphicsAreAllGroups();
    auto setItem = [](int code) {
        const VTMagnetSet set(code);
        return Item::main(set.name(), code, QString(), picture(set.imageName()));
    };
    std::vector<Item> items;
    if (allowed) {
        const bool custom = values && values->contains(VTMagnetSet::Custom);
        // The custom set is listed only while some inspected graphic has it, and disabled, so it
        // shows the state but cannot be picked. Custom magnets are set up through the action at
        // the end of the list.
        if (custom) {
            Item item = setItem(VTMagnetSet::Custom);
            item.enabled = false;
            items.push_back(item);
        }
        if (sets.isMultiple() || custom)
            items.push_back(Item::separator());
        items.push_back(setItem(0));
        // This item belongs to the picker's second selection, a bool bound to connectToMembers()
        // through `selection2` below, and so is separate from the magnet code.
        if (groups)
            items.push_back(Item::second(tr("Connect to Group Members"), true));
        items.push_back(Item::separator());
        items.push_back(Item::header(tr("Cardinal Points")));
        for (int code : {1, 2, 3, 4, 5})
            items.push_back(setItem(code));
        items.push_back(Item::header(tr("Per Segment")));
        for (int code : {8, 9, 10, 11, 12, 13})
            items.push_back(setItem(code));
        QPointer<ShapePalette> self(this);
        // The handler holds its own share of the magnet model, and the guarded pointer keeps it
        // from passing on a palette that has been destroyed.
        Item perSide = Item::action(tr("Custom Magnets per Side\u2026"), [magnets, self] {
            if (self)
                magnets->runCustomMagnetsAlert(self);
        });
        perSide.image = picture(QStringLiteral("CustomMagnets"));
        items.push_back(perSide);
    }
    Picker::Options options;
    options.multipleTitle = tr("Mixed Magnets");
    options.insertMultiValuesPlaceholder = !groups;
    options.selection2 = inspectorBinding(m_model, m_model->connectToMembers());
    auto *picker = new Picker(std::move(items), inspectorBinding(magnets, magnets->magnetSet()), std::move(options));
    picker->setObjectName(QStringLiteral("shapeMagnets"));
    picker->setToolTip(tr("Magnet configuration"));
    picker->setEnabled(allowed);
    return picker;
}

void ShapePalette::refresh()
{
    if (!m_model)
        return;
    const bool themeEditor = m_window && m_window->inspectorSource() == GraphicInspectorSource::ThemeEditor;
    // The theme editor disables the shape controls and the magnets but not the connections check
    // box, which depends on there being magnetic graphics.
    const bool controlsDisabled = m_model->disabled() || themeEditor;
    if (m_medium)
        m_medium->setEnabled(!controlsDisabled);
    if (m_name) {
        bool dimmed = false;
        m_name->setText(shapeNameLabelText(m_model->flattened()->shape().wrappedValue(), &dimmed));
        // Starting from this widget's own palette, not the label's, drops an earlier dimming when
        // a named shape is inspected again.
        QPalette colours = palette();
        if (dimmed)
            colours.setColor(QPalette::WindowText, PaletteColors::tertiaryLabel(palette()));
        m_name->setPalette(colours);
    }
    if (m_shapeButton)
        m_shapeButton->refresh();
    // Qt keeps the children of a disabled widget disabled, so a true answer here does not override
    // the disabling of m_medium above.
    for (const auto &[button, enabled] : m_combineButtons)
        button->setEnabled((m_model.get()->*enabled)());
    if (m_connections)
        m_connections->setEnabled(!m_model->inspectedMagneticGraphics().empty());
    rebuildMagnetButton();
    if (m_magnetHolder)
        m_magnetHolder->setEnabled(!controlsDisabled);
    // In the full layout the check box lies outside m_medium, so a disabled model has to disable
    // the whole widget to reach it.
    if (m_mode == DisplayMode::full)
        setEnabled(!m_model->disabled());
}

// The display mode is read when the widget is made and stays fixed in it, so another mode needs a
// new widget. The cast makes the maker's return type QWidget * instead of ShapePalette *.
void ShapePalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::shape, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new ShapePalette(environment, palette.userDisplayMode()));
    });
}
