/*
 * Shows and edits the style of the selected lines: type, endings, direction and, in the full mode,
 * ending sizes, corner radius, hops and routing options. rebuild() creates the controls for the
 * display mode, and refresh() runs after a change in the view model. A refresh normally just sets
 * enabled states, because the controls follow their own bindings; it asks for a rebuild when the
 * placeholder of the head size field has changed. LinePalette is the outer widget that takes the
 * view model from the window and places these contents.
 */
#include "LinePalette.h"

#include "LinePickerImages.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/PercentFormatter.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Shapes/LineEnd.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using namespace InspectorRows;

namespace {

// Upper limits for the compact rows. The type picker gets 24 more than lineStyleWidth, which makes
// 74.
constexpr int lineEndWidth = 80;
constexpr int lineStyleWidth = 50;

QString mixed() { return LinePaletteContents::tr("mixed"); }

} // namespace

LinePaletteContents::LinePaletteContents(std::shared_ptr<LineStyleViewModel> viewModel, DisplayMode mode, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(viewModel)), m_mode(mode)
{
    setObjectName(QStringLiteral("linePaletteContents"));
    // The callback uses `this`, so its token is stored in the widget. A null view model is
    // allowed: nothing is observed and rebuild() leaves the widget empty.
    if (m_viewModel)
        m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
    rebuild();
}

// Works out what the head size field shows while the ending sizes are linked, which is the size of
// the tail. No value means the ends are not linked, or are linked on some lines only, and the
// field shows its own number. A present but empty string is a different answer: the ends are
// linked, but there is no tail size to show.
std::optional<QString> LinePaletteContents::linkedHeadPlaceholder(LineStyleViewModel &viewModel)
{
    const MultipleValues<bool> &linked = viewModel.linkEndScales().wrappedValue();
    if (!(linked.isOne() && *linked.singleValue()))
        return std::nullopt;
    const MultipleValues<double> &tail = viewModel.tailScale().wrappedValue();
    if (tail.isOne())
        return PercentFormatter::shared()->stringFromNumber(*tail.singleValue());
    // Linked lines whose tails differ in size give "--".
    return tail.isMultiple() ? QStringLiteral("--") : QString();
}

void LinePaletteContents::refresh()
{
    if (!m_viewModel)
        return;
    // The placeholder is fixed in the settings of the head field when it is created, so a new text
    // needs a new field. Examples are switching the link on or off, or changing the tail size
    // while linked. The enabled states can be skipped here, since rebuild() ends by calling
    // refresh().
    if (m_mode == DisplayMode::full && linkedHeadPlaceholder(*m_viewModel) != m_builtPlaceholder) {
        m_rebuild.request(this, [this] { rebuild(); });
        return;
    }
    for (QWidget *widget : m_disabledWithViewModel)
        widget->setEnabled(!m_viewModel->disabled());
}

// Discards the present controls and creates those of the display mode. It can be run repeatedly,
// and with a null view model it stops after clearing.
void LinePaletteContents::rebuild()
{
    InspectorRebuild::clear(*this);
    // The list holds plain pointers to controls of the previous build, so it has to be emptied
    // along with them; refresh() would otherwise use widgets that are gone.
    m_disabledWithViewModel.clear();
    if (!m_viewModel)
        return;
    // Must be stored before the controls are made: scaleField() reads it for the head field, and
    // the refresh() at the end compares against it. With an outdated value, that refresh would
    // request yet another rebuild.
    m_builtPlaceholder = linkedHeadPlaceholder(*m_viewModel);

    // These modes share a single row of four controls, with a tighter gap and a borderless reverse
    // button in the ruler.
    if (m_mode == DisplayMode::ruler || m_mode == DisplayMode::smart || m_mode == DisplayMode::hud) {
        auto *line = row(m_mode == DisplayMode::ruler ? 6 : SpacingConstants::normal);
        QWidget *type = typePicker();
        QWidget *tail = arrowPicker(false);
        QWidget *head = arrowPicker(true);
        type->setMaximumWidth(lineStyleWidth + 24);
        tail->setMaximumWidth(lineEndWidth);
        head->setMaximumWidth(lineEndWidth);
        QWidget *reverse = reverseButton(m_mode != DisplayMode::ruler);
        reverse->setToolTip(tr("Reverse the line's connections"));
        type->setToolTip(tr("Line type"));
        tail->setToolTip(tr("Line tail"));
        head->setToolTip(tr("Line head"));
        for (QWidget *widget : {type, tail, head, reverse})
            line->addWidget(widget);
        line->addStretch(1);
        setLayout(line);
        // The ruler disables its controls one by one; the compact rows stay enabled.
        if (m_mode == DisplayMode::ruler) {
            setFixedHeight(int(PaletteConstants::rulerControlHeight));
            m_disabledWithViewModel = {type, tail, head, reverse};
        }
        // For the smart and HUD rows m_disabledWithViewModel is empty, so this changes nothing
        // there.
        refresh();
        return;
    }

    // The remaining modes use a stacked form: the type picker above, then tail, reverse button and
    // head side by side. The full mode adds its extra controls beneath.
    auto *stack = column(0);
    auto *top = column(SpacingConstants::normal);
    QWidget *type = typePicker();
    type->setToolTip(tr("Line type"));
    top->addWidget(type);
    auto *arrows = row(SpacingConstants::normal);
    // Both ending pickers have a stretch of 1 and the reverse button a fixed width, so the button
    // stays between two pickers that share the remaining space equally.
    arrows->addWidget(arrowPicker(false), 1);
    QWidget *reverse = reverseButton(true);
    reverse->setFixedWidth(33);
    reverse->setToolTip(tr("Reverse the line direction"));
    arrows->addWidget(reverse);
    arrows->addWidget(arrowPicker(true), 1);
    top->addLayout(arrows);
    stack->addLayout(top);

    if (m_mode == DisplayMode::full) {
        stack->addSpacing(int(SpacingConstants::normal));
        auto *scales = row(SpacingConstants::normal);
        // The link toggle stands between the two fields it ties together, in the same tail-to-head
        // order as the pickers above.
        scales->addWidget(scaleField(false));
        auto *link = new PaletteToggle(QStringLiteral("link"), inspectorBinding(m_viewModel, m_viewModel->linkEndScales()));
        link->setObjectName(QStringLiteral("lineLinkScales"));
        link->setToolTip(tr("Link the line endings so they have identical sizes"));
        scales->addWidget(link);
        scales->addWidget(scaleField(true));
        stack->addLayout(scales);
        stack->addSpacing(int(SpacingConstants::medium));

        auto *lower = column(SpacingConstants::medium);
        auto *corner = row(SpacingConstants::normal);
        corner->addWidget(pictureLabel(QStringLiteral("cornerRadiusMore"), QStringLiteral("lineImage")));
        // Zero has to be allowed explicitly, since a radius of 0 is a valid choice: a corner that
        // is not rounded.
        UnitFieldOptions options;
        options.includeSteppers = true;
        options.currentScale = VTScale::unitPointScale();
        options.allowZero = true;
        options.incrementByTinyUnits = true;
        auto *radius = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, m_viewModel->cornerRadius()),
                                                          std::nullopt, mixed());
        radius->setObjectName(QStringLiteral("lineCornerRadiusField"));
        radius->setMaximumTextFieldWidth(74);
        radius->setToolTip(tr("Corner radius"));
        corner->addWidget(radius);
        corner->addStretch(1);
        lower->addLayout(corner);
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        lower->addWidget(divider);

        // The trailing underscore keeps this layout apart from the `options` of the radius field,
        // which is still in scope.
        auto *options_ = column(6);
        auto *hops = row(SpacingConstants::normal);
        hops->addWidget(new QLabel(tr("Line Hopping:")));
        QWidget *hop = hopPicker();
        hop->setMinimumWidth(75);
        hop->setMaximumWidth(200);
        hop->setToolTip(tr("How lines should behave when crossing each other"));
        hops->addWidget(hop, 1);
        options_->addLayout(hops);
        const std::shared_ptr<LineStyleViewModel> model = m_viewModel;
        // Makes a check box for a setting that the view model offers as a getter and a setter. The
        // binding is put together by hand from a read, a write and an observe function. These
        // outlive this method, so they copy the shared pointer and the member pointers instead of
        // referring to locals.
        auto lineOption = [&](const QString &name, const QString &title, MultipleValues<bool> (LineStyleViewModel::*read)() const,
                              void (LineStyleViewModel::*write)(bool)) {
            ControlBinding<MultipleValues<bool>> binding(
                [model, read] { return (model.get()->*read)(); },
                [model, write](const MultipleValues<bool> &value) {
                    // A mixed value is not written to the lines. The palette update afterwards
                    // runs either way, so the box returns to what the model holds.
                    if (value.isOne())
                        (model.get()->*write)(*value.singleValue());
                    model->updatePalette();
                },
                [model, read](ControlBinding<MultipleValues<bool>>::Observer observer) {
                    // There is no separate notification for a single setting here, so a refresh of
                    // the view model rereads the getter and passes the result on.
                    return model->observeRefresh([model, read, observer](int) { observer((model.get()->*read)()); });
                });
            auto *box = new PaletteCheckBox(title, binding);
            box->setObjectName(name);
            options_->addWidget(box);
        };
        lineOption(QStringLiteral("lineAllowConnections"), tr("Allow connections from lines"),
                   &LineStyleViewModel::allowConnections, &LineStyleViewModel::setAllowConnections);
        // lineOption() does not return its box, so the tooltip is set on the last item of the
        // layout. This must directly follow the call: the hopping row is item 0, so this box is
        // item 1.
        static_cast<QWidget *>(options_->itemAt(options_->count() - 1)->widget())
            ->setToolTip(tr("Allow other lines to connect to the selected line"));
        lineOption(QStringLiteral("lineLabelsClipStroke"), tr("Line stroke is clipped by labels"),
                   &LineStyleViewModel::labelsClipDrawing, &LineStyleViewModel::setLabelsClipDrawing);
        lineOption(QStringLiteral("lineLegacyRouting"), tr("Use legacy (VantaTavlo 1) routing"),
                   &LineStyleViewModel::useLegacyRouting, &LineStyleViewModel::setUseLegacyRouting);
        // Again the box added last, now item 3, after the two other options.
        static_cast<QWidget *>(options_->itemAt(options_->count() - 1)->widget())
            ->setToolTip(tr("Uses a legacy approach to determine the path when connected to objects"));
        auto *centred = row(0);
        centred->addStretch(1);
        centred->addLayout(options_);
        centred->addStretch(1);
        lower->addLayout(centred);
        stack->addLayout(lower);
    }
    // One widget around the whole column lets refresh() enable or disable everything in it with a
    // single call, where the ruler lists its controls one by one.
    QWidget *all = holder(stack, QStringLiteral("lineColumn"));
    auto *outer = column(0);
    outer->addWidget(all);
    setLayout(outer);
    m_disabledWithViewModel = {all};
    refresh();
}

QWidget *LinePaletteContents::typePicker()
{
    // The stacked forms have room for the name beside the picture; the compact rows show the
    // picture alone.
    return lineTypePicker(m_viewModel, m_mode == DisplayMode::full || m_mode == DisplayMode::medium);
}

QWidget *LinePaletteContents::arrowPicker(bool head)
{
    return lineEndPicker(m_viewModel, head);
}

// Static and given its view model as an argument, so the picker can be made without a
// LinePaletteContents. The items follow allCases(), so a type added there appears here with no
// change to this method.
QWidget *LinePaletteContents::lineTypePicker(const std::shared_ptr<LineStyleViewModel> &viewModel, bool titled)
{
    using Picker = MultipleValuesPickerExtended<VTLineType>;
    std::vector<Picker::Item> items;
    for (VTLineType type : allCases<VTLineType>())
        items.push_back(Picker::Item::main(name(type), type, QString(), LinePickerImages::lineTypeImage(type)));
    Picker::Options options;
    options.imagePosition = titled ? Picker::ImagePosition::ImageLeft : Picker::ImagePosition::ImageOnly;
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->lineType()), options);
    picker->setObjectName(QStringLiteral("lineTypePicker"));
    return picker;
}

// Offers the endings as numbers: 0 stands for no ending, and the others count from 1 in the order
// of allLineEnds(). The numbers are what the binding reads and writes, so changing that order
// changes which ending a stored number selects.
QWidget *LinePaletteContents::lineEndPicker(const std::shared_ptr<LineStyleViewModel> &viewModel, bool head)
{
    using Picker = MultipleValuesPickerExtended<int>;
    std::vector<Picker::Item> items;
    const std::shared_ptr<LineEnd> none = LineEnd::lineEndForType(0);
    // The fallback name covers both a missing type 0 and one whose localized name is empty.
    const QString noneTitle = none && !none->localizedLineEndName().isEmpty() ? none->localizedLineEndName()
                                                                              : LineEnd::defaultLocalizedLineEndName();
    items.push_back(Picker::Item::main(noneTitle, 0, QString(), LinePickerImages::lineEndImage(nullptr, !head)));
    int index = 0;
    for (const auto &end : LineEnd::allLineEnds()) {
        const QString title = end->localizedLineEndName().isEmpty() ? LineEnd::defaultLocalizedLineEndName() : end->localizedLineEndName();
        // The index is raised before use, so the first ending gets 1 and does not collide with the
        // 0 of the "none" item.
        items.push_back(Picker::Item::main(title, ++index, QString(), LinePickerImages::lineEndImage(end.get(), !head)));
    }
    Picker::Options options;
    options.imagePosition = Picker::ImagePosition::ImageOnly;
    options.multipleShortTitle = mixed();
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, head ? viewModel->headArrow() : viewModel->tailArrow()),
                              options);
    picker->setObjectName(head ? QStringLiteral("lineHeadPicker") : QStringLiteral("lineTailPicker"));
    picker->setToolTip(head ? tr("line head endpoints") : tr("line tail endpoints"));
    return picker;
}

// The button acts on the view model directly, with no binding. The update after reversing makes
// the palette read the lines again, so the tail and head pickers show their exchanged values.
QWidget *LinePaletteContents::reverseButton(bool bordered)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("lineReverseButton"));
    button->setIcon(picture(QStringLiteral("reverseLine")));
    button->setAutoRaise(!bordered);
    const std::shared_ptr<LineStyleViewModel> model = m_viewModel;
    connect(button, &QToolButton::clicked, this, [model] {
        model->reverseLines();
        model->updatePalette();
    });
    return button;
}

// Makes the size field for one end, stepping by 0.01, which is one percent. While the ends are
// linked, the head field is forced to show the placeholder worked out from the tail, so this
// depends on m_builtPlaceholder being current.
QWidget *LinePaletteContents::scaleField(bool head)
{
    NumberFieldSettings settings;
    settings.formatter = PercentFormatter::shared();
    settings.delta = 0.01;
    settings.multipleValuesPlaceholder = tr("multiple");
    settings.maximumTextFieldWidth = 74;
    if (head && m_builtPlaceholder) {
        settings.forcePlaceholderUse = true;
        settings.placeholder = *m_builtPlaceholder;
    }
    auto *field = ValuesTextFieldWithSteppers::forValues(
        inspectorBinding(m_viewModel, head ? m_viewModel->headScale() : m_viewModel->tailScale()), settings);
    field->setObjectName(head ? QStringLiteral("lineHeadScaleField") : QStringLiteral("lineTailScaleField"));
    field->setToolTip(head ? tr("Size of the line head") : tr("Size of the line tail"));
    return field;
}

// Lists the hop types in groups: two plain choices without pictures, then those that hop over and
// those that hop under, each group below its own header. The groups come from hopOvers() and
// hopUnders(), so a type added to either list appears here by itself.
QWidget *LinePaletteContents::hopPicker()
{
    using Picker = MultipleValuesPickerExtended<VTHopType>;
    auto item = [](VTHopType type, bool withImage) {
        // A type without a short label passes an empty string in its place.
        return Picker::Item::main(label(type), type, shortLabel(type).value_or(QString()),
                                  withImage ? LinePickerImages::hopImage(type) : QIcon());
    };
    std::vector<Picker::Item> items {item(VTHopType::NoneUnder, false), Picker::Item::separator(), item(VTHopType::None, false),
                                     Picker::Item::header(overHopLabel())};
    for (VTHopType type : hopOvers())
        items.push_back(item(type, true));
    items.push_back(Picker::Item::header(underHopLabel()));
    for (VTHopType type : hopUnders())
        items.push_back(item(type, true));
    auto *picker = new Picker(std::move(items), inspectorBinding(m_viewModel, m_viewModel->hopType()));
    picker->setObjectName(QStringLiteral("lineHopPicker"));
    return picker;
}

// LinePalette --------------------------------------------------------------------------------------

LinePalette::LinePalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("linePalette"));
    // With another kind of view model, or none, the cast gives null and placeContent() receives
    // null contents, so no LinePaletteContents is created.
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    std::shared_ptr<LineStyleViewModel> viewModel = window ? window->lineStyleViewModel.get() : nullptr;
    InspectorRulerRow::placeContent(this, PaletteType::line, environment, mode,
                                    viewModel ? new LinePaletteContents(viewModel, mode) : nullptr);
}

void LinePalette::registerContent()
{
    // The maker passes on the display mode the user chose for the palette and returns a widget
    // without a parent, which the caller must take over.
    PaletteContentRegistry::registerMaker(PaletteType::line, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new LinePalette(environment, palette.userDisplayMode()));
    });
}
