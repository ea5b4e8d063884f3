/*
 * Lays out one sidebar column: its content in the middle, thin drop strips at the edges, and a
 * drop target around the whole. build() creates all of this, wires each target's callbacks to the
 * palette model, and sets the column's width limits if it belongs to a container group. The
 * constructor and build() share the last seen restoration flag, so that the saved compact state is
 * applied when the flag changes and not on every build. Drags over the column are watched through
 * an event filter, which passes their state on to the content.
 */
#include "RoundedPaletteSidebar.h"

#include "PaletteRoundedCornersView.h"
#include "RoundedPaletteTabs.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteDropTarget.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteSidebar.h>
#include <TavloUI/Palettes/PaletteSidebarContainer.h>
#include <TavloUI/ToolPalette/ToolPaletteMetrics.h>

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <limits>

namespace {

// The spacing of a tab's content row, and the sidebar's inset.
constexpr double tabHorizontalSpace = 10;
constexpr double sidebarInset = 4;

// A container without a group counts as last, so it gets a trailing strip too.
bool isLastColumn(const PaletteContainer &container, const PaletteContainerGroup *group)
{
    return !group || group->isLastVisibleContainer(container);
}

// The strips are 8 points each, so the last column is 16 wider than the tool palette's own width
// and the others 8. The count has to match the strips build() creates.
double fixedWidth(const PaletteContainer &container, const PaletteContainerGroup *group)
{
    const double strips = isLastColumn(container, group) ? 2 : 1;
    return ToolPaletteMetrics::width() + strips * RoundedPaletteSidebar::roundedDropViewDrawingSize;
}

} // namespace

RoundedPaletteSidebar::RoundedPaletteSidebar(const PaletteContainerPtr &container, bool toolColumn,
                                             const PaletteEnvironment &environment, QWidget *parent)
    : PaletteRecordView(environment, parent), m_container(container), m_toolColumn(toolColumn)
{
    setObjectName(toolColumn ? QStringLiteral("roundedToolPaletteSidebar") : QStringLiteral("roundedPaletteSidebar"));
    // Recorded before the first build, so that build sees no change: a column created after
    // restoration has finished does not apply the saved compact state again.
    if (environment.paletteModel)
        m_lastRestorationFinished = environment.paletteModel->viewRestorationFinished();
    rebuildNow();
}

// The result is the largest need of any single group, not a sum, and at least 120 for a full
// column.
double RoundedPaletteSidebar::minimumWidth(const PaletteContainer &container, const PaletteContainerGroup &group)
{
    if (container.compact() || container.holdsOnlyToolPalette())
        return fixedWidth(container, &group);
    double width = 120;
    for (const PaletteGroupPtr &g : container.visiblePaletteGroups()) {
        const PaletteList visible = g->visiblePalettes();
        const double n = double(visible.size());
        // Each tab takes a square of the row height plus its spacing, and one more row height and
        // the inset on both sides are added per strip. Three tabs come to 4 row heights, 6 small
        // spacings and 74 points.
        const double strip = (RoundedPaletteTabView::rowHeight + 2 * tabHorizontalSpace + 2 * SpacingConstants::small + 2) * n
                             + RoundedPaletteTabView::rowHeight + 2 * sidebarInset;
        width = std::max(width, strip);
        for (const PalettePtr &palette : visible)
            width = std::max(width, PaletteTypes::minimumWidth(palette->type()));
    }
    return width;
}

// For a compact or tool-only column this equals minimumWidth(), which is what fixes the width.
double RoundedPaletteSidebar::maximumWidth(const PaletteContainer &container, const PaletteContainerGroup &group)
{
    if (container.compact() || container.holdsOnlyToolPalette())
        return fixedWidth(container, &group);
    return std::numeric_limits<double>::infinity();
}

void RoundedPaletteSidebar::restoreCompactState()
{
    PaletteSidebar::applySavedCompactState(*m_container, environment());
}

// Only observes: every event still goes on to the base class, so the drop target handles its drags
// as usual.
bool RoundedPaletteSidebar::eventFilter(QObject *watched, QEvent *event)
{
    // The column's content shows its drop bar while a drag is over the column.
    if (watched == m_columnTarget && m_content) {
        // The filter runs before the target has handled the event, so isTargeted() is read one
        // turn of the event loop later. Either widget may be gone by then after a rebuild, hence
        // the guarded pointers and the check.
        if (event->type() == QEvent::DragEnter)
            QTimer::singleShot(0, m_content, [content = m_content, target = m_columnTarget] {
                if (content && target)
                    content->setDropTargeted(target->isTargeted());
            });
        else if (event->type() == QEvent::DragLeave || event->type() == QEvent::Drop)
            m_content->setDropTargeted(false);
    }
    return PaletteRecordView::eventFilter(watched, event);
}

void RoundedPaletteSidebar::build()
{
    const PaletteEnvironment env = environment();
    PaletteModel *model = env.paletteModel;
    watch(*m_container);
    if (env.group)
        watch(*env.group);
    if (model && !m_toolColumn) {
        watch(*model, [model] { return int(model->viewRestorationFinished()); });
        // The saved compact state is applied on each change of the restoration flag only.
        if (model->viewRestorationFinished() != m_lastRestorationFinished) {
            // Stored before the state is applied, so a further build caused by the switch finds no
            // change and does not apply it again.
            m_lastRestorationFinished = model->viewRestorationFinished();
            restoreCompactState();
        }
    }
    const bool last = isLastColumn(*m_container, env.group.get());
    const int strip = int(roundedDropViewDrawingSize);
    // The drop callbacks capture this copy and the model, not the sidebar itself.
    const PaletteContainerPtr container = m_container;

    auto *outer = new QVBoxLayout(this);
    // The tool column has no top strip, so margins of the same thickness take up the space above
    // and below it.
    outer->setContentsMargins(0, m_toolColumn ? strip : 0, 0, m_toolColumn ? strip : 0);
    outer->setSpacing(0);
    // The whole column takes drops as a new last group.
    auto *wrapper = new PaletteDropTarget;
    wrapper->setObjectName(QStringLiteral("paletteColumnDropTarget"));
    wrapper->setIndicator(PaletteDropTarget::Indicator::none);
    wrapper->acceptsDrops = [container] { return !container->isToolPalette(); };
    wrapper->onDrop = [container, model](const PaletteDragData &drag) {
        if (model)
            PaletteDrops::addGroup(*model, *container, drag, true);
    };
    outer->addWidget(wrapper, 1);
    auto *stack = new QVBoxLayout(wrapper);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    if (!m_toolColumn) {
        auto *topRow = new QHBoxLayout;
        // Insets the top strip by the width of the side strips, so that it lines up with the
        // content; the right inset is needed only where a right strip exists.
        topRow->setContentsMargins(strip, 0, last ? strip : 0, 0);
        auto *top = new PaletteDropTarget;
        top->setObjectName(QStringLiteral("paletteDropTop"));
        top->setFixedHeight(strip);
        top->acceptsDrops = [container] { return !container->isToolPalette(); };
        // Passes false where the target around the whole column passes true, which is what
        // separates a drop above the groups from one that adds a last group.
        top->onDrop = [container, model](const PaletteDragData &drag) {
            if (model)
                PaletteDrops::addGroup(*model, *container, drag, false);
        };
        PaletteDrops::pulseForHidden(top, PaletteDrops::hiddenTypesAbove(*container), model);
        topRow->addWidget(top);
        stack->addLayout(topRow);
    }

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *left = new PaletteDropTarget;
    left->setObjectName(QStringLiteral("paletteDropLeft"));
    left->setFixedWidth(strip);
    // The tool column of a floating window takes no drops at all.
    auto sideDrops = [container] {
        // Both conditions must hold to refuse. A tool column outside a floating window still
        // accepts palettes at its sides, though the target around it refuses them.
        return !(container->isToolPalette() && container->type() == PaletteContainerGroupType::window);
    };
    left->acceptsDrops = sideDrops;
    left->onDrop = [container, model](const PaletteDragData &drag) {
        if (model)
            PaletteDrops::addColumnBeside(*model, *container, drag, true);
    };
    if (model)
        PaletteDrops::pulseForHidden(left, PaletteDrops::hiddenTypesBeside(*model, *container, true), model);
    row->addWidget(left);
    auto *content = new PaletteSidebarContainer(m_container, env);
    content->setProperty("coordinateSpace", QString::fromLatin1(paletteSidebarSpace));
    // Both pointers and the filter are renewed on each build, since eventFilter() compares against
    // the current target and ignores events of any other.
    m_content = content;
    m_columnTarget = wrapper;
    wrapper->installEventFilter(this);
    if (m_toolColumn) {
        auto *background = new PaletteRoundedCornersView;
        auto *inside = new QVBoxLayout(background);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(content);
        // Aligned to the top, the background keeps its own height and does not stretch down the
        // whole column.
        row->addWidget(background, 1, Qt::AlignTop);
    } else {
        row->addWidget(content, 1);
    }
    // Other columns need no right strip, because the next column brings its own left one.
    if (last) {
        auto *right = new PaletteDropTarget;
        right->setObjectName(QStringLiteral("paletteDropRight"));
        right->setFixedWidth(strip);
        right->acceptsDrops = sideDrops;
        right->onDrop = [container, model](const PaletteDragData &drag) {
            if (model)
                PaletteDrops::addColumnBeside(*model, *container, drag, false);
        };
        if (model)
            PaletteDrops::pulseForHidden(right, PaletteDrops::hiddenTypesBeside(*model, *container, false), model);
        row->addWidget(right);
    }
    stack->addLayout(row, 1);

    // Whether a column is last depends on its group, so without one no width limits are set here.
    if (env.group) {
        setMinimumWidth(int(minimumWidth(*m_container, *env.group)));
        const double maximum = maximumWidth(*m_container, *env.group);
        // Converting infinity to int is undefined, so an unlimited width is turned into Qt's own
        // maximum first.
        setMaximumWidth(std::isinf(maximum) ? QWIDGETSIZE_MAX : int(maximum));
    }
}
