/*
 * Builds the row of controls for the stencil palette: a segmented control for the view mode, a
 * plus menu and a menu of further actions. The mode is not stored here but worked out on demand
 * from the data source's selection, its loading state and, for search results and reference
 * objects, a preference of their own. Changes in any of these arrive at modeDidChange, which
 * either tells the existing control its new value or has it rebuilt when the set of segments
 * differs. A click travels the other way, through the control's binding to chooseMode, which
 * writes the preference and the data source.
 */
#include "StencilPaletteToolbar.h"

#include "StencilViewMenus.h"

#include "Stencils/Library/StencilSelection.h"
#include "Stencils/Outline/PaletteStencilOutlineViewCoordinator.h"
#include "Stencils/StencilViewDataSource.h"

#include <TavloUI/PaletteChrome/EllipsisMenuButton.h>
#include <TavloUI/PaletteControls/PalettePickers.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

VFPreference *modePreference(const QString &key)
{
    return VFPreference::preferenceForKey(key, 0);
}

/// The segment pictures: a grid of dots, list rows, grouped rectangles.
QIcon modeIcon(int mode, const QColor &color)
{
    // 32 device pixels at a ratio of 2 give a 16 by 16 drawing area, in which the coordinates
    // below are laid out. The second column of dots, for instance, starts at 2.5 + 6.5 = 9 and
    // ends at 13.5.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    switch (mode) {
    case 0:
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                painter.drawEllipse(QRectF(2.5 + column * 6.5, 2.5 + row * 6.5, 4.5, 4.5));
        break;
    case 1:
        for (int row = 0; row < 2; ++row) {
            painter.drawRoundedRect(QRectF(2, 2.5 + row * 6.5, 4.5, 4.5), 1, 1);
            painter.drawRect(QRectF(8, 3.5 + row * 6.5, 6, 1.2));
            painter.drawRect(QRectF(8, 5.8 + row * 6.5, 4, 1.2));
        }
        break;
    default:
        // The outline needs a pen, which was switched off above for the other pictures. It stays
        // on for the two filled rectangles, so they come out slightly larger than their
        // coordinates.
        painter.setPen(QPen(color, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(1.5, 3.5, 13, 9));
        painter.setBrush(color);
        painter.drawRect(QRectF(3.5, 5.5, 3.5, 2.5));
        painter.drawRect(QRectF(9, 8, 3.5, 2.5));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

StencilPaletteToolbar::StencilPaletteToolbar(StencilViewDataSource &dataSource, QWidget *parent)
    : QWidget(parent), m_dataSource(dataSource)
{
    setObjectName(QStringLiteral("stencilPaletteToolbar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(4);
    m_segmentsRow = new QHBoxLayout;
    m_segmentsRow->setSpacing(0);
    row->addLayout(m_segmentsRow);
    row->addStretch(1);
    m_plus = makeEllipsisMenuButton(QStringLiteral("stencilPlusMenu"), [this](QMenu &menu) { fillPlusMenu(menu); }, this);
    m_plus->setText(QStringLiteral("+"));
    m_plus->setProperty("symbolName", QStringLiteral("plus"));
    m_plus->setToolTip(tr("Add a stencil, stencil group, or stencil section"));
    row->addWidget(m_plus);
    m_more = makeEllipsisMenuButton(QStringLiteral("stencilMoreMenu"), [this](QMenu &menu) {
        // The URLs are read when this callback runs, so the menu goes by the stencils of that
        // moment and not by those present when the toolbar was built.
        StencilViewMenus::fillGroupControls(menu, {&m_dataSource, m_dataSource.stencilURLs(), nullptr, nullptr, true});
    }, this);
    row->addWidget(m_more);
    // Each of these can change the shown mode, whether the control is enabled, or which segments
    // it offers, so all lead to the same slot.
    connect(&m_dataSource, &StencilViewDataSource::selectedStencilsChanged, this, &StencilPaletteToolbar::modeDidChange);
    connect(&m_dataSource, &StencilViewDataSource::isLoadingChanged, this, &StencilPaletteToolbar::modeDidChange);
    connect(&m_dataSource, &StencilViewDataSource::stencilViewModeChanged, this, &StencilPaletteToolbar::modeDidChange);
    m_modeTokens[0] = VFPreference::addObserverForPreference(modePreference(MatchingObjectsModeKey),
                                                             [this](VFPreference *) { modeDidChange(); });
    m_modeTokens[1] = VFPreference::addObserverForPreference(modePreference(ReferenceObjectsModeKey),
                                                             [this](VFPreference *) { modeDidChange(); });
    rebuildSegments();
}

// The first selected stencil decides. With two or more selected the mode control is disabled, so a
// mixed selection does not put one stencil's mode on show.
StencilDomain StencilPaletteToolbar::currentDomain() const
{
    const std::vector<StencilSelection> &selected = m_dataSource.selectedStencils();
    return selected.empty() ? StencilDomain::none : selected.front().stencilDomain();
}

bool StencilPaletteToolbar::isModeControlDisabled() const
{
    return currentDomain() == StencilDomain::none || m_dataSource.selectedStencils().size() >= 2 || m_dataSource.isLoading();
}

// Returns -1 while the control is disabled, a value that no segment has. Otherwise search results
// and reference objects answer from their preferences and all other domains from the data source.
int StencilPaletteToolbar::shownMode() const
{
    if (isModeControlDisabled())
        return -1;
    switch (currentDomain()) {
    case StencilDomain::search:
        return int(modePreference(MatchingObjectsModeKey)->integerValue());
    case StencilDomain::referenceObjects:
        return int(modePreference(ReferenceObjectsModeKey)->integerValue());
    default:
        return int(m_dataSource.stencilViewMode());
    }
}

void StencilPaletteToolbar::chooseMode(int mode)
{
    if (isModeControlDisabled())
        return;
    const StencilDomain domain = currentDomain();
    const bool ownChoice = domain == StencilDomain::search || domain == StencilDomain::referenceObjects;
    // The canvas mode is not offered for these two domains, so it is refused before anything is
    // written.
    if (mode == 2 && ownChoice)
        return;
    if (domain == StencilDomain::search)
        modePreference(MatchingObjectsModeKey)->setIntegerValue(mode);
    else if (domain == StencilDomain::referenceObjects)
        modePreference(ReferenceObjectsModeKey)->setIntegerValue(mode);
    // Reached for every domain, also after one of the two preferences has been written.
    m_dataSource.setStencilViewMode(VTStencilViewMode(mode));
}

// A disabled control shows all three segments whatever the domain. A search that is still loading
// therefore has {0, 1, 2} and drops to {0, 1} once loading ends, which makes modeDidChange ask for
// a rebuild.
std::vector<int> StencilPaletteToolbar::segments() const
{
    const StencilDomain domain = currentDomain();
    if (isModeControlDisabled() || (domain != StencilDomain::referenceObjects && domain != StencilDomain::search))
        return {0, 1, 2};
    return {0, 1};
}

// Deletes the old control at once, so it must not run while that control is still handling a
// click. modeDidChange defers the call for this reason.
void StencilPaletteToolbar::rebuildSegments()
{
    delete m_modeControl;
    const QString help[] = {tr("Display as a grid"), tr("Display as a list"), tr("Display as a canvas")};
    const QColor color = palette().color(QPalette::ButtonText);
    std::vector<MultiValueSegmentedControl<int>::Segment> offered;
    for (int mode : segments())
        offered.push_back({QString(), modeIcon(mode, color), mode, help[mode]});
    // -1 (disabled) matches no segment and disables the control.
    ControlBinding<MultipleValues<int>> binding(
        [this] { return MultipleValues<int>::one(shownMode()); },
        [this](const MultipleValues<int> &chosen) {
            // A choice without a single value is ignored.
            if (chosen.singleValue())
                chooseMode(*chosen.singleValue());
        },
        [this](ControlBinding<MultipleValues<int>>::Observer observer) { return m_modeChanged.add(std::move(observer)); });
    // Remembers what the new control offers; modeDidChange compares against it to decide between a
    // rebuild and a plain update.
    m_shownSegments = segments();
    auto *control = new MultiValueSegmentedControl<int>(binding, {-1}, std::move(offered), this);
    control->setObjectName(QStringLiteral("stencilViewModeControl"));
    // The buttons are named after the mode they stand for, so the list button is
    // "stencilViewMode1".
    for (std::size_t index = 0; index < control->buttons().size(); ++index)
        control->buttons()[index]->setObjectName(QStringLiteral("stencilViewMode%1").arg(segments()[index]));
    m_modeControl = control;
    m_segmentsRow->addWidget(control);
}

void StencilPaletteToolbar::modeDidChange()
{
    if (segments() != m_shownSegments) {
        // The change may come from a click in the very control that a rebuild deletes, so the
        // rebuild waits for the event loop. Several changes can queue several calls; the second
        // comparison lets the first one rebuild and the rest do nothing. No value is sent here, as
        // the new control reads it through its binding.
        QMetaObject::invokeMethod(this, [this] {
            if (segments() != m_shownSegments)
                rebuildSegments();
        }, Qt::QueuedConnection);
        return;
    }
    m_modeChanged.notify(MultipleValues<int>::one(shownMode()));
}

std::vector<QToolButton *> StencilPaletteToolbar::segmentButtons() const
{
    // The cast relies on rebuildSegments storing this exact type in m_modeControl; another kind of
    // control there would need a change here.
    auto *control = static_cast<MultiValueSegmentedControl<int> *>(m_modeControl);
    return control ? control->buttons() : std::vector<QToolButton *>();
}

QString StencilPaletteToolbar::newSectionTitle() const
{
    const std::vector<StencilSelection> &selected = m_dataSource.selectedStencils();
    const std::optional<QString> url = selected.empty() ? std::nullopt : selected.front().url();
    if (!url)
        return QStringLiteral("New Section in Stencil");
    // completeBaseName removes only the last suffix, so "Shapes.v2.ext" appears as "Shapes.v2".
    return QStringLiteral("New Section in \"") + QFileInfo(*url).completeBaseName() + QStringLiteral("\"");
}

void StencilPaletteToolbar::fillPlusMenu(QMenu &menu)
{
    const std::vector<StencilSelection> &selected = m_dataSource.selectedStencils();
    const StencilDomain domain = selected.empty() ? StencilDomain::none : selected.front().stencilDomain();
    const std::optional<QString> url = selected.empty() ? std::nullopt : selected.front().url();
    // Built-in stencils and reference objects take neither a new group nor a new section;
    // favorites refuse only the group.
    const bool builtInOrReference = domain == StencilDomain::builtIn || domain == StencilDomain::referenceObjects;
    StencilViewMenus::Context context{&m_dataSource, url ? QStringList{*url} : QStringList(), nullptr, nullptr, false};
    // The group items read whether "New Stencil Group" is offered from the context's menu.
    menu.setProperty("disableNewStencilGroup", builtInOrReference || domain == StencilDomain::favorites);
    StencilViewMenus::fillGroupActions(menu, context);
    QAction *section = menu.addAction(newSectionTitle());
    section->setObjectName(QStringLiteral("newStencilSection"));
    section->setEnabled(!builtInOrReference);
    // The URL is captured by value, so the section goes to the stencil that was selected when the
    // menu was filled, even if the selection has changed since.
    connect(section, &QAction::triggered, this, [this, url] {
        if (url)
            StencilViewMenus::addStencilSection(m_dataSource, *url);
    });
    // The stencil-sharing site the outline's entry opens too; offered only while one is set.
    const QUrl site = PaletteStencilOutlineViewCoordinator::stencilSharingSite();
    // Leaves before the separator is added, so the menu does not end in a stray line.
    if (site.isEmpty())
        return;
    menu.addSeparator();
    QAction *more = menu.addAction(tr("Get More Stencils…"));
    more->setObjectName(QStringLiteral("getMoreStencils"));
    connect(more, &QAction::triggered, this, [site] { QDesktopServices::openUrl(site); });
}
