/*
 * Drives an eye and a padlock button for one graphic, held weakly so that a row does not keep it
 * alive. refresh() alone derives symbols, opacities and visibility from the graphic, its layer and
 * its enclosing groups; hover changes, palette changes and clicks all lead there. A click writes
 * to the graphic first and refreshes afterwards, and a visibility click on a group also refreshes
 * the rows of its direct members. The static list filters are independent of the widget.
 */
#include "GraphicRowControls.h"

#include "SidebarGlyphs.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Model/VTLayer.h>

#include <QtCore/QEvent>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

namespace {

QToolButton *rowButton(QWidget *parent, const QSize &size)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Leaves a margin around the icon: the 16 by 10 eye gets an 18 by 14 button.
    button->setFixedSize(size + QSize(2, 4));
    button->setIconSize(size);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    return button;
}

void setOpacity(QWidget *widget, qreal opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (opacity >= 1) {
        // Full opacity removes the effect instead of setting it to 1, so an ordinary button is
        // painted directly. Qt deletes the old effect when another, or null, is set.
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// Walks the enclosing groups, the graphic's group first.
template <typename Test> bool anyEnclosingGroup(const Graphic &graphic, Test test)
{
    // The graphic itself is not tested; without a group the loop does not run and the answer is
    // false.
    for (const Group *group = graphic.group(); group; group = group->group())
        if (test(*group))
            return true;
    return false;
}

} // namespace

GraphicRowControls::GraphicRowControls(GraphicPtr graphic, QWidget *parent) : QWidget(parent), m_graphic(graphic)
{
    setObjectName(QStringLiteral("graphicRowControls"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing);
    m_eye = rowButton(this, EyeSize);
    m_eye->setObjectName(QStringLiteral("eyeButton"));
    m_lock = rowButton(this, LockSize);
    m_lock->setObjectName(QStringLiteral("lockButton"));
    m_placeholder = new QWidget(this);
    m_placeholder->setFixedWidth(LockSize.width());
    line->addWidget(m_eye);
    line->addWidget(m_lock);
    line->addWidget(m_placeholder);
    connect(m_eye, &QToolButton::clicked, this, [this] { toggleVisible(); });
    connect(m_lock, &QToolButton::clicked, this, [this] { toggleLocked(); });
    // Comes last because it uses all three widgets; it also gives the buttons their first icons.
    refresh();
}

// Ignores the graphic's own flag. One hidden group anywhere up the chain is enough, even if the
// nearer groups are visible.
bool GraphicRowControls::isHiddenByContainer(const Graphic &graphic)
{
    if (graphic.layer() && !graphic.layer()->isVisible())
        return true;
    return anyEnclosingGroup(graphic, [](const Group &group) { return !group.isVisible(); });
}

bool GraphicRowControls::isShownAsHidden(const Graphic &graphic)
{
    return !graphic.isVisible() || isHiddenByContainer(graphic);
}

bool GraphicRowControls::isLockedByContainer(const Graphic &graphic)
{
    if (graphic.layer() && graphic.layer()->isLocked())
        return true;
    return anyEnclosingGroup(graphic, [](const Group &group) { return group.isLocked(); });
}

// A null entry fails the cast and is skipped, like a group without members.
GraphicList GraphicRowControls::ungroupableGraphics(const GraphicList &graphics)
{
    GraphicList result;
    for (const GraphicPtr &graphic : graphics)
        if (auto *group = dynamic_cast<Group *>(graphic.get()); group && !group->graphics().empty())
            result.push_back(graphic);
    return result;
}

// Complements expandedSubgraphs(): a subgraph in the list lands in exactly one of the two results,
// other graphics in neither.
GraphicList GraphicRowControls::collapsedSubgraphs(const GraphicList &graphics)
{
    GraphicList result;
    for (const GraphicPtr &graphic : graphics)
        if (auto *subgraph = dynamic_cast<Subgraph *>(graphic.get()); subgraph && subgraph->isCollapsed())
            result.push_back(graphic);
    return result;
}

GraphicList GraphicRowControls::expandedSubgraphs(const GraphicList &graphics)
{
    GraphicList result;
    for (const GraphicPtr &graphic : graphics)
        if (auto *subgraph = dynamic_cast<Subgraph *>(graphic.get()); subgraph && !subgraph->isCollapsed())
            result.push_back(graphic);
    return result;
}

void GraphicRowControls::setDisplay(bool display)
{
    if (m_display == display)
        return;
    m_display = display;
    refresh();
}

// An empty reason enables the buttons and clears their tool tips. refresh() touches neither, so
// the inert state outlasts later redraws.
void GraphicRowControls::setInertReason(const QString &reason)
{
    m_inertReason = reason;
    for (QToolButton *button : {m_eye, m_lock}) {
        button->setEnabled(reason.isEmpty());
        button->setToolTip(reason);
    }
}

// Asks for the widget's own hidden flag, because isVisible() would also be false while a parent is
// not shown.
bool GraphicRowControls::placeholderShown() const { return !m_placeholder->isHidden(); }

void GraphicRowControls::refresh()
{
    const GraphicPtr graphic = m_graphic.lock();
    // A graphic on no layer has no controls.
    if (!graphic || !graphic->layer()) {
        m_eye->hide();
        m_lock->hide();
        m_placeholder->hide();
        return;
    }
    const bool hiddenByContainer = isHiddenByContainer(*graphic);
    const bool eyeShown = m_display || isShownAsHidden(*graphic);
    m_eyeSymbol = graphic->isVisible() && !hiddenByContainer ? QStringLiteral("eye") : QStringLiteral("eye.slash.fill");
    // Faded only if the container is the sole cause: a visible graphic in a hidden group gets the
    // slashed eye at 0.4, one that is hidden itself gets it at 1.
    m_eyeOpacity = hiddenByContainer && graphic->isVisible() ? FadedOpacity : 1.0;
    const bool lockedByContainer = isLockedByContainer(*graphic);
    const bool lockShown = m_display || graphic->isLocked() || lockedByContainer;
    m_lockSymbol = graphic->isLocked() || lockedByContainer ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
    // The fade tests locked(), the value toggleLocked() inverts, while the symbol tests
    // isLocked().
    m_lockOpacity = lockedByContainer && !graphic->locked() ? FadedOpacity : 1.0;

    m_eye->setIcon(SidebarGlyphs::icon(m_eyeSymbol, palette(), EyeSize));
    m_lock->setIcon(SidebarGlyphs::icon(m_lockSymbol, palette(), LockSize));
    setOpacity(m_eye, m_eyeOpacity);
    setOpacity(m_lock, m_lockOpacity);
    m_eye->setVisible(eyeShown);
    m_lock->setVisible(lockShown);
    // The eye keeps its place when the padlock is away.
    m_placeholder->setVisible(!lockShown && !m_display && eyeShown);
}

void GraphicRowControls::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The icons are made from palette(), so they would keep the old colours without a refresh.
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void GraphicRowControls::toggleVisible()
{
    const GraphicPtr graphic = m_graphic.lock();
    if (!graphic)
        return;
    // Inverts the graphic's own flag even under a hidden container; the eye then stays slashed and
    // only its fading changes.
    graphic->setIsVisible(!graphic->isVisible());
    refresh();
    // The members' rows depend on their group's visibility: the rows beside this one in its
    // list draw again at once.
    if (!dynamic_cast<Group *>(graphic.get()))
        return;
    // Climbs to the nearest scroll area, or to the topmost parent if there is none.
    QWidget *list = parentWidget();
    while (list && list->parentWidget() && !list->inherits("QAbstractScrollArea"))
        list = list->parentWidget();
    if (!list)
        return;
    // The search covers every depth below the list, so this row is found too, but only rows whose
    // graphic has this group as its immediate parent pass the test.
    for (GraphicRowControls *controls : list->findChildren<GraphicRowControls *>()) {
        const GraphicPtr member = controls->m_graphic.lock();
        if (member && member->group() == graphic.get())
            controls->refresh();
    }
}

void GraphicRowControls::toggleLocked()
{
    const GraphicPtr graphic = m_graphic.lock();
    if (!graphic)
        return;
    graphic->setIsLocked(!graphic->locked());
    refresh();
}
