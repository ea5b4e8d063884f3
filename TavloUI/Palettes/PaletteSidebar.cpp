/*
 * Builds one palette column together with the drop strips around it, and places columns side by
 * side for a floating window. build() watches the container, group and model, applies a changed
 * restoration state first, then nests the top row or strip, left strip, content and right strip in
 * a wrapper that is itself a drop target. Drops go to PaletteDrops with the model and the
 * container. The width limits come last, from the compact state the container has by then.
 */
#include "PaletteSidebar.h"


#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ToolPalette/ToolPaletteMetrics.h>
#include "PaletteConstants.h"
#include "PaletteDropTarget.h"
#include "PaletteModel.h"
#include "PalettePopoverButton.h"
#include "PaletteSidebarContainer.h"
#include "PaletteStrings.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <limits>

namespace {

// Draws at twice the given size and takes the direction from the name alone: "backward" in it
// gives the left-pointing arrow, any other name the right-pointing one. With size 13 the pixmap is
// 26 by 26, c is 13 and d is 5.85, so a back arrow has its tip at x 7.15 and its ends at 18.85.
QIcon arrowIcon(const QString &name, int size)
{
    // The arrow points back (left) or forward (right) out of a square.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PaletteColors::actionButtonColor(), 1.5));
    const QRectF square(1, 1, size * 2 - 2, size * 2 - 2);
    painter.drawRoundedRect(square, 3, 3);
    const bool back = name.contains(QLatin1String("backward"));
    const double c = size, d = size * 0.45;
    QPolygonF arrow;
    if (back)
        arrow << QPointF(c + d, c - d) << QPointF(c - d, c) << QPointF(c + d, c + d);
    else
        arrow << QPointF(c - d, c - d) << QPointF(c + d, c) << QPointF(c - d, c + d);
    painter.drawPolyline(arrow);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// The restoration flag is read before the first build, so that build sees no change and restores
// nothing; only a later change of the flag does. The first rebuild is asked for here because
// build() is virtual and needs m_container.
PaletteSidebar::PaletteSidebar(const PaletteContainerPtr &container, const PaletteEnvironment &environment,
                               QWidget *parent)
    : PaletteRecordView(environment, parent), m_container(container)
{
    setObjectName(QStringLiteral("paletteSidebar"));
    if (environment.paletteModel)
        m_lastRestorationFinished = environment.paletteModel->viewRestorationFinished();
    rebuildNow();
}

// Only visible palettes of visible groups count, with a floor of 120: palettes needing 90 and 150
// give 150, while a single one needing 90, or none at all, gives 120. A compact or tool column
// gets the same figure from maximumWidth(), which fixes its width in build().
double PaletteSidebar::minimumWidth(const PaletteContainer &container, const PaletteContainerGroup &group)
{
    if (container.compact() || container.holdsOnlyToolPalette())
        return narrowColumnWidth(group.isLastVisibleContainer(container));
    double widest = 120;
    for (const PaletteGroupPtr &g : container.visiblePaletteGroups())
        for (const PalettePtr &palette : g->visiblePalettes())
            widest = std::max(widest, PaletteTypes::minimumWidth(palette->type()));
    return widest;
}

double PaletteSidebar::maximumWidth(const PaletteContainer &container, const PaletteContainerGroup &group)
{
    if (container.compact() || container.holdsOnlyToolPalette())
        return narrowColumnWidth(group.isLastVisibleContainer(container));
    return std::numeric_limits<double>::infinity();
}

// Has to match the side strips that build() places: 2 on the left of each column and 2 more on the
// right of the last visible one. The last column is thus 4 wider than the tool palette, the others
// 2.
double PaletteSidebar::narrowColumnWidth(bool last)
{
    return ToolPaletteMetrics::width() + (last ? 2 : 1) * dropViewDrawingSize;
}

// The two sides mirror each other. A full right sidebar has compact() false, so forward is true
// and the arrow points right; once compact it points left. A left sidebar gives backward while
// full and forward while compact.
QString PaletteSidebar::arrowImageName(const PaletteContainer &container)
{
    const bool right = container.type() == PaletteContainerGroupType::rightSidebar;
    const bool forward = right ? !container.compact() : container.compact();
    return forward ? QStringLiteral("arrow.forward.square") : QStringLiteral("arrow.backward.square");
}

// Popovers close before the column changes under them. The compact state is read after the toggle,
// so the model records the new value; without a group nothing is toggled and the present state is
// recorded.
void PaletteSidebar::toggleCollapse()
{
    const PaletteEnvironment &env = environment();
    PalettePopovers::closePalettePopovers(window());
    if (env.group)
        env.group->toggleCollapse(*m_container);
    if (env.paletteModel) {
        env.paletteModel->writeAppropriateStorage();
        env.paletteModel->setContainerCompactState(m_container->id(), m_container->compact());
    }
}

void PaletteSidebar::hideColumn()
{
    if (!environment().windowController) {
        qCDebug(lcPalettes) << "problem finding tavlowindowcontroller";
        return;
    }
    environment().windowController->collapseSplitViewItem(*m_container);
}

void PaletteSidebar::restoreCompactState()
{
    applySavedCompactState(*m_container, environment());
}

// The group can only toggle, so the states are compared first: a saved true switches a full column
// and leaves a compact one alone. A container with no saved entry keeps its state.
void PaletteSidebar::applySavedCompactState(PaletteContainer &container, const PaletteEnvironment &environment)
{
    PaletteModel *model = environment.paletteModel;
    if (!model || !environment.group)
        return;
    const auto saved = model->containerCompactState().constFind(container.id());
    if (saved == model->containerCompactState().constEnd() || *saved == container.compact())
        return;
    environment.group->toggleCollapse(container);
}

void PaletteSidebar::build()
{
    const PaletteEnvironment env = environment();
    PaletteModel *model = env.paletteModel;
    watch(*m_container);
    if (env.group)
        watch(*env.group);
    if (model) {
        watch(*model, [model] { return int(model->viewRestorationFinished()); });
        // The saved compact state is applied on each change of the restoration flag.
        if (model->viewRestorationFinished() != m_lastRestorationFinished) {
            // Stored before the restore: should the switch lead to another build, that one finds
            // the flag unchanged and does not restore again. It all happens ahead of the layout,
            // so the code below reads the switched state.
            m_lastRestorationFinished = model->viewRestorationFinished();
            restoreCompactState();
        }
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The whole column takes drops below its last group (never on the tool palette's column).
    auto *wrapper = new PaletteDropTarget;
    wrapper->setObjectName(QStringLiteral("paletteColumnDropTarget"));
    wrapper->setIndicator(PaletteDropTarget::Indicator::none);
    const PaletteContainerPtr container = m_container;
    wrapper->acceptsDrops = [container] { return !container->isToolPalette(); };
    // The last argument picks the end: true adds the group below the last one, while the top strip
    // and the collapse row pass false to add it at the top.
    wrapper->onDrop = [container, model](const PaletteDragData &drag) {
        if (model)
            PaletteDrops::addGroup(*model, *container, drag, true);
    };
    // The column's content shows the drop bar at its bottom while a drag hovers over the column.
    wrapper->onTargetedChanged = [this](bool targeted) {
        // Reads the member when called, since m_content is assigned further down in build().
        if (m_content)
            m_content->setDropTargeted(targeted);
    };
    column->addWidget(wrapper, 1);
    auto *stack = new QVBoxLayout(wrapper);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // A tool palette's column gets neither the top strip nor the collapse row, but it keeps the
    // side strips, so columns can still be dropped beside it.
    if (!m_container->isToolPalette()) {
        if (m_container->type() == PaletteContainerGroupType::window) {
            auto *top = new PaletteDropTarget;
            top->setObjectName(QStringLiteral("paletteDropTop"));
            top->setFixedHeight(int(dropViewDrawingSize));
            top->onDrop = [container, model](const PaletteDragData &drag) {
                if (model)
                    PaletteDrops::addGroup(*model, *container, drag, false);
            };
            PaletteDrops::pulseForHidden(top, PaletteDrops::hiddenTypesAbove(*container), model);
            stack->addWidget(top);
        } else {
            auto *row = new PaletteDropTarget;
            row->setObjectName(QStringLiteral("paletteCollapseControls"));
            row->setIndicator(PaletteDropTarget::Indicator::bottomBar);
            row->onDrop = [container, model](const PaletteDragData &drag) {
                if (model)
                    PaletteDrops::addGroup(*model, *container, drag, false);
            };
            row->setAutoFillBackground(true);
            QPalette colors = row->palette();
            colors.setColor(QPalette::Window, PaletteColors::backgroundColor());
            row->setPalette(colors);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            auto *button = new QToolButton;
            button->setObjectName(QStringLiteral("paletteCollapseButton"));
            button->setAutoRaise(true);
            const QString arrow = arrowImageName(*m_container);
            button->setProperty("imageName", arrow);
            button->setIcon(arrowIcon(arrow, int(PaletteConstants::shared().controlFontSize())));
            const int inset = int(SpacingConstants::small);
            button->setStyleSheet(QStringLiteral("QToolButton { padding: %1px; }").arg(inset));
            connect(button, &QToolButton::clicked, this, [this] { toggleCollapse(); });
            // The button sits at the leading end of a right sidebar's row, the trailing end elsewhere.
            if (m_container->type() == PaletteContainerGroupType::rightSidebar) {
                rowLayout->addWidget(button);
                rowLayout->addStretch(1);
            } else {
                rowLayout->addStretch(1);
                rowLayout->addWidget(button);
            }
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(row, &QWidget::customContextMenuRequested, this, [this, row](const QPoint &at) {
                QMenu menu;
                menu.addAction(PaletteStrings::tr("Hide Column"), this, [this] { hideColumn(); });
                menu.exec(row->mapToGlobal(at));
            });
            stack->addWidget(row);
        }
    }

    auto *rowLayout = new QHBoxLayout;
    rowLayout->setSpacing(0);
    auto *left = new PaletteDropTarget;
    left->setObjectName(QStringLiteral("paletteDropLeft"));
    left->setFixedWidth(int(dropViewDrawingSize));
    left->onDrop = [container, model](const PaletteDragData &drag) {
        if (model)
            PaletteDrops::addColumnBeside(*model, *container, drag, true);
    };
    if (model)
        PaletteDrops::pulseForHidden(left, PaletteDrops::hiddenTypesBeside(*model, *container, true), model);
    rowLayout->addWidget(left);
    m_content = new PaletteSidebarContainer(m_container, env);
    m_content->setProperty("coordinateSpace", QString::fromLatin1(paletteSidebarSpace));
    rowLayout->addWidget(m_content, 1);
    // Inner columns go without a right strip because the next column's left strip serves that gap:
    // two visible columns have three strips in all. A column without a group counts as the last.
    if (!env.group || env.group->isLastVisibleContainer(*m_container)) {
        auto *right = new PaletteDropTarget;
        right->setObjectName(QStringLiteral("paletteDropRight"));
        right->setFixedWidth(int(dropViewDrawingSize));
        right->onDrop = [container, model](const PaletteDragData &drag) {
            if (model)
                PaletteDrops::addColumnBeside(*model, *container, drag, false);
        };
        if (model)
            PaletteDrops::pulseForHidden(right, PaletteDrops::hiddenTypesBeside(*model, *container, false), model);
        rowLayout->addWidget(right);
    }
    stack->addLayout(rowLayout, 1);

    // Both limits are set on each such build, so a column going from compact to full loses its
    // fixed width. Infinity is replaced before the cast, as converting it to int is undefined in
    // C++.
    if (env.group) {
        setMinimumWidth(int(minimumWidth(*m_container, *env.group)));
        const double maximum = maximumWidth(*m_container, *env.group);
        setMaximumWidth(std::isinf(maximum) ? QWIDGETSIZE_MAX : int(maximum));
    }
}

PaletteWindowContainerView::PaletteWindowContainerView(const PaletteEnvironment &environment, QWidget *parent)
    : PaletteRecordView(environment, parent)
{
    setObjectName(QStringLiteral("paletteWindowContainer"));
    rebuildNow();
}

// One stretching palette in any column is enough for false. A missing group gives false too, while
// a group without columns gives true, as none_of holds for an empty range.
bool PaletteWindowContainerView::fitsVertically() const
{
    const PaletteContainerGroupPtr &g = group();
    if (!g || g->holdsOnlyToolPalette())
        return false;
    return std::none_of(g->containers().begin(), g->containers().end(),
                        [](const PaletteContainerPtr &c) { return c->hasInfinitePalette(); });
}

void PaletteWindowContainerView::build()
{
    // The mark goes on a copy, so this view's own environment stays as it was and the columns made
    // below carry it.
    PaletteEnvironment env = environment();
    env.inPaletteWindow = true;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!env.group)
        return;
    watch(*env.group);
    // A plain column for each column of the window's place.
    const PaletteContainerList &columns = env.group->containers();
    if (columns.size() < 2) {
        for (const PaletteContainerPtr &column : columns)
            layout->addWidget(new PaletteSidebar(column, env));
    } else {
        auto *splitter = new QSplitter(Qt::Horizontal);
        splitter->setObjectName(QStringLiteral("paletteWindowSplitView"));
        for (const PaletteContainerPtr &column : columns)
            splitter->addWidget(new PaletteSidebar(column, env));
        layout->addWidget(splitter);
    }
    // The spacer gives surplus height a place below the columns when none of them stretches.
    if (fitsVertically())
        layout->addStretch(0);
}

void PaletteWindowContainerView::paintEvent(QPaintEvent *)
{
    // The plain columns stand on the palettes' background, dividers and margins included.
    QPainter painter(this);
    painter.fillRect(rect(), PaletteColors::backgroundColor());
}
