/*
 * Builds the geometry rows for one kind of selection on one canvas and keeps them in step with the
 * view model. A rebuild deletes the old rows, makes the sections that the display mode and the
 * kind call for, and ends by applying the states. Applying the states sets what is enabled, the
 * anchor pictures and the point count through the widget pointers kept during the build. A refresh
 * chooses between the two: a changed kind or canvas queues a rebuild, anything else applies the
 * states at once. The outer palette makes these details when the window has a geometry view model
 * and has them placed.
 */
#include "GeometryPalette.h"

#include "GeometryAnchorControl.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/PaletteChrome/SmartPaletteAlignment.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/RotationControls.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

/// Every position and size field is at least this wide.
constexpr int fieldWidth = 80;

// The accent is read from the widget's palette at this moment. A picture already made keeps its
// old colour, so a change of accent needs a new one.
QIcon picture(const QString &name, const QWidget &widget, bool accent = false)
{
    return accent ? InkedPicture::palettePicture(name, PaletteColors::controlAccent(widget.palette()))
                  : InkedPicture::palettePicture(name);
}

// The owner lends its palette for the accent colour and does not become the parent; the label gets
// its parent from the layout it is put in.
QLabel *pictureLabel(const QString &name, QWidget &owner, bool accent = false)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("geometryImage.") + name);
    label->setPixmap(picture(name, owner, accent).pixmap(16, 16));
    return label;
}

// The row starts without a parent, so the caller must add it to another layout or set it on a
// widget. Zero margins keep nested rows from adding the style's own margins at each level.
QHBoxLayout *row(double spacing = SpacingConstants::small)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    layout->setAlignment(Qt::AlignVCenter);
    return layout;
}

/// A widget holding `layout`, so that the row can be enabled and disabled as one.
QWidget *holder(QLayout *layout, const QString &name)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    // Setting the layout makes this widget the parent of the widgets in it, also those in nested
    // rows. That is what lets a single setEnabled reach them all.
    widget->setLayout(layout);
    return widget;
}

/// The options of the position fields (negative and zero lengths allowed) and of the size
/// fields (neither, but percentages of each graphic's own size and partial steps near zero).
UnitFieldOptions fieldOptions(const std::shared_ptr<VTScale> &scale, bool size)
{
    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = scale;
    options.allowNegatives = !size;
    options.allowZero = !size;
    options.allowPercentages = size;
    options.usePartialDecrements = size;
    return options;
}

// A free function has no tr of its own, so the text is looked up in the details class's
// translation context.
QString mixed()
{
    return GeometryPaletteDetails::tr("mixed");
}

} // namespace

// GeometryPaletteDetails ----------------------------------------------------------------------------

GeometryPaletteDetails::GeometryPaletteDetails(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("geometryPaletteDetails"));
    // The cast gives null when the environment's view model is of another type. The view model
    // then stays null too and the palette remains an empty widget.
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (m_window)
        m_viewModel = m_window->geometryViewModel.get();
    if (m_viewModel) {
        m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
        // The scale options have no say in the kind of selection or the canvas, so their changes
        // skip the rebuild check and update the states directly.
        m_scaleOptionsToken = m_viewModel->scaleOptionsViewModel()->observeRefresh([this](int) { applyStates(); });
    }
    // The first build runs at once and not through refresh, so the rows are there when the
    // constructor returns.
    rebuild();
}

QString GeometryPaletteDetails::xAnchorToolTip()
{
    return tr("Horizontal position: click to cycle between position of left edge, center, or right edge of object");
}

QString GeometryPaletteDetails::yAnchorToolTip()
{
    return tr("Vertical position: click to cycle between position of top edge, center, or bottom edge of object");
}

void GeometryPaletteDetails::refresh()
{
    const VTModel *canvas = m_window ? m_window->currentModel() : nullptr;
    // The canvas counts as well as the kind, because the length fields take their display scale
    // from the current canvas when they are made.
    if (m_viewModel && (m_viewModel->inspectedType() != m_builtType || canvas != m_builtCanvas)) {
        if (!m_rebuildQueued) {
            // Several refreshes may arrive before the timer fires; the flag folds them into one
            // rebuild.
            m_rebuildQueued = true;
            // With this as the timer's context, the call is dropped if the palette is destroyed
            // first.
            QTimer::singleShot(0, this, [this] {
                // Cleared before the rebuild, so that a refresh coming in while the rows are made
                // can queue another one.
                m_rebuildQueued = false;
                rebuild();
            });
        }
        // Until the timer fires the old rows stay as they are. Their states are not updated, since
        // they were made for another kind or canvas.
        return;
    }
    applyStates();
}

void GeometryPaletteDetails::rebuild()
{
    // The old layout has to go first: a widget takes one layout, and Qt refuses a second while the
    // first is set. Deleting a layout leaves its widgets alive, so they are deleted separately
    // below.
    delete layout();
    // Direct children are enough, as each takes its own descendants along. A recursive list would
    // still hold pointers to widgets already deleted with their parents.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    // These pointers now refer to deleted widgets. They must be emptied before applyStates runs,
    // which takes a null pointer to mean that this build has no such control.
    m_positionFields.clear();
    m_sizeWidgets.clear();
    m_guideXRow = m_guideYRow = m_options = m_scaleLine = m_rotation = m_aspectToggle = nullptr;
    m_pointCount = nullptr;
    m_xAnchor = m_yAnchor = nullptr;

    QBoxLayout *stack = m_mode == DisplayMode::ruler ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                                     : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(SpacingConstants::normal));
    if (m_mode == DisplayMode::smart)
        stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_builtCanvas = m_window ? m_window->currentModel() : nullptr;
    // Without a view model or a canvas the layout stays empty, and m_built keeps applyStates away.
    // Past this point the section methods may use the current canvas without checking it.
    if (!m_viewModel || !m_builtCanvas) {
        m_built = false;
        return;
    }
    m_built = true;
    // The kind is remembered, so that the sections and later state updates go by what the rows
    // were made for, even if the view model has moved on meanwhile.
    m_builtType = m_viewModel->inspectedType();
    const GeometryInspectedType type = m_builtType;

    // Labels get no position row; positionSection then returns null.
    if (QLayout *position = positionSection())
        stack->addLayout(position);
    // In smart mode points and guides drop both the size row and the proportion toggle. The other
    // modes keep the size row and leave it to applyStates to disable it.
    const bool pointsOrGuides = type == GeometryInspectedType::points || type == GeometryInspectedType::guides;
    if (!(m_mode == DisplayMode::smart && pointsOrGuides))
        stack->addLayout(sizeSection());
    switch (m_mode) {
    case DisplayMode::full:
        stack->addWidget(m_options = optionsGroup());
        break;
    case DisplayMode::smart:
        if (!pointsOrGuides)
            stack->addWidget(aspectRatioToggle(), 0, Qt::AlignLeft);
        break;
    case DisplayMode::ruler:
        stack->addWidget(rotationControl(true));
        break;
    case DisplayMode::medium:
    case DisplayMode::hud:
        break;
    }
    if (m_mode == DisplayMode::ruler)
        setFixedHeight(int(PaletteConstants::rulerControlHeight));
    applyStates();
}

// The relative position's integer value picks the picture, so the tables need values from 0 to 2
// in this order.
void GeometryPaletteDetails::updateAnchorButton(QToolButton *button, bool horizontal) const
{
    static const QString xNames[] = {QStringLiteral("positionX"), QStringLiteral("positionX1"), QStringLiteral("positionX2")};
    static const QString yNames[] = {QStringLiteral("positionY"), QStringLiteral("positionY1"), QStringLiteral("positionY2")};
    const QString name = horizontal ? xNames[int(m_viewModel->relativeXPosition())]
                                    : yNames[int(m_viewModel->relativeYPosition())];
    // Drawing the picture costs more than a whole refresh of the rows: only a new anchor, or
    // a new accent colour, draws it again.
    const QRgb accent = PaletteColors::controlAccent(button->palette()).rgba();
    // The button itself remembers what was last drawn on it. A new button has neither property, so
    // its name compares as empty and the first call draws.
    if (button->property("imageName").toString() == name && button->property("imageAccent").toUInt() == accent)
        return;
    button->setIcon(picture(name, *button, true));
    button->setProperty("imageName", name);
    button->setProperty("imageAccent", accent);
}

QWidget *GeometryPaletteDetails::positionField(bool horizontal)
{
    const GeometryInspectedType type = m_builtType;
    ControlBinding<MultipleValues<double>> binding;
    switch (type) {
    case GeometryInspectedType::guides:
        binding = inspectorBinding(m_viewModel, horizontal ? m_viewModel->guideXPosition() : m_viewModel->guideYPosition());
        break;
    case GeometryInspectedType::points:
        binding = inspectorBinding(m_viewModel, horizontal ? m_viewModel->pointXPosition() : m_viewModel->pointYPosition());
        break;
    // Graphics and artboards come here. Labels do not, since positionSection returns before making
    // a field for them.
    default:
        binding = inspectorBinding(m_viewModel,
                                   horizontal ? m_viewModel->graphicXPosition() : m_viewModel->graphicYPosition());
    }
    // The scale is fetched once, while the field is made. A change of canvas therefore has to make
    // new fields, which refresh sees to.
    auto *field = NewUnitValuesTextField::forLengths(fieldOptions(m_window->currentModel()->displayScale(), false), binding,
                                                     std::nullopt, mixed());
    field->setObjectName(horizontal ? QStringLiteral("geometryXField") : QStringLiteral("geometryYField"));
    field->setMinimumWidth(fieldWidth);
    field->setToolTip(horizontal ? tr("Horizontal position") : tr("Vertical position"));
    m_positionFields.push_back(field);
    return field;
}

QLayout *GeometryPaletteDetails::positionSection()
{
    const GeometryInspectedType type = m_builtType;
    if (type == GeometryInspectedType::labels)
        return nullptr;
    auto *section = row(6);
    auto axis = [&](bool horizontal) {
        auto *line = row();
        // These two kinds have an anchor to cycle through, so the picture is a button. For points
        // and guides it is a plain label in the same place.
        if (type == GeometryInspectedType::graphics || type == GeometryInspectedType::artboards) {
            auto *anchor = new QToolButton;
            anchor->setObjectName(horizontal ? QStringLiteral("geometryXAnchor") : QStringLiteral("geometryYAnchor"));
            anchor->setAutoRaise(true);
            anchor->setToolTip(horizontal ? xAnchorToolTip() : yAnchorToolTip());
            updateAnchorButton(anchor, horizontal);
            const std::shared_ptr<GeometryViewModel> model = m_viewModel;
            // The slot copies the shared pointer and the axis because it outlives this call, while
            // the surrounding lambda captures by reference and runs only inside it. Having this as
            // context ends the connection with the palette.
            connect(anchor, &QToolButton::clicked, this, [model, horizontal] {
                // Only the view model's anchor changes: the fields then show the new point.
                if (horizontal)
                    model->setRelativeXPosition(nextPosition(model->relativeXPosition()));
                else
                    model->setRelativeYPosition(nextPosition(model->relativeYPosition()));
            });
            (horizontal ? m_xAnchor : m_yAnchor) = anchor;
            line->addWidget(anchor);
        } else {
            line->addWidget(pictureLabel(horizontal ? QStringLiteral("positionX") : QStringLiteral("positionY"), *this, true));
        }
        line->addWidget(positionField(horizontal));
        QWidget *lineWidget = holder(line, horizontal ? QStringLiteral("geometryXRow") : QStringLiteral("geometryYRow"));
        // Guide rows are kept singly, because the two axes are enabled separately.
        if (type == GeometryInspectedType::guides)
            (horizontal ? m_guideXRow : m_guideYRow) = lineWidget;
        section->addWidget(lineWidget);
    };
    axis(true);
    axis(false);
    if (type == GeometryInspectedType::points) {
        m_pointCount = new QLabel(pointCountText());
        m_pointCount->setObjectName(QStringLiteral("geometryPointCount"));
        QFont footnote = m_pointCount->font();
        // A 10 point font, for example, becomes 8.5 points.
        footnote.setPointSizeF(footnote.pointSizeF() * 0.85);
        m_pointCount->setFont(footnote);
        section->addWidget(m_pointCount);
    }
    if (m_mode == DisplayMode::smart && type != GeometryInspectedType::points) {
        // The context palette's button stands level with the position fields.
        auto *wrapped = row(0);
        // The centre guide is set on a widget, not on a layout, so the section gets a holder and a
        // further row around it. Points skip this and return the plain section.
        QWidget *positions = holder(section, QStringLiteral("geometryPositionSection"));
        SmartPaletteAlignment::setCentreGuide(positions);
        wrapped->addWidget(positions);
        return wrapped;
    }
    return section;
}

// The same rows are made whatever the kind is; whether they can be used is decided in applyStates,
// from the remembered kind.
QLayout *GeometryPaletteDetails::sizeSection()
{
    auto *section = row(6);
    auto side = [&](bool horizontal) {
        auto *line = row();
        line->addWidget(pictureLabel(horizontal ? QStringLiteral("widthSF") : QStringLiteral("heightSF"), *this));
        auto *field = new NewUnitValuesTextField(fieldOptions(m_window->currentModel()->displayScale(), true),
                                                 inspectorBinding(m_viewModel, horizontal ? m_viewModel->width()
                                                                                          : m_viewModel->height()),
                                                 std::nullopt, mixed());
        field->setObjectName(horizontal ? QStringLiteral("geometryWidthField") : QStringLiteral("geometryHeightField"));
        field->setMinimumWidth(fieldWidth);
        field->setToolTip(horizontal ? tr("Object width") : tr("Object height"));
        line->addWidget(field);
        QWidget *lineWidget = holder(line, horizontal ? QStringLiteral("geometryWidthRow") : QStringLiteral("geometryHeightRow"));
        // The whole row is kept, so the picture is disabled along with the field. For positions
        // the field alone is kept, which leaves the anchor button usable while the field is
        // disabled.
        m_sizeWidgets.push_back(lineWidget);
        section->addWidget(lineWidget);
    };
    side(true);
    side(false);
    return section;
}

// Serves the full and the smart mode. It is bound to the scale options' view model, not to the
// geometry one, so its changes arrive through the second observer.
QWidget *GeometryPaletteDetails::aspectRatioToggle()
{
    const std::shared_ptr<GeometryScaleOptionsViewModel> &options = m_viewModel->scaleOptionsViewModel();
    auto *toggle = new PaletteCheckBox(tr("Constrain Proportions"), inspectorBinding(options, options->maintainAspectRatio()));
    toggle->setObjectName(QStringLiteral("geometryConstrainProportions"));
    toggle->setToolTip(tr("Maintain the aspect ratio when resizing the object"));
    toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_aspectToggle = toggle;
    return toggle;
}

QWidget *GeometryPaletteDetails::rotationControl(bool narrow)
{
    auto *rotation = new RotationControls(inspectorBinding(m_viewModel, m_viewModel->rotation()));
    rotation->setObjectName(QStringLiteral("geometryRotation"));
    rotation->setToolTip(tr("Rotation"));
    // The ruler puts everything on one line, hence the fixed width there; the full palette leaves
    // the control its own width.
    if (narrow)
        rotation->setFixedWidth(80);
    m_rotation = rotation;
    return rotation;
}

QWidget *GeometryPaletteDetails::optionsGroup()
{
    const std::shared_ptr<GeometryScaleOptionsViewModel> &options = m_viewModel->scaleOptionsViewModel();
    auto *group = new QWidget;
    group->setObjectName(QStringLiteral("geometryOptions"));
    auto *lines = new QVBoxLayout(group);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(int(SpacingConstants::normal));

    // The anchor grid beside the proportion and scale toggles.
    auto *first = row(6);
    // The grid needs no pointer kept here: it watches the view model and the rotation by itself,
    // and it is disabled together with the group.
    first->addWidget(new GeometryAnchorControl(m_viewModel, inspectorBinding(m_viewModel, m_viewModel->rotation())));
    // The stretch takes up the spare width, which keeps the grid at the left and pushes the
    // toggles to the right.
    first->addStretch(1);
    auto *toggles = new QVBoxLayout;
    toggles->setSpacing(int(SpacingConstants::small));
    toggles->addWidget(aspectRatioToggle(), 0, Qt::AlignLeft);
    auto *scale = row(6);
    scale->addWidget(new PaletteLabel(tr("Scale:")));
    auto *stroke = new PaletteCheckBox(tr("Stroke"), inspectorBinding(options, options->scaleStroke()));
    stroke->setObjectName(QStringLiteral("geometryScaleStroke"));
    stroke->setToolTip(tr("Scale the stroke when resizing the object"));
    scale->addWidget(stroke);
    auto *font = new PaletteCheckBox(tr("Font"), inspectorBinding(options, options->scaleFont()));
    font->setObjectName(QStringLiteral("geometryScaleFont"));
    font->setToolTip(tr("Scale the font size when resizing the object"));
    scale->addWidget(font);
    // The caption and both check boxes share one holder, since they are enabled and disabled
    // together.
    m_scaleLine = holder(scale, QStringLiteral("geometryScaleLine"));
    toggles->addWidget(m_scaleLine, 0, Qt::AlignLeft);
    first->addLayout(toggles);
    lines->addLayout(first);

    // Rotation, skew and the flips.
    auto *second = row(6);
    second->addWidget(rotationControl(false));
    auto *skew = row();
    skew->addWidget(pictureLabel(QStringLiteral("skew"), *this));
    auto *skewField = ValuesTextFieldWithSteppers::forAngle(inspectorBinding(m_viewModel, m_viewModel->skewX()), true);
    skewField->setObjectName(QStringLiteral("geometrySkewField"));
    skewField->setMaximumWidth(47);
    skew->addWidget(skewField);
    second->addLayout(skew);
    second->addStretch(1);
    auto *flips = row();
    // The clicked slots outlive this method, so they copy this pointer and the member function;
    // the flip lambda's references are good only until the method returns.
    const std::shared_ptr<GeometryViewModel> model = m_viewModel;
    auto flip = [&](const QString &image, const QString &toolTip, void (GeometryViewModel::*action)()) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("geometry.") + image);
        button->setIcon(picture(image, *this));
        button->setToolTip(toolTip);
        connect(button, &QToolButton::clicked, this, [model, action] { (model.get()->*action)(); });
        flips->addWidget(button);
    };
    flip(QStringLiteral("flipHorizontal"), tr("Flip left/right"), &GeometryViewModel::flipHorizontally);
    flip(QStringLiteral("flipVertical"), tr("Flip top/bottom"), &GeometryViewModel::flipVertically);
    second->addLayout(flips);
    lines->addLayout(second);
    return group;
}

void GeometryPaletteDetails::applyStates()
{
    // The scale options can notify while there are no rows, for example when the window has no
    // canvas.
    if (!m_built || !m_viewModel)
        return;
    const GeometryInspectedType type = m_builtType;
    const bool disabled = m_viewModel->disabled();
    const bool graphics = type == GeometryInspectedType::graphics || type == GeometryInspectedType::artboards;
    for (QWidget *field : m_positionFields)
        field->setEnabled(!disabled);
    // A vertical guide has an x and no y. With vertical guides alone the x row is enabled and the
    // y row is not. A disabled row also disables its field, whatever the loop above set.
    if (m_guideXRow)
        m_guideXRow->setEnabled(m_viewModel->hasVerticalGuides());
    if (m_guideYRow)
        m_guideYRow->setEnabled(m_viewModel->hasHorizontalGuides());
    for (QWidget *size : m_sizeWidgets)
        size->setEnabled(graphics && !disabled);
    // In full mode the toggle lies inside the options group and follows it, so it is set by itself
    // only where there is no group, as in smart mode.
    if (m_options)
        m_options->setEnabled(graphics && !disabled);
    else if (m_aspectToggle)
        m_aspectToggle->setEnabled(!disabled);
    // The same holds for the rotation: in full mode the group governs it, and on the ruler it
    // stands alone.
    if (m_rotation && !m_options)
        m_rotation->setEnabled(!disabled);
    // The line can be disabled within an enabled group, when no graphic keeps its proportions. It
    // cannot be used inside a disabled group, whatever is set here.
    if (m_scaleLine)
        m_scaleLine->setEnabled(!m_viewModel->scaleOptionsViewModel()->noGraphicMaintainsAspectRatio());
    // This is how a click on the button shows: the slot changes the view model, whose refresh
    // leads here and picks the new picture.
    if (m_xAnchor)
        updateAnchorButton(m_xAnchor, true);
    if (m_yAnchor)
        updateAnchorButton(m_yAnchor, false);
    if (m_pointCount)
        m_pointCount->setText(pointCountText());
}

QString GeometryPaletteDetails::pointCountText() const
{
    // The selected points, also those a read-only document keeps as they are.
    const size_t count = m_viewModel->inspectedKnobs().size();
    // Exactly one takes the singular; none gives "0 points selected".
    return count == 1 ? tr("1 point selected") : tr("%1 points selected").arg(count);
}

// GeometryPalette ---------------------------------------------------------------------------------

GeometryPalette::GeometryPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("geometryPalette"));
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    // Without a geometry view model the details stay null, and the placing call below is made with
    // that null.
    if (window && window->geometryViewModel.get())
        m_details = new GeometryPaletteDetails(environment, mode);
    InspectorRulerRow::placeContent(this, PaletteType::geometry, environment, mode, m_details);
}

void GeometryPalette::registerContent()
{
    // The maker runs for each palette that needs content. The display mode is read at that moment
    // and handed over; the details keep it for good, so another mode needs new content.
    PaletteContentRegistry::registerMaker(PaletteType::geometry, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new GeometryPalette(environment, palette.userDisplayMode()));
    });
}
