/*
 * Turns a container's visible groups into the body of a column. build() watches the records, lets
 * formFor() choose the form, keeps it in m_form and fills the layout to suit; the split, scroll
 * and layout forms get their groups as cards from groupView(). paintEvent() uses m_form again,
 * together with the flag from setDropTargeted(), to decide whether the drop bar is drawn.
 */
#include "PaletteSidebarContainer.h"

#include "PaletteContent.h"
#include "PaletteModel.h"

#include <TavloUI/PaletteChrome/PaletteLayouts.h>
#include <TavloUI/PaletteChrome/PaletteSplitView.h>
#include <TavloUI/PaletteChrome/RoundedPaletteCards.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

PaletteSidebarContainer::PaletteSidebarContainer(const PaletteContainerPtr &container,
                                                 const PaletteEnvironment &environment, QWidget *parent)
    : PaletteRecordView(environment, parent), m_container(container)
{
    setObjectName(QStringLiteral("paletteSidebarContainer"));
    rebuildNow();
}

// The order of the tests settles overlaps: a tool column that is also compact still gives tool,
// and a compact column never becomes a split view. For two fixed-height groups in a full column,
// automatic collapse on gives layout and off gives scroll.
PaletteSidebarContainer::Form PaletteSidebarContainer::formFor(const PaletteContainer &container,
                                                               bool autoCollapsePalettes)
{
    const PaletteGroupList groups = container.visiblePaletteGroups();
    if (container.isToolPalette())
        return groups.isEmpty() ? Form::empty : Form::tool;
    if (container.compact())
        return Form::compact;
    if (needsGroupSplit(groups))
        return Form::split;
    if (!autoCollapsePalettes && isFixedGroupStack(groups))
        return Form::scroll;
    return Form::layout;
}

QWidget *PaletteSidebarContainer::groupView(const PaletteGroupPtr &group)
{
    // The cell index counts hidden groups as well.
    return RoundedPaletteCards::card(group, m_container, m_container->indexOf(*group), environment());
}

// Collapsed is tested before flexible, so a collapsed group asks for no spare height even if its
// palette could stretch. A group with nothing selected passes as kind none in full mode.
LayoutSubview PaletteSidebarContainer::layoutValues(const PaletteGroup &group)
{
    LayoutSubview values;
    const PalettePtr selected = group.selected();
    values.type = selected ? selected->type() : PaletteType::none;
    values.displayMode = selected ? selected->userDisplayMode() : DisplayMode::full;
    values.setting = group.collapsed()           ? PaletteLayoutSetting::collapsed
                     : group.hasFlexibleHeight() ? PaletteLayoutSetting::flexible
                                                 : PaletteLayoutSetting::fixed;
    values.priority = double(group.layoutPriority());
    return values;
}

void PaletteSidebarContainer::build()
{
    watch(*m_container);
    // Hidden groups and palettes are watched as well, since showing one again changes what this
    // column must contain.
    for (const PaletteGroupPtr &group : m_container->paletteGroups()) {
        watch(*group);
        for (const PalettePtr &palette : group->palettes())
            watch(*palette);
    }
    PaletteModel *model = environment().paletteModel;
    if (model)
        watch(*model, [model] { return int(model->autoCollapsePalettes()); });
    // Without a model automatic collapse counts as on, so the scroll form cannot occur.
    m_form = formFor(*m_container, model ? model->autoCollapsePalettes() : true);
    const PaletteGroupList groups = m_container->visiblePaletteGroups();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4); // room for the drop bar below the content
    layout->setSpacing(0);
    switch (m_form) {
    case Form::empty:
        break;
    case Form::tool: {
        // formFor() returns tool only when a group is visible, so first() has an element here.
        const PalettePtr tool = groups.first()->selected();
        layout->addWidget(tool->contentView(environment()));
        break;
    }
    case Form::compact:
        // A compact column is the rounded compact view in every kind of column; in a floating
        // window its groups have no rounded background.
        layout->addWidget(new RoundedCompactPaletteView(m_container, groups, environment()));
        break;
    case Form::split: {
        layout->addWidget(new PaletteSplitView(m_container, paletteGroupSections(groups),
                                               [this](const PaletteGroupPtr &group) { return groupView(group); }),
                          1);
        break;
    }
    case Form::scroll: {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("paletteScrollView"));
        // A click in the palettes leaves the keys where they were (normally with the canvas).
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *stack = new QWidget;
        auto *stackLayout = new QVBoxLayout(stack);
        stackLayout->setContentsMargins(0, 0, 0, 0);
        stackLayout->setSpacing(0);
        for (const PaletteGroupPtr &group : groups)
            stackLayout->addWidget(groupView(group));
        // Takes the height left over in a tall viewport, so short groups stay together at the top.
        stackLayout->addStretch(1);
        scroll->setWidget(stack);
        layout->addWidget(scroll, 1);
        break;
    }
    case Form::layout: {
        // The column collapses its lowest-priority groups when it runs short of height.
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("paletteColumn"));
        auto *columnLayout = new PaletteColumnLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        for (const PaletteGroupPtr &group : groups)
            columnLayout->addWidget(groupView(group), layoutValues(*group));
        layout->addWidget(column, 1);
        break;
    }
    }
}

void PaletteSidebarContainer::setDropTargeted(bool targeted)
{
    if (m_dropTargeted == targeted)
        return;
    m_dropTargeted = targeted;
    update();
}

void PaletteSidebarContainer::paintEvent(QPaintEvent *)
{
    if (!m_dropTargeted || m_form == Form::split)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    // The bar is 4 high, the same as the bottom margin set in build(), so the content does not
    // cover it: in a view 200 high it fills 196 to 200. Change both together.
    bar.addRoundedRect(QRectF(0, height() - 4, width(), 4), 2, 2);
    painter.fillPath(bar, palette().color(QPalette::Highlight));
}
