#include "RoundedPaletteTabs.h"

#include "PaletteLayouts.h"
#include "PaletteTabActions.h"
#include "PaletteTabButton.h"
#include "PaletteTabDrops.h"

#include <TavloUI/Palettes/PaletteDropTarget.h>
#include "RoundedPaletteSidebar.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteDragData.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>

namespace {

// The spacings of a tab's content row.
constexpr int horizontalSpace = 10;
constexpr int verticalSpace = 5;
constexpr int outerPadding = 2;

int iconSize()
{
    return int(PaletteConstants::shared().iconFontSize());
}

QFont titleFont(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

QPainterPath capsule(const QRectF &rect)
{
    QPainterPath path;
    const double radius = std::min(rect.height() / 2, double(RoundedPaletteSidebar::cornerRadius));
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

RoundedPaletteTabView::RoundedPaletteTabView(const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                             const PalettePtr &palette, bool selected, qsizetype cellIndex,
                                             bool showPopoverIfSelected, const PaletteEnvironment &environment,
                                             QWidget *parent)
    : QWidget(parent)
    , m_group(group)
    , m_container(container)
    , m_palette(palette)
    , m_selected(selected)
    , m_cellIndex(cellIndex)
    , m_showPopoverIfSelected(showPopoverIfSelected)
    , m_environment(environment)
{
    setObjectName(QStringLiteral("roundedPaletteTab.") + PaletteTypes::rawValue(palette->type()));
    setToolTip(palette->title());
    setAttribute(Qt::WA_Hover);
    setAcceptDrops(!PaletteTabDrops::refusesTabDrops(*container));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const PaletteGroupPtr tabGroup = group;
    const PaletteContainerPtr tabContainer = container;
    const PalettePtr tabPalette = palette;
    const PaletteEnvironment env = environment;
    m_button = new PaletteTabButton(
        palette->title(), [this](QWidget *button) { tap(button); }, [this] { doubleTap(); },
        [tabGroup, tabContainer, tabPalette] {
            return encodedPaletteDragData(tabContainer->id(), tabGroup->id(), {tabPalette});
        },
        {},
        [tabGroup, tabContainer, tabPalette, env](const QPointF &point) {
            // A tab of a floating window's column stays where it is.
            if (tabContainer->type() == PaletteContainerGroupType::window || !env.paletteModel)
                return;
            detachPalettesToWindow({tabPalette}, *env.paletteModel, tabGroup->id(), tabContainer->id(), point, env);
        },
        this);
    PaletteTabActions::install(m_button, group, container, palette, environment);
    // Where hidden palettes of the group would come back: beside the tab.
    PaletteTabDrops::pulseAtTabEdges(this, *group, dropTabIndexes().first, environment.paletteModel);
}

std::pair<qsizetype, qsizetype> RoundedPaletteTabView::dropTabIndexes() const
{
    const qsizetype index = std::max<qsizetype>(m_group->indexOf(*m_palette), 0);
    return {index, index + 1};
}

void RoundedPaletteTabView::tap(QWidget *button)
{
    if (PaletteModel *model = m_environment.paletteModel)
        model->selectInGroup(*m_container, m_group, *m_palette);
    else
        m_container->select(*m_palette, m_group);
    if (m_selected && m_showPopoverIfSelected && button)
        PalettePopovers::popover(m_palette, m_container, m_environment, button, Qt::BottomEdge);
}

void RoundedPaletteTabView::doubleTap()
{
    m_group->setSelectedType(m_palette->type());
    m_group->setCollapsed(!m_group->collapsed());
    m_container->groupCollapseChanged(*m_group);
    if (PaletteModel *model = m_environment.paletteModel) {
        QList<QUuid> collapsed = model->groupsCollapsed();
        collapsed.append(m_group->id());
        model->setGroupsCollapsed(collapsed);
    }
}

QSize RoundedPaletteTabView::measure(bool withTitle) const
{
    int contentWidth = iconSize();
    int contentHeight = std::max(int(rowHeight), iconSize());
    if (withTitle) {
        const QFontMetrics metrics(titleFont(font()));
        contentWidth += 6 + metrics.horizontalAdvance(m_palette->title());
        contentHeight = std::max(contentHeight, metrics.height());
    }
    return {contentWidth + 2 * horizontalSpace + 2 * outerPadding, contentHeight + 2 * verticalSpace + 2 * outerPadding};
}

QSize RoundedPaletteTabView::sizeHint() const
{
    // Only the selected palette's tab offers its title.
    return measure(m_selected);
}

QSize RoundedPaletteTabView::minimumSizeHint() const
{
    return measure(false);
}

void RoundedPaletteTabView::resizeEvent(QResizeEvent *event)
{
    m_displayTitle = m_selected && width() >= measure(true).width();
    QWidget::resizeEvent(event);
}

void RoundedPaletteTabView::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void RoundedPaletteTabView::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void RoundedPaletteTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(outerPadding, outerPadding, -outerPadding, -outerPadding);
    if (m_hover) {
        painter.fillPath(capsule(pill), PaletteColors::tabBackgroundHoverColor());
    } else if (m_selected) {
        // A soft shadow under the selected tab, then its fill and outline.
        QColor shadow(0, 0, 0, 84);
        for (int i = 2; i >= 1; --i) {
            shadow.setAlpha(84 / (i + 1));
            painter.fillPath(capsule(pill.adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5)), shadow);
        }
        painter.fillPath(capsule(pill), PaletteColors::tabBackgroundSelectedColor());
        painter.setPen(QPen(PaletteColors::tabBackgroundOutlineColor(), 1));
        painter.drawPath(capsule(pill.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    const int icon = iconSize();
    const QFont bold = titleFont(font());
    const int titleWidth = m_displayTitle ? QFontMetrics(bold).horizontalAdvance(m_palette->title()) + 6 : 0;
    const int contentWidth = icon + titleWidth;
    int x = (width() - contentWidth) / 2;
    const QRect iconRect(x, (height() - icon) / 2, icon, icon);
    PaletteTypes::image(m_palette->type()).paint(&painter, iconRect);
    if (m_displayTitle) {
        painter.setFont(bold);
        painter.setPen(QWidget::palette().color(QPalette::WindowText));
        painter.drawText(QRect(x + icon + 6, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_palette->title());
    }
    if (m_dropSide >= 0) {
        // The bar where dropped palettes will land.
        painter.fillRect(m_dropSide == 0 ? QRectF(0, 2, 2, height() - 4) : QRectF(width() - 2, 2, 2, height() - 4),
                         QWidget::palette().color(QPalette::Highlight));
    }
}

int RoundedPaletteTabView::dropSide(const QPointF &at) const
{
    return at.x() < width() / 2.0 ? 0 : 1;
}

void RoundedPaletteTabView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(PaletteDragData::mimeType)))
        return event->ignore();
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_dropSide = dropSide(event->position());
    update();
}

void RoundedPaletteTabView::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const int side = dropSide(event->position());
    if (side != m_dropSide) {
        m_dropSide = side;
        update();
    }
}

void RoundedPaletteTabView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropSide = -1;
    update();
}

void RoundedPaletteTabView::dropEvent(QDropEvent *event)
{
    const int side = dropSide(event->position());
    m_dropSide = -1;
    update();
    const std::optional<PaletteDragData> drag = PaletteDragData::fromMimeData(event->mimeData());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (!drag || !m_environment.paletteModel)
        return;
    const auto [leading, trailing] = dropTabIndexes();
    // The strip is rebuilt by the change; the edit waits for the drop to finish.
    PaletteModel *model = m_environment.paletteModel;
    const PaletteContainerPtr container = m_container;
    const qsizetype cell = m_cellIndex;
    const qsizetype tab = side == 0 ? leading : trailing;
    QTimer::singleShot(0, this, [model, container, cell, tab, payload = *drag] {
        PaletteTabDrops::insertTabs(*model, *container, cell, tab, payload);
    });
}

RoundedPaletteDragHandle::RoundedPaletteDragHandle(const QUuid &containerId, const QUuid &groupId,
                                                   const PaletteList &palettes, const PaletteEnvironment &environment,
                                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("roundedPaletteDragHandle"));
    QStringList titles;
    for (const PalettePtr &palette : palettes)
        titles.append(palette->title());
    const PaletteEnvironment env = environment;
    m_button = new PaletteTabButton(
        titles.join(QStringLiteral(", ")), {}, {},
        [containerId, groupId, palettes] { return encodedPaletteDragData(containerId, groupId, palettes); }, {},
        [containerId, groupId, palettes, env](const QPointF &point) {
            if (env.paletteModel)
                detachPalettesToWindow(palettes, *env.paletteModel, groupId, containerId, point, env);
        },
        this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RoundedPaletteDragHandle::sizeHint() const
{
    return {8 + 8, int(RoundedPaletteTabView::rowHeight) + 2 * verticalSpace};
}

void RoundedPaletteDragHandle::paintHandle(QPainter &painter, const QRectF &rect, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double dot = 1.6, gap = 3.2;
    const QPointF centre = rect.center();
    for (int column = 0; column < 2; ++column)
        for (int row = -2; row <= 2; ++row)
            painter.drawEllipse(QPointF(centre.x() + (column - 0.5) * gap, centre.y() + row * gap), dot / 2 + 0.2,
                                dot / 2 + 0.2);
    painter.restore();
}

void RoundedPaletteDragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintHandle(painter, QRectF(rect()).adjusted(4, verticalSpace, -4, -verticalSpace),
                PaletteColors::actionButtonColor());
}

RoundedPaletteTabGroupHeaderView::RoundedPaletteTabGroupHeaderView(const PaletteGroupPtr &group,
                                                                   const PaletteContainerPtr &container,
                                                                   qsizetype cellIndex, bool showPopoverIfSelected,
                                                                   const PaletteEnvironment &environment,
                                                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("roundedPaletteTabHeader"));
    auto *row = new QHBoxLayout(this);
    const int small = int(SpacingConstants::small);
    row->setContentsMargins(small, small, int(SpacingConstants::normal), small);
    row->setSpacing(0);
    m_handle = new RoundedPaletteDragHandle(container->id(), group->id(), group->palettes(), environment);
    row->addWidget(m_handle, 0, Qt::AlignVCenter);
    // The capsule behind the tabs.
    class Capsule : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(capsule(QRectF(rect())), PaletteColors::tabBackgroundColor());
        }
    };
    auto *strip = new Capsule;
    strip->setObjectName(QStringLiteral("roundedPaletteTabCapsule"));
    auto *tabs = new PaletteTabLayout(strip);
    tabs->setContentsMargins(0, 0, 0, 0);
    const PalettePtr selected = group->selected();
    for (const PalettePtr &palette : group->visiblePalettes()) {
        const bool isSelected = samePalette(palette, selected);
        auto *tab = new RoundedPaletteTabView(group, container, palette, isSelected && !group->collapsed(), cellIndex,
                                              showPopoverIfSelected, environment);
        LayoutSubview values;
        values.type = palette->type();
        values.priority = isSelected ? 1 : 0;
        tabs->addWidget(tab, values);
    }
    row->addWidget(strip, 0, Qt::AlignVCenter);
    // The rest of the strip takes palettes dropped on it as new last tabs.
    PaletteDropTarget *rest = PaletteTabDrops::onCellTarget(container, cellIndex, environment.paletteModel);
    rest->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(rest, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QList<RoundedPaletteTabView *> RoundedPaletteTabGroupHeaderView::tabs() const
{
    return findChildren<RoundedPaletteTabView *>();
}
