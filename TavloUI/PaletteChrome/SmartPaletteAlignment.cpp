#include "SmartPaletteAlignment.h"

#include <QtWidgets/QWidget>

#include <algorithm>

namespace {
const char *const guideProperty = "smartPaletteAlignmentGuide";
const char *const centreProperty = "smartPaletteAlignmentCentre";
} // namespace

namespace SmartPaletteAlignment {

void setGuide(QWidget *widget, int y)
{
    widget->setProperty(guideProperty, y);
}

void setCentreGuide(QWidget *widget)
{
    widget->setProperty(centreProperty, true);
}

int guide(const QWidget &widget, int height)
{
    if (widget.property(centreProperty).toBool())
        return height / 2;
    const QVariant y = widget.property(guideProperty);
    return y.isValid() ? std::clamp(y.toInt(), 0, height) : height;
}

} // namespace SmartPaletteAlignment

SmartPaletteAlignmentRow::SmartPaletteAlignmentRow(QWidget *parent) : ItemListLayout(parent) {}

std::vector<int> SmartPaletteAlignmentRow::tops(int *height) const
{
    // The guides meet at the lowest guide of any item; each item hangs from there.
    std::vector<int> guides;
    int line = 0;
    for (QLayoutItem *item : items()) {
        const int h = item->isEmpty() ? 0 : item->sizeHint().height();
        const int g = item->widget() ? SmartPaletteAlignment::guide(*item->widget(), h) : h;
        guides.push_back(g);
        line = std::max(line, g);
    }
    std::vector<int> result;
    int bottom = 0;
    for (size_t i = 0; i < items().size(); ++i) {
        const int top = line - guides[i];
        result.push_back(top);
        bottom = std::max(bottom, top + (items()[i]->isEmpty() ? 0 : items()[i]->sizeHint().height()));
    }
    if (height)
        *height = bottom;
    return result;
}

QSize SmartPaletteAlignmentRow::sizeHint() const
{
    int height = 0;
    tops(&height);
    int width = 0;
    int shown = 0;
    for (QLayoutItem *item : items())
        if (!item->isEmpty()) {
            width += item->sizeHint().width();
            ++shown;
        }
    const QMargins margins = contentsMargins();
    return QSize(width + std::max(0, shown - 1) * spacing() + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

QSize SmartPaletteAlignmentRow::minimumSize() const
{
    QSize size = sizeHint();
    if (!items().empty() && !items().back()->isEmpty())
        size.rwidth() -= items().back()->sizeHint().width() - items().back()->minimumSize().width();
    return size;
}

void SmartPaletteAlignmentRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::vector<int> top = tops(nullptr);
    int x = inner.left();
    for (size_t i = 0; i < items().size(); ++i) {
        QLayoutItem *item = items()[i];
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const bool last = i + 1 == items().size();
        const int width = last ? std::max(item->minimumSize().width(), inner.right() + 1 - x) : hint.width();
        item->setGeometry(QRect(x, inner.top() + top[i], width, hint.height()));
        x += width + spacing();
    }
}
