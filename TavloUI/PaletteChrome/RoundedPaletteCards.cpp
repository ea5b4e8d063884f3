/*
 * Builds the widgets that show palette groups as cards or, in a compact column, as columns of
 * buttons. RoundedPaletteView makes a header-only form and, unless the group is collapsed or has
 * no palette to show, a full form beside it in the same layout. chooseForm() then shows one of the
 * two by comparing the card's height with what the full form needs, and runs again on each resize.
 * The size hints make this work: the minimum comes from the header-only form, the preferred size
 * from the full one. Restored group state is applied before either form is built.
 */
#include "RoundedPaletteCards.h"

#include "PaletteColumnView.h"
#include "PaletteRoundedCornersView.h"
#include "PaletteTabDrops.h"
#include "RoundedPaletteSidebar.h"
#include "RoundedPaletteTabs.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteDropTarget.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteHighlight.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The rounded background, except in a floating palette window, where the card is plain.
QWidget *roundedBackground(const PaletteContainer &container)
{
    // The result has no parent yet; the layout a caller adds it to takes it over.
    if (container.type() == PaletteContainerGroupType::window) {
        auto *plain = new QWidget;
        plain->setObjectName(QStringLiteral("palettePlainCard"));
        return plain;
    }
    return new PaletteRoundedCornersView;
}

} // namespace

// The arrow and symbol are read from the palette's mode here and not updated afterwards, so a mode
// change shows once a new chevron is built. Up stands for the full mode, down for every other one.
QToolButton *RoundedPaletteView::displayModeChevron(const PaletteContainerPtr &container, const PalettePtr &palette)
{
    auto *chevron = new QToolButton;
    chevron->setObjectName(QStringLiteral("paletteDisplayModeToggle"));
    chevron->setAutoRaise(true);
    const bool full = palette->userDisplayMode() == DisplayMode::full;
    chevron->setArrowType(full ? Qt::UpArrow : Qt::DownArrow);
    chevron->setProperty("symbolName", DisplayModes::chevronImageName(palette->userDisplayMode()));
    const int size = int(PaletteConstants::shared().controlFontSize());
    chevron->setIconSize(QSize(size, size));
    // The chevron is also the context object, so the connection and the pointers its lambda
    // captures go away with the button.
    QObject::connect(chevron, &QToolButton::clicked, chevron,
                     [container, palette] { RoundedPaletteView::toggleDisplayMode(*container, *palette); });
    return chevron;
}

PaletteTabGroupFooterView::PaletteTabGroupFooterView(const PaletteContainerPtr &container, qsizetype cellIndex,
                                                     const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paletteTabGroupFooter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *strip = PaletteTabDrops::interCellTarget(container, cellIndex, environment.paletteModel);
    strip->setFixedHeight(int(RoundedPaletteSidebar::roundedDropViewDrawingSize));
    layout->addWidget(strip);
    // A fixed vertical policy keeps spare height out of the strip; in a full card it goes to the
    // background, which has the stretch.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

RoundedPaletteTabGroupCollapsedPaletteView::RoundedPaletteTabGroupCollapsedPaletteView(
    const PaletteContainerPtr &container, const PaletteGroupPtr &group, qsizetype cellIndex,
    const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("roundedPaletteCollapsedCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *background = roundedBackground(*container);
    auto *inside = new QVBoxLayout(background);
    inside->setContentsMargins(0, 0, 0, 0);
    // The header gets true here and false in the full card, which is how it learns which form it
    // sits in.
    inside->addWidget(new RoundedPaletteTabGroupHeaderView(group, container, cellIndex, true, environment));
    column->addWidget(background);
    column->addWidget(new PaletteTabGroupFooterView(container, cellIndex, environment));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

RoundedPaletteView::RoundedPaletteView(const PaletteContainerPtr &container, const PaletteGroupPtr &group,
                                       qsizetype cellIndex, bool flexible, const PaletteEnvironment &environment,
                                       QWidget *parent)
    : PaletteRecordView(environment, parent)
    , m_container(container)
    , m_group(group)
    , m_cellIndex(cellIndex)
    , m_flexible(flexible)
{
    setObjectName(flexible ? QStringLiteral("roundedFlexiblePaletteCard") : QStringLiteral("roundedPaletteCard"));
    // Must stay last: build() reads the members set above, and a virtual call made from the base
    // constructor would not reach this class's override.
    rebuildNow();
}

void RoundedPaletteView::toggleDisplayMode(PaletteContainer &container, Palette &palette)
{
    // A mode without a counterpart comes back unchanged from toggled(), and the container is then
    // not called at all.
    const DisplayMode next = DisplayModes::toggled(palette.userDisplayMode());
    if (next != palette.userDisplayMode())
        container.setPaletteDisplayMode(palette, next);
}

void RoundedPaletteView::restoreGroupState(PaletteGroup &group, PaletteContainer &container, const PaletteModel &model)
{
    // Before restoration has finished, the remembered values are not applied and the group stays
    // as it is.
    if (!model.viewRestorationFinished())
        return;
    const auto remembered = model.groupSelectedPaletteType().constFind(group.id());
    if (remembered != model.groupSelectedPaletteType().constEnd())
        for (const PalettePtr &palette : group.visiblePalettes())
            if (PaletteTypes::rawValue(palette->type()) == *remembered) {
                // Only visible palettes are searched, so a remembered type that is hidden now
                // leaves the selection alone.
                group.setSelectedType(palette->type());
                break;
            }
    // This only ever collapses a group. Since build() calls it each time, the check on collapsed()
    // keeps the container from being told again about a group that already is.
    if (model.groupsCollapsed().contains(group.id()) && !group.collapsed()) {
        group.setCollapsed(true);
        container.groupCollapseChanged(group);
    }
}

// The order matters: the group's state is restored first, because the selected palette and the
// collapsed flag read further down decide which forms are created.
void RoundedPaletteView::build()
{
    watch(*m_group);
    for (const PalettePtr &palette : m_group->palettes())
        watch(*palette);
    PaletteModel *model = environment().paletteModel;
    if (model) {
        watch(*model, [model] { return int(model->viewRestorationFinished()); });
        restoreGroupState(*m_group, *m_container, *model);
    }
    // Cleared before the early return below, so that a build without a full card leaves null here
    // for sizeHint() and chooseForm(), not the widget of an earlier build.
    m_full = nullptr;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const PaletteEnvironment env = environment();
    m_collapsed = new RoundedPaletteTabGroupCollapsedPaletteView(m_container, m_group, m_cellIndex, env);
    layout->addWidget(m_collapsed);
    const PalettePtr selected = m_group->selected();
    // The card pulses while the palette model highlights its palette's kind.
    if (selected)
        PaletteHighlight::install(this, {selected->type()}, model);
    // Without a full card the header-only form stays visible, and chooseForm() has nothing to
    // decide.
    if (m_group->collapsed() || !selected || selected->type() == PaletteType::none)
        return;

    m_full = new QWidget;
    m_full->setObjectName(QStringLiteral("roundedPaletteFullCard"));
    auto *fullLayout = new QVBoxLayout(m_full);
    fullLayout->setContentsMargins(0, 0, 0, 0);
    fullLayout->setSpacing(0);
    QWidget *background = roundedBackground(*m_container);
    auto *inside = new QVBoxLayout(background);
    inside->setSpacing(0);
    inside->addWidget(new RoundedPaletteTabGroupHeaderView(m_group, m_container, m_cellIndex, false, env));
    QWidget *content = selected->contentView(env);
    if (m_flexible) {
        inside->setContentsMargins(2, 0, 2, 0);
        inside->addWidget(content, 1);
        // This minimum is separate from the layout's own hints, which is why sizeHint() and
        // chooseForm() both read it explicitly.
        m_full->setMinimumHeight(flexibleMinimumHeight);
    } else {
        inside->setContentsMargins(0, 0, 0, 0);
        // The content is padded on the edges its kind asks for, and keeps its ideal height.
        const int padding = int(PaletteConstants::paletteContentPadding);
        const bool all = PaletteTypes::paddedEdges(selected->type()) == PaletteEdges::all;
        auto *padded = new QVBoxLayout;
        padded->setContentsMargins(all ? padding : 0, all ? padding : 0, all ? padding : 0,
                                   int(PaletteConstants::paletteBottomPadding));
        // Only the vertical policy changes; the content still follows the card's width as its own
        // horizontal policy says.
        content->setSizePolicy(content->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        padded->addWidget(content);
        if (PaletteTypes::hasMediumMode(selected->type()))
            padded->addWidget(RoundedPaletteView::displayModeChevron(m_container, selected), 0, Qt::AlignRight | Qt::AlignBottom);
        inside->addLayout(padded);
    }
    fullLayout->addWidget(background, 1);
    fullLayout->addWidget(new PaletteTabGroupFooterView(m_container, m_cellIndex, env));
    layout->addWidget(m_full, 1);
    // Has to follow the addWidget() above: making m_full visible while it had no parent would open
    // it as a window of its own.
    chooseForm();
}

bool RoundedPaletteView::showsFullCard() const
{
    // isHidden() reports the card's own flag. isVisible() would also be false while some ancestor
    // is hidden, and so would not tell which form was chosen.
    return m_full && !m_full->isHidden();
}

QSize RoundedPaletteView::minimumSizeHint() const
{
    // The header-only form is what the card falls back to.
    return m_collapsed ? m_collapsed->sizeHint() : QWidget::minimumSizeHint();
}

// The answer does not depend on which form shows, so a card reduced to its header still asks for
// the full height and can grow back.
QSize RoundedPaletteView::sizeHint() const
{
    if (m_full) {
        // A flexible card whose layout hints at 180 points is raised to its minimum of 230. The
        // next line widens the result to the header's width and leaves the height alone.
        QSize full = m_full->sizeHint().expandedTo(m_full->minimumSizeHint()).expandedTo(m_full->minimumSize());
        return full.expandedTo(QSize(m_collapsed ? m_collapsed->sizeHint().width() : 0, 0));
    }
    return m_collapsed ? m_collapsed->sizeHint() : QWidget::sizeHint();
}

void RoundedPaletteView::resizeEvent(QResizeEvent *event)
{
    PaletteRecordView::resizeEvent(event);
    chooseForm();
}

// Shows exactly one form whenever both exist, and leaves everything as it is when there is no full
// card.
void RoundedPaletteView::chooseForm()
{
    if (!m_full || !m_collapsed)
        return;
    // The full card when it fits the height offered, else the header alone.
    // A fixed card needs its ideal height, a flexible one its minimum.
    const int needs = m_flexible ? std::max(m_full->minimumSizeHint().height(), m_full->minimumHeight())
                                 : m_full->sizeHint().height();
    // With a flexible card whose layout needs 150 points, the limit is 230: a height of 229 shows
    // the header, 230 the full card. A card that is not visible and has no height yet counts as
    // fitting, so it starts out full.
    const bool fits = height() >= needs || (!isVisible() && height() == 0);
    m_full->setVisible(fits);
    m_collapsed->setVisible(!fits);
}

RoundedCompactPaletteView::RoundedCompactPaletteView(const PaletteContainerPtr &container,
                                                     const PaletteGroupList &groups,
                                                     const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("roundedCompactColumn"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const PaletteGroupPtr &group : groups) {
        // The index is looked up in the container and not counted in the loop, because the groups
        // passed in need not be all of the container's, and the drop strip needs the position
        // there.
        const qsizetype index = container->indexOf(*group);
        QWidget *background = roundedBackground(*container);
        auto *inside = new QVBoxLayout(background);
        inside->setContentsMargins(0, 2, 0, 2);
        inside->addWidget(new PaletteColumnView(group, container, index, environment));
        column->addWidget(background, 0, Qt::AlignLeft);
        auto *strip = PaletteTabDrops::interCellTarget(container, index, environment.paletteModel);
        strip->setFixedHeight(int(RoundedPaletteSidebar::roundedDropViewDrawingSize));
        column->addWidget(strip);
    }
    // Takes the remaining height, so the groups stay together at the top.
    column->addStretch(1);
}

QWidget *RoundedPaletteCards::card(const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                   qsizetype cellIndex, const PaletteEnvironment &environment)
{
    // The card is created without a parent, so the caller has to place it in a layout or own it.
    return new RoundedPaletteView(container, group, cellIndex, !group->fixedHeight(), environment);
}
