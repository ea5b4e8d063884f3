#include "PaletteTabDrops.h"

#include <TavloUI/Palettes/PaletteDropTarget.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace {

/// Keeps a bar along one edge of a tab: its leading or trailing side, or its top or bottom.
class EdgeBar : public QWidget
{
public:
    EdgeBar(QWidget *tab, bool trailing, bool horizontal) : QWidget(tab), m_trailing(trailing), m_horizontal(horizontal)
    {
        setObjectName(trailing ? QStringLiteral("paletteTabTrailingBar") : QStringLiteral("paletteTabLeadingBar"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        tab->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            place();
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QWidget *tab = parentWidget();
        const int thickness = int(Thickness);
        if (m_horizontal)
            setGeometry(0, m_trailing ? tab->height() - thickness : 0, tab->width(), thickness);
        else
            setGeometry(m_trailing ? tab->width() - thickness : 0, 0, thickness, tab->height());
        raise();
    }

    static constexpr double Thickness = 4; // as thick as a drop bar
    bool m_trailing;
    bool m_horizontal;
};

} // namespace

void PaletteTabDrops::insertTabs(PaletteModel &model, PaletteContainer &container, qsizetype cell, qsizetype tab,
                                 const PaletteDragData &drag)
{
    const PaletteGroupList &groups = container.paletteGroups();
    if (drag.palettes.isEmpty() || cell < 0 || cell >= groups.size())
        return;
    const PaletteGroupPtr target = groups.at(cell);
    const PalettePtr selected = target->selected();
    const bool keepSelection = selected && samePalette(drag.palettes.first(), selected);
    const PaletteList added = container.add(drag.palettes, target, std::max<qsizetype>(tab, 0));
    if (!added.isEmpty())
        model.remove(added, drag.group, drag.container);
    if (keepSelection)
        target->setSelectedType(drag.palettes.first()->type());
}

void PaletteTabDrops::appendTabs(PaletteModel &model, PaletteContainer &container, qsizetype cell,
                                 const PaletteDragData &drag)
{
    const PaletteGroupList &groups = container.paletteGroups();
    if (drag.palettes.isEmpty() || cell < 0 || cell >= groups.size())
        return;
    const PaletteGroupPtr target = groups.at(cell);
    container.add(drag.palettes, target);
    model.remove(drag);
    container.select(*drag.palettes.first(), target);
}

PaletteDropTarget *PaletteTabDrops::onCellTarget(const PaletteContainerPtr &container, qsizetype cell,
                                                 PaletteModel *model)
{
    auto *spacer = new PaletteDropTarget;
    spacer->setObjectName(QStringLiteral("paletteDropOnCell"));
    spacer->setIndicator(container->compact() ? PaletteDropTarget::Indicator::bottomBar
                                              : PaletteDropTarget::Indicator::outline);
    spacer->acceptsDrops = [container] { return !refusesTabDrops(*container); };
    spacer->onDrop = [container, cell, model](const PaletteDragData &drag) {
        if (model)
            appendTabs(*model, *container, cell, drag);
    };
    return spacer;
}

void PaletteTabDrops::insertGroupAfter(PaletteModel &model, PaletteContainer &container, qsizetype cell,
                                       const PaletteDragData &drag)
{
    if (drag.palettes.isEmpty())
        return;
    const qsizetype at = std::clamp<qsizetype>(cell + 1, 0, container.paletteGroups().size());
    container.insert(PaletteGroup::make(drag.palettes), at);
    model.remove(drag);
}

bool PaletteTabDrops::refusesTabDrops(const PaletteContainer &container)
{
    return container.isToolPalette();
}

QList<PaletteType> PaletteTabDrops::hiddenTypesAfterCell(const PaletteContainer &container, qsizetype cell)
{
    const PaletteGroupList &groups = container.paletteGroups();
    const PaletteGroupList hidden = container.hiddenPaletteGroups();
    if (cell < 0 || cell >= groups.size() || hidden.isEmpty() || groups.at(cell)->hidden())
        return {};
    qsizetype next = groups.size();
    for (qsizetype index = cell + 1; index < groups.size(); ++index)
        if (!groups.at(index)->hidden()) {
            next = index;
            break;
        }
    QList<PaletteType> types;
    for (qsizetype index = cell; index < next; ++index)
        if (groups.at(index)->hidden())
            for (const PalettePtr &palette : groups.at(index)->palettes())
                types.append(palette->type());
    return types;
}

QList<PaletteType> PaletteTabDrops::hiddenTypesAtTab(const PaletteGroup &group, qsizetype tab)
{
    const PaletteList &palettes = group.palettes();
    if (tab < 0 || tab > palettes.size() || group.hiddenPalettes().isEmpty())
        return {};
    qsizetype from = 0, to = tab;
    if (tab < palettes.size() && !palettes.at(tab)->hidden()) {
        // Back to the visible palette before the one at `tab`.
        for (qsizetype index = tab - 1; index >= 0; --index)
            if (!palettes.at(index)->hidden()) {
                from = index + 1;
                break;
            }
    } else {
        // Past the last visible palette only: from just after it to the end.
        qsizetype lastVisible = -1;
        for (qsizetype index = palettes.size() - 1; index >= 0 && lastVisible < 0; --index)
            if (!palettes.at(index)->hidden())
                lastVisible = index;
        if (lastVisible < 0 || tab != lastVisible + 1)
            return {};
        from = tab;
        to = palettes.size();
    }
    QList<PaletteType> types;
    for (qsizetype index = from; index < to; ++index)
        if (palettes.at(index)->hidden())
            types.append(palettes.at(index)->type());
    return types;
}

void PaletteTabDrops::pulseAtTabEdges(QWidget *tab, const PaletteGroup &group, qsizetype index, PaletteModel *model,
                                      bool horizontal)
{
    if (!tab || !model || index < 0)
        return;
    for (const bool trailing : {false, true}) {
        const QList<PaletteType> types = hiddenTypesAtTab(group, trailing ? index + 1 : index);
        if (!types.isEmpty())
            PaletteDrops::pulseForHidden(new EdgeBar(tab, trailing, horizontal), types, model);
    }
}

PaletteDropTarget *PaletteTabDrops::interCellTarget(const PaletteContainerPtr &container, qsizetype cell,
                                                    PaletteModel *model)
{
    auto *strip = new PaletteDropTarget;
    strip->setObjectName(QStringLiteral("paletteDropInterCell"));
    strip->setIndicator(PaletteDropTarget::Indicator::fill);
    strip->acceptsDrops = [container] {
        return !(container->isToolPalette() && container->type() == PaletteContainerGroupType::window);
    };
    strip->onDrop = [container, cell, model](const PaletteDragData &drag) {
        if (model)
            insertGroupAfter(*model, *container, cell, drag);
    };
    // The strip stands where hidden groups would show: it pulses when one of them is asked for.
    PaletteDrops::pulseForHidden(strip, hiddenTypesAfterCell(*container, cell), model);
    return strip;
}
