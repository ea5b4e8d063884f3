#include "ToolPaletteMetrics.h"

#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <algorithm>
#include <cmath>

namespace {
double s_buttonSize = 32;
} // namespace

namespace ToolPaletteMetrics {

double buttonSize()
{
    return s_buttonSize;
}

void setButtonSize(double size)
{
    s_buttonSize = size;
}

double width()
{
    static const double fixed = s_buttonSize + 4;
    return fixed;
}

} // namespace ToolPaletteMetrics

namespace ToolTypes {

std::optional<ToolType> fromRawValue(int value)
{
    if (value < int(ToolType::Selection) || value > int(ToolType::Divider))
        return std::nullopt;
    return ToolType(value);
}

bool hasOptions(ToolType type)
{
    switch (type) {
    case ToolType::Shape:
    case ToolType::Connection:
    case ToolType::Line:
    case ToolType::Text:
    case ToolType::Pen:
    case ToolType::Artboard:
    case ToolType::StyleBrush:
    case ToolType::RubberStamp:
        return true;
    default:
        return false;
    }
}

QList<ToolType> sequence(const QList<int> &visible, const QList<ToolType> &hidden, bool reversed)
{
    QList<ToolType> tools;
    for (int value : visible)
        if (const auto type = fromRawValue(value); type && !hidden.contains(*type))
            tools.append(*type);
    if (reversed)
        std::reverse(tools.begin(), tools.end());
    return tools;
}

QList<ToolType> sequence(const WindowControllerInterface *controller, const QList<ToolType> &hidden, bool reversed)
{
    return controller ? sequence(controller->visibleToolTypes(), hidden, reversed) : QList<ToolType>();
}

std::optional<QList<ToolType>> overflow(const QList<int> &visible, const QList<ToolType> &hidden, double height)
{
    const qsizetype count = visible.size();
    // A height that is no number, or none at all, holds no button.
    const double cells = std::isfinite(height) ? std::floor(height / ToolPaletteMetrics::buttonSize()) : 0;
    const qsizetype shown = std::clamp<qsizetype>(qsizetype(std::max(cells, 0.0)), 0, count);
    if (shown >= count && hidden.isEmpty())
        return std::nullopt;
    if (count - shown == hidden.size())
        return std::nullopt;
    QList<ToolType> left;
    for (qsizetype i = shown; i < count; ++i)
        if (const auto type = fromRawValue(visible[i]))
            left.append(*type);
    return left;
}

std::optional<QList<ToolType>> overflow(const WindowControllerInterface *controller, const QList<ToolType> &hidden,
                                        double length)
{
    if (!controller)
        return std::nullopt;
    return overflow(controller->visibleToolTypes(), hidden, length);
}

} // namespace ToolTypes
