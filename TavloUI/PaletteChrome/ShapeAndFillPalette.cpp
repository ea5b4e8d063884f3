#include "ShapeAndFillPalette.h"

#include <TavloUI/Inspectors/Shape/ShapePalette.h>

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <TavloUI/ColorPicker/ColorEnvironment.h>

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

using Kind = SmartPaletteDisplay::Kind;
constexpr int artboardTool = 7;
constexpr int penTool = 5;

bool hasTool(const SmartPaletteDisplays &displays, int tool)
{
    return std::any_of(displays.begin(), displays.end(),
                       [tool](const SmartPaletteDisplay &d) { return d.kind == Kind::tool && d.toolType == tool; });
}

bool shapeInspectorDisabled(const TavloViewModel *model)
{
    const auto shape = model ? model->shapeViewModel.get() : nullptr;
    return !shape || shape->disabled();
}

} // namespace

SmartFillColorWell::SmartFillColorWell(TavloViewModel *model, QWidget *parent)
    : ColorWell(fillColor(model), model, true, parent)
{
    setObjectName(QStringLiteral("shapeAndFillColorWell"));
    setToolTip(tr("Fill color"));
    ColorEnvironment::setCustomColorList(this, StyleType::Fill);
    // Its clear button (in the swatches popover) turns the fill off.
    std::weak_ptr<FillStyleViewModel> weak = model ? model->fillStyleViewModel.get() : nullptr;
    ColorEnvironment::setClearColorAction(this, [weak] {
        if (const auto fill = weak.lock())
            fill->clearFill();
    });
}

ColorWell::ColorBinding SmartFillColorWell::fillColor(TavloViewModel *model)
{
    std::weak_ptr<FillStyleViewModel> weak = model ? model->fillStyleViewModel.get() : nullptr;
    return ColorBinding(
        [weak] {
            const auto fill = weak.lock();
            return fill ? fill->solidFillColor().wrappedValue() : MultipleValues<VTColor>();
        },
        [weak](const MultipleValues<VTColor> &color) {
            if (const auto fill = weak.lock(); fill && color.singleValue()) {
                fill->solidFillColor().setWrappedValue(color);
                fill->updatePalette();
            }
        },
        [weak](ColorBinding::Observer observer) {
            const auto fill = weak.lock();
            if (!fill)
                return NotificationToken();
            return fill->observeRefresh([weak, observer](int) {
                if (const auto now = weak.lock())
                    observer(now->solidFillColor().wrappedValue());
            });
        });
}

bool ShapeAndFillRules::fillColorDisabled(const SmartPaletteDisplays &displays)
{
    const bool canvasAlone = displays.size() == 1 && displays.front().kind == Kind::artboard;
    return canvasAlone || hasTool(displays, artboardTool);
}

bool ShapeAndFillRules::shapeButtonDisabled(const SmartPaletteDisplays &displays, bool shapeDisabled,
                                            bool themeEditorSource)
{
    return hasTool(displays, penTool) || shapeDisabled || themeEditorSource;
}

SmartPaletteShapePopoverButton::SmartPaletteShapePopoverButton(TavloViewModel *viewModel, QWidget *parent)
    : QToolButton(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("smartPaletteShapeButton"));
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(12, 12));
    connect(this, &QToolButton::clicked, this, &SmartPaletteShapePopoverButton::showShapePicker);
    // The shapes shown follow the inspectors' refreshes.
    if (m_viewModel)
        m_refreshToken = m_viewModel->observeGraphicPalettesUpdated([this] { refresh(); });
    refresh();
}

void SmartPaletteShapePopoverButton::refresh()
{
    const auto shapes = m_viewModel ? m_viewModel->shapeViewModel.get() : nullptr;
    GraphicPtr first;
    QStringList names;
    for (const GraphicPtr &graphic : shapes ? shapes->inspectedGraphics() : GraphicList())
        if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(graphic.get()); shaped && shaped->shape()) {
            if (!first)
                first = graphic;
            if (!names.contains(shaped->shape()->shapeName()))
                names.append(shaped->shape()->shapeName());
        }
    setText(QString());
    setIcon(QIcon());
    m_preview = QImage();
    if (names.size() > 1) {
        m_shown = Shown::mixed;
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setText(tr("mixed"));
        QPalette colors = palette();
        colors.setColor(QPalette::ButtonText, colors.color(QPalette::PlaceholderText));
        setPalette(colors);
    } else if (first) {
        m_shown = Shown::shape;
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The shape view model's preview of the shape, stretched to the button's 12 points.
        m_preview = shapes->preview(*dynamic_cast<const ShapedGraphic &>(*first).shape());
        setIcon(m_preview.isNull() ? QIcon::fromTheme(QStringLiteral("dialog-question"))
                                   : QIcon(QPixmap::fromImage(m_preview.scaled(iconSize() * devicePixelRatio(),
                                                                               Qt::IgnoreAspectRatio,
                                                                               Qt::SmoothTransformation))));
    } else {
        m_shown = Shown::nothing;
    }
}

void SmartPaletteShapePopoverButton::showShapePicker()
{
    // The picker opens below the button; picking a shape is the picker's business.
    m_picker = ShapePicker::popUpBelow(this, m_viewModel ? m_viewModel->shapeViewModel.get() : nullptr);
}

ShapeAndFillPalette::ShapeAndFillPalette(const PaletteEnvironment &environment, DisplayMode displaySize,
                                         const SmartPaletteDisplays &display, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shapeAndFillPalette"));
    auto *model = dynamic_cast<TavloViewModel *>(environment.viewModel);
    const bool shapeDisabled = shapeInspectorDisabled(model);
    if (displaySize == DisplayMode::smart) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto *well = new SmartFillColorWell(model);
        well->setEnabled(!ShapeAndFillRules::fillColorDisabled(display) && !shapeDisabled);
        row->addWidget(well);
        auto *shape = new SmartPaletteShapePopoverButton(model);
        shape->setFixedWidth(50);
        const bool theme = model && model->inspectorSource() == GraphicInspectorSource::ThemeEditor;
        shape->setEnabled(!ShapeAndFillRules::shapeButtonDisabled(display, shapeDisabled, theme));
        row->addWidget(shape);
        // The corner radius is the shape palette's own control, in its context form.
        if (model && model->shapeViewModel.get()) {
            QWidget *radius = ShapePalette::cornerRadiusField(model->shapeViewModel.get(), true);
            radius->setObjectName(QStringLiteral("shapeAndFillCornerRadius"));
            radius->setEnabled(!shapeDisabled);
            row->addWidget(radius, 1);
        }
        return;
    }
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    for (PaletteType type : {PaletteType::shape, PaletteType::fill}) {
        if (type == PaletteType::fill) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            stack->addWidget(divider);
        }
        const Palette palette(type, displaySize, false);
        QWidget *content = palette.contentView(environment);
        content->setEnabled(!shapeDisabled);
        stack->addWidget(content);
    }
}

void ShapeAndFillPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::shapeAndFill, [](const Palette &palette, const PaletteEnvironment &env) {
        return static_cast<QWidget *>(new ShapeAndFillPalette(env, palette.userDisplayMode()));
    });
}
