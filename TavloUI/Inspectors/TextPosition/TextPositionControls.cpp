#include "TextPositionControls.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMenu>

namespace {

QString translated(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("TextPositionPalette", text, comment);
}

QString mixed()
{
    return translated("mixed");
}

template<typename T>
typename MultipleValuesPickerExtended<T>::Options pickerOptions(MultipleValuesPopUpButton::ImagePosition position)
{
    typename MultipleValuesPickerExtended<T>::Options options;
    options.imagePosition = position;
    options.multipleTitle = mixed();
    return options;
}

template<typename T>
std::vector<typename MultiValueSegmentedControl<T>::Segment> segmentsOf(const std::vector<TextPositionItem> &items)
{
    std::vector<typename MultiValueSegmentedControl<T>::Segment> segments;
    for (const TextPositionItem &item : items)
        segments.push_back({QString(), textPositionPicture(item.imageName), T(item.value), item.toolTip});
    return segments;
}

} // namespace

const std::vector<TextPositionItem> &horizontalAlignmentItems()
{
    static const std::vector<TextPositionItem> items = {
        {translated("Left"), QStringLiteral("text.alignleft"), 0, translated("Left align text")},
        {translated("Center"), QStringLiteral("text.aligncenter"), 1, translated("Center text")},
        {translated("Right"), QStringLiteral("text.alignright"), 2, translated("Right align text")},
        {translated("Justify"), QStringLiteral("text.justify"), 3, translated("Justify text")},
    };
    return items;
}

const std::vector<TextPositionItem> &verticalAlignmentItems()
{
    static const std::vector<TextPositionItem> items = {
        {translated("Top"), QStringLiteral("topAlignTemplate"), 0, translated("Top vertical align")},
        {translated("Middle"), QStringLiteral("middleAlignTemplate"), 1, translated("Middle vertical align")},
        {translated("Bottom"), QStringLiteral("bottomAlignTemplate"), 2, translated("Bottom vertical align")},
    };
    return items;
}

QIcon textPositionPicture(const QString &name)
{
    const QIcon icon = InkedPicture::palettePicture(name);
    return icon.isNull() ? InkedPicture::palettePicture(QStringLiteral("questionmark")) : icon;
}

QString title(VTTextFlow flow)
{
    switch (flow) {
    case VTTextFlow::ShowOverflow: return translated("Show Overflow", "overflow text action");
    case VTTextFlow::ClipOverflow: return translated("Hide Overflow", "overflow text action");
    case VTTextFlow::ResizeToFit: return translated("Resize Shape to Fit Text", "overflow text action");
    case VTTextFlow::FollowPath: return translated("Follow Shape's Path", "overflow text action");
    case VTTextFlow::FillShape: return translated("Use Shape Geometry", "overflow text action");
    }
    return {};
}

QString imageName(VTTextFlow flow)
{
    switch (flow) {
    case VTTextFlow::ShowOverflow: return QStringLiteral("overflowTextTemplate");
    case VTTextFlow::ClipOverflow: return QStringLiteral("clipTextTemplate");
    case VTTextFlow::ResizeToFit: return QStringLiteral("resizeToFitTextTemplate");
    case VTTextFlow::FollowPath: return QStringLiteral("FollowsPerimeterTextTemplate");
    case VTTextFlow::FillShape: return QStringLiteral("FillsShapeTextTemplate");
    }
    return {};
}

QIcon image(VTTextFlow flow)
{
    return textPositionPicture(imageName(flow));
}

// TextFlowPicker -----------------------------------------------------------------------------------

TextFlowPicker::TextFlowPicker(std::shared_ptr<TextPositionViewModel> viewModel, bool iconOnlyMenu, QWidget *parent)
    : QToolButton(parent), m_viewModel(std::move(viewModel)), m_iconOnly(iconOnlyMenu), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("textFlowPicker"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(m_iconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    QSizePolicy policy(m_iconOnly ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizePolicy(policy);
    m_menu->setTitle(translated("Text Flow", "text flow menu title"));
    m_menu->setToolTipsVisible(true);
    auto heading = [this](const QString &text) { m_menu->addAction(text)->setEnabled(false); };
    auto item = [this](VTTextFlow flow, const QString &text, const QString &help) {
        QAction *action = m_menu->addAction(image(flow), QStringLiteral("    ") + text);
        action->setData(int(flow));
        action->setToolTip(help);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, flow] { choose(flow); });
    };
    heading(translated("Rectangle", "overflow text category"));
    item(VTTextFlow::ClipOverflow, translated("Hide Overflow", "hide overflow text action"),
         translated("Overflowing text is clipped", "hide overflow text help"));
    item(VTTextFlow::ShowOverflow, translated("Show Overflow", "show overflow text action"),
         translated("Overflowing text is displayed", "show overflow text help"));
    item(VTTextFlow::ResizeToFit, translated("Resize Shape to Fit Text", "resize shape to fit text action"),
         translated("The shape is resized to match the text. If text is set to wrap, then the shape width is constant and "
                    "only the height changes.",
                    "resize shape to fit text help"));
    heading(translated("Other", "overflow text category"));
    item(VTTextFlow::FillShape, translated("Use Shape Geometry", "text fills shape action"),
         translated("Text can fill the shape even if the shape is not rectangular. Text always wraps and overflow text is "
                    "hidden.",
                    "text fills shape help"));
    item(VTTextFlow::FollowPath, translated("Follow Shape's Path", "text follows shape path action"),
         translated("Text is laid out along the shape's perimeter instead of within the shape.", "text follows shape path help"));
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &TextFlowPicker::refresh);
    m_token = m_viewModel->textFlow().observe([this](const MultipleValues<VTTextFlow> &) { refresh(); });
    refresh();
}

QAction *TextFlowPicker::itemFor(VTTextFlow flow) const
{
    for (QAction *action : m_menu->actions())
        if (action->data().isValid() && action->data().toInt() == int(flow))
            return action;
    return nullptr;
}

void TextFlowPicker::refresh()
{
    const MultipleValues<VTTextFlow> flow = m_viewModel->textFlow().wrappedValue();
    for (QAction *action : m_menu->actions()) {
        if (!action->data().isValid())
            continue;
        const auto value = VTTextFlow(action->data().toInt());
        action->setChecked(flow.isOne() && *flow.singleValue() == value);
        if (value == VTTextFlow::ResizeToFit)
            action->setEnabled(!m_viewModel->inspectingOnlyReferenceInstances());
    }
    if (flow.isOne()) {
        setIcon(image(*flow.singleValue()));
        setText(m_iconOnly ? QString() : title(*flow.singleValue()));
        QFont font = this->font();
        const double size = PaletteConstants::shared().controlFontSize();
        if (size > 0 && font.pointSizeF() != size) {
            font.setPointSizeF(size);
            setFont(font);
        }
    } else {
        // A mixed or empty selection shows no choice.
        setIcon(QIcon());
        setText(QString());
    }
}

void TextFlowPicker::choose(VTTextFlow flow)
{
    m_viewModel->textFlow().setWrappedValue(MultipleValues<VTTextFlow>::one(flow));
    m_viewModel->updatePalette();
}

// Pickers and segments -----------------------------------------------------------------------------

MultipleValuesPickerExtended<VTTextHorizontalAlignment> *
horizontalAlignmentPicker(const std::shared_ptr<TextPositionViewModel> &viewModel, bool imagesOnly)
{
    using Picker = MultipleValuesPickerExtended<VTTextHorizontalAlignment>;
    static const char *titles[] = {QT_TRANSLATE_NOOP("TextPositionPalette", "Align Left"),
                                   QT_TRANSLATE_NOOP("TextPositionPalette", "Align Center"),
                                   QT_TRANSLATE_NOOP("TextPositionPalette", "Align Right"),
                                   QT_TRANSLATE_NOOP("TextPositionPalette", "Align Justified")};
    std::vector<Picker::Item> items;
    for (const TextPositionItem &entry : horizontalAlignmentItems()) {
        Picker::Item item = Picker::Item::main(imagesOnly ? entry.title : translated(titles[entry.value]),
                                               VTTextHorizontalAlignment(entry.value), QString(),
                                               textPositionPicture(entry.imageName));
        item.help = imagesOnly ? entry.toolTip : QString();
        items.push_back(item);
    }
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->paragraphAlignment()),
                              pickerOptions<VTTextHorizontalAlignment>(imagesOnly ? MultipleValuesPopUpButton::ImagePosition::ImageOnly
                                                                                  : MultipleValuesPopUpButton::ImagePosition::ImageLeft));
    picker->setObjectName(QStringLiteral("horizontalAlignmentPicker"));
    return picker;
}

MultipleValuesPickerExtended<VTTextVerticalPlacement> *
verticalAlignmentPicker(const std::shared_ptr<TextPositionViewModel> &viewModel, bool imagesOnly)
{
    using Picker = MultipleValuesPickerExtended<VTTextVerticalPlacement>;
    static const char *titles[] = {QT_TRANSLATE_NOOP("TextPositionPalette", "Align Top"),
                                   QT_TRANSLATE_NOOP("TextPositionPalette", "Align Middle"),
                                   QT_TRANSLATE_NOOP("TextPositionPalette", "Align Bottom")};
    std::vector<Picker::Item> items;
    for (const TextPositionItem &entry : verticalAlignmentItems()) {
        Picker::Item item = Picker::Item::main(imagesOnly ? entry.title : translated(titles[entry.value]),
                                               VTTextVerticalPlacement(entry.value), QString(),
                                               textPositionPicture(entry.imageName));
        item.help = imagesOnly ? entry.toolTip : QString();
        items.push_back(item);
    }
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->verticalTextAlignment()),
                              pickerOptions<VTTextVerticalPlacement>(imagesOnly ? MultipleValuesPopUpButton::ImagePosition::ImageOnly
                                                                                : MultipleValuesPopUpButton::ImagePosition::ImageLeft));
    picker->setObjectName(QStringLiteral("verticalAlignmentPicker"));
    return picker;
}

MultipleValuesPickerExtended<VTTextFlow> *textFlowHudPicker(const std::shared_ptr<TextPositionViewModel> &viewModel)
{
    using Picker = MultipleValuesPickerExtended<VTTextFlow>;
    std::vector<Picker::Item> items;
    for (VTTextFlow flow : {VTTextFlow::ClipOverflow, VTTextFlow::ShowOverflow, VTTextFlow::ResizeToFit,
                            VTTextFlow::FillShape, VTTextFlow::FollowPath})
        items.push_back(Picker::Item::main(title(flow), flow, QString(), image(flow)));
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->textFlow()),
                              pickerOptions<VTTextFlow>(MultipleValuesPopUpButton::ImagePosition::ImageLeft));
    picker->setObjectName(QStringLiteral("textFlowHudPicker"));
    return picker;
}

MultiValueSegmentedControl<VTTextHorizontalAlignment> *
horizontalAlignmentSegments(const std::shared_ptr<TextPositionViewModel> &viewModel)
{
    auto *control = new MultiValueSegmentedControl<VTTextHorizontalAlignment>(
        inspectorBinding(viewModel, viewModel->paragraphAlignment()), {},
        segmentsOf<VTTextHorizontalAlignment>(horizontalAlignmentItems()));
    control->setObjectName(QStringLiteral("horizontalAlignmentSegments"));
    control->setToolTip(translated("Text alignment"));
    return control;
}

MultiValueSegmentedControl<VTTextVerticalPlacement> *
verticalAlignmentSegments(const std::shared_ptr<TextPositionViewModel> &viewModel)
{
    auto *control = new MultiValueSegmentedControl<VTTextVerticalPlacement>(
        inspectorBinding(viewModel, viewModel->verticalTextAlignment()), {},
        segmentsOf<VTTextVerticalPlacement>(verticalAlignmentItems()));
    control->setObjectName(QStringLiteral("verticalAlignmentSegments"));
    control->setToolTip(translated("Vertical alignment"));
    return control;
}
