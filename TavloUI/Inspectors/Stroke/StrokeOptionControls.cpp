#include "StrokeOptionControls.h"

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/ColorPicker/SwitchableSwatches.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

using namespace InspectorRows;

namespace {

QString tr(const char *text) { return QCoreApplication::translate("StrokeOptionControls", text); }

} // namespace

namespace StrokeOptionControls {

QIcon strokeImage(VTStrokeType type)
{
    switch (type) {
    case VTStrokeType::None:
        return picture(QStringLiteral("noStrokeTemplate"));
    case VTStrokeType::Single:
        return picture(QStringLiteral("singleStrokeTemplate"));
    case VTStrokeType::Double:
        return picture(QStringLiteral("doubleStrokeTemplate"));
    case VTStrokeType::Freehand:
        return picture(QStringLiteral("freehandStrokeTemplate"));
    case VTStrokeType::Plastic:
        return picture(QStringLiteral("plasticStrokeTemplate"));
    case VTStrokeType::Inside:
    case VTStrokeType::Outside:
        break;
    }
    return QIcon();
}

QIcon dashImage(VTStrokeDashType pattern)
{
    QPixmap pixmap(QSize(48, 12) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QPen pen(QGuiApplication::palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::FlatCap);
    const std::vector<double> &dashes = dashPattern(pattern);
    if (!dashes.empty()) {
        pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    }
    painter.setPen(pen);
    painter.drawLine(QPointF(2, 6), QPointF(46, 6));
    painter.end();
    return QIcon(pixmap);
}

QWidget *widthControls(const std::shared_ptr<StrokeStyleViewModel> &viewModel, const std::shared_ptr<VTScale> &scale)
{
    auto *line = row(SpacingConstants::small);
    line->addWidget(pictureLabel(QStringLiteral("lineweight"), QStringLiteral("strokeImage")));
    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = scale;
    options.allowZero = true;
    options.incrementByTinyUnits = true;
    options.usePartialDecrements = true;
    auto *field = NewUnitValuesTextField::forLengths(options, inspectorBinding(viewModel, viewModel->strokeWidth()), 37.0, tr("mixed"));
    field->setObjectName(QStringLiteral("strokeWidthField"));
    field->setMaximumTextFieldWidth(37);
    line->addWidget(field);
    QWidget *controls = holder(line, QStringLiteral("strokeWidthControls"));
    controls->setToolTip(tr("Stroke thickness"));
    return controls;
}

ColorWell *colorWell(const std::shared_ptr<StrokeStyleViewModel> &viewModel, TavloViewModel *window,
                     const QString &helpString, StyleTypeMask purpose)
{
    auto color = inspectorBinding(
        viewModel, [](StrokeStyleViewModel &model) { return model.strokeOrGuideColor(); },
        [](StrokeStyleViewModel &model, const MultipleValues<VTColor> &written) { model.setStrokeOrGuideColor(written); });
    auto *well = new ColorWell(std::move(color), window, true);
    well->setObjectName(QStringLiteral("strokeColorWell"));
    well->setToolTip(helpString);
    ColorEnvironment::setCustomColorList(well, purpose);
    return well;
}

QWidget *colorPair(const std::shared_ptr<StrokeStyleViewModel> &viewModel, TavloViewModel *window,
                   ViewModelInspectedValue<Graphic, VTColor> &second, const QString &firstHelp, const QString &secondHelp)
{
    TwoColorSwitchableSwatches::Labels labels;
    labels.firstHelpTag = firstHelp;
    labels.secondHelpTag = secondHelp;
    auto *pair = new TwoColorSwitchableSwatches(inspectorBinding(viewModel, viewModel->strokeColor()),
                                                inspectorBinding(viewModel, second), labels, window);
    pair->setObjectName(QStringLiteral("strokeColorPair"));
    ColorEnvironment::setCustomColorList(pair, StyleType::Stroke);
    return pair;
}

QWidget *typeOptions(const std::shared_ptr<StrokeStyleViewModel> &viewModel, DisplayMode mode)
{
    using Picker = MultipleValuesPickerExtended<VTStrokeType>;
    auto item = [mode](VTStrokeType type) {
        return Picker::Item::main(mode == DisplayMode::ruler ? QString() : strokeName(type), type, QString(), strokeImage(type));
    };
    std::vector<Picker::Item> items {item(VTStrokeType::None), Picker::Item::separator()};
    for (VTStrokeType type : {VTStrokeType::Single, VTStrokeType::Double, VTStrokeType::Freehand, VTStrokeType::Plastic})
        items.push_back(item(type));
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->chosenStrokeType()));
    picker->setObjectName(QStringLiteral("strokeTypePicker"));
    picker->setToolTip(tr("Stroke type"));
    return picker;
}

QWidget *patternOptions(const std::shared_ptr<StrokeStyleViewModel> &viewModel)
{
    using Picker = MultipleValuesPickerExtended<VTStrokeDashType>;
    std::vector<Picker::Item> items;
    for (VTStrokeDashType pattern : allCases<VTStrokeDashType>())
        items.push_back(Picker::Item::main(QString(), pattern, QString(), dashImage(pattern)));
    Picker::Options options;
    options.imagePosition = Picker::ImagePosition::ImageOnly;
    options.multipleTitle = tr("mixed");
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->linePattern()), options);
    picker->setObjectName(QStringLiteral("strokePatternPicker"));
    picker->setToolTip(tr("Stroke pattern"));
    return picker;
}

QWidget *positionOptions(const std::shared_ptr<StrokeStyleViewModel> &viewModel)
{
    using Picker = MultipleValuesPickerExtended<VTStrokeType>;
    std::vector<Picker::Item> items {
        Picker::Item::main(QString(), VTStrokeType::Inside, QString(), picture(QStringLiteral("InnerStroke"))),
        Picker::Item::main(QString(), VTStrokeType::Single, QString(), picture(QStringLiteral("CenterStroke"))),
        Picker::Item::main(QString(), VTStrokeType::Outside, QString(), picture(QStringLiteral("OuterStroke")))};
    Picker::Options options;
    options.imagePosition = Picker::ImagePosition::ImageOnly;
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->strokePositionalType()), options);
    picker->setObjectName(QStringLiteral("strokePositionPicker"));
    return picker;
}

} // namespace StrokeOptionControls
