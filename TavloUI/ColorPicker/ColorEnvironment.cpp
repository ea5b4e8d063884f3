#include "ColorEnvironment.h"

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

namespace {
constexpr const char *PurposeProperty = "vtCustomColorList";
constexpr const char *ClearActionProperty = "vtClearColorAction";
using ClearAction = std::function<void()>;
} // namespace

Q_DECLARE_METATYPE(ClearAction)

void ColorEnvironment::setCustomColorList(QWidget *widget, StyleTypeMask purpose)
{
    if (widget)
        widget->setProperty(PurposeProperty, QVariant::fromValue(purpose));
}

StyleTypeMask ColorEnvironment::customColorList(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(PurposeProperty);
        if (value.isValid())
            return value.value<StyleTypeMask>();
    }
    return StyleType::All;
}

void ColorEnvironment::setClearColorAction(QWidget *widget, std::function<void()> action)
{
    if (widget)
        widget->setProperty(ClearActionProperty, QVariant::fromValue(ClearAction(std::move(action))));
}

std::function<void()> ColorEnvironment::clearColorAction(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(ClearActionProperty);
        if (value.isValid() && value.value<ClearAction>())
            return value.value<ClearAction>();
    }
    return [] {};
}

QString ColorEnvironment::selectedColorListPreferenceSuffix(StyleTypeMask purpose)
{
    switch (purpose) {
    case StyleType::Fill:
        return QStringLiteral("Fill");
    case StyleType::Stroke:
        return QStringLiteral("Stroke");
    case StyleType::Shadow:
        return QStringLiteral("Shadow");
    case StyleType::Font:
        return QStringLiteral("Font");
    case CanvasBackgroundPurpose:
        return QStringLiteral("CanvasBackground");
    case GridPurpose:
        return QStringLiteral("Grid");
    default:
        break;
    }
    return {};
}
