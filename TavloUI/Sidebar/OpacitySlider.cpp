#include "OpacitySlider.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

ControlBinding<double> opacityBinding(const std::shared_ptr<VTLayer> &layer)
{
    if (!layer)
        return ControlBinding<double>([] { return 0.0; }, [](const double &) {});
    const std::weak_ptr<VTLayer> weak = layer;
    return ControlBinding<double>(
        [weak] {
            const std::shared_ptr<VTLayer> l = weak.lock();
            return l ? l->opacity() : 0.0;
        },
        [weak](const double &value) {
            if (const std::shared_ptr<VTLayer> l = weak.lock())
                l->setOpacity(std::clamp(value, 0.0, 1.0));
        },
        [weak](ControlBinding<double>::Observer observer) -> NotificationToken {
            const std::shared_ptr<VTLayer> l = weak.lock();
            if (!l || !l->model())
                return {};
            return NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(ModelNotifications::LayerDidChangeInModelNotification), l->model(),
                [weak, observer](const Notification &) {
                    if (const std::shared_ptr<VTLayer> changed = weak.lock())
                        observer(changed->opacity());
                });
        });
}

QLabel *layerPicture(double opacity, const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setPixmap(InspectorRows::picture(QStringLiteral("layer.single")).pixmap(16, 16));
    auto *effect = new QGraphicsOpacityEffect(label);
    effect->setOpacity(opacity);
    label->setGraphicsEffect(effect);
    return label;
}

} // namespace

OpacityFormatter::OpacityFormatter()
{
    setMinimum(0.0);
    setMaximum(1.0);
}

std::optional<double> OpacityFormatter::numberFromString(const QString &text, QString *errorDescription) const
{
    const std::optional<double> value = PercentFormatter::numberFromString(text, errorDescription);
    if (!value || *value < 0.0 || *value > 1.0) {
        if (errorDescription && value)
            *errorDescription = QObject::tr("The opacity lies between 0 % and 100 %.");
        return std::nullopt;
    }
    return value;
}

OpacitySlider::OpacitySlider(std::shared_ptr<VTLayer> activeLayer, QWidget *parent)
    : QWidget(parent), m_hasLayer(bool(activeLayer)), m_formatter(std::make_shared<OpacityFormatter>())
{
    setObjectName(QStringLiteral("layerOpacitySlider"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    SliderRowLabels labels;
    labels.minimumValueLabel = layerPicture(0.25, QStringLiteral("layerOpacityMinimum"));
    labels.maximumValueLabel = layerPicture(1.0, QStringLiteral("layerOpacityMaximum"));
    m_row = SliderWithTextField::forPlainValue(std::move(labels), opacityBinding(activeLayer), {0.0, 1.0}, m_formatter,
                                               0.01, 45.0, 45.0);
    row->addWidget(m_row);
    setEnabled(m_hasLayer);
}
