/*
 * Builds the widgets that stand for the outline's rows: section headers, group and stencil rows,
 * the search results and the get-more entry. The widgets keep little state and go through the
 * coordinator to expand a section, fill its menu, rename a row or select a stencil. Entering or
 * leaving a row shows or hides its buttons, whose room is kept so that the text does not move.
 * Text colours are worked out from the row's palette again whenever that changes. The favourite
 * state is read from StencilFavorites each time, and a single info action is shared by the stencil
 * rows.
 */
#include "StencilOutlineRowViews.h"

#include "PaletteStencilOutlineViewCoordinator.h"

#include "Shell/ResourceNames.h"
#include "Stencils/Library/StencilFavorites.h"
#include "Stencils/Library/StencilGraphicSearch.h"
#include "Stencils/StencilViewDataSource.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteChrome/EllipsisMenuButton.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QFileInfo>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace {

// The layout belongs to `row` from its construction. It adds no gaps between parts; a caller that
// wants one adds it.
QHBoxLayout *rowLine(QWidget *row)
{
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(2, 1, 4, 1);
    line->setSpacing(0);
    return line;
}

/// Gives the texts of a row's parts the secondary text colour of the row's own colours, and
/// again whenever those change (light and dark). The row itself keeps the colours it inherits.
class SecondaryText : public QObject
{
public:
    // Owned by the row, so callers create it and let go. The parts are held as plain pointers and
    // must live as long as the row.
    SecondaryText(QWidget *row, QList<QWidget *> parts) : QObject(row), m_row(row), m_parts(std::move(parts))
    {
        apply();
        row->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the row is watched: apply() changes the palettes of its parts, which sends the row
        // no new event and so cannot loop.
        if (watched == m_row && event->type() == QEvent::PaletteChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        QPalette colours = m_row->palette();
        const QColor secondary = PaletteColors::secondaryLabel(colours);
        // Labels draw with WindowText and buttons with ButtonText, so one palette serves each kind
        // of part. It starts from the row's colours, not the part's, so repeated calls do not dim
        // the text further.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            colours.setColor(role, secondary);
        for (QWidget *part : std::as_const(m_parts))
            part->setPalette(colours);
    }

    QWidget *m_row;
    QList<QWidget *> m_parts;
};

/// Tells whether the pointer is over a part of a row.
class HoverWatcher : public QObject
{
public:
    // Owned by the watched part, so whatever `changed` captures must stay valid as long as that
    // part does.
    HoverWatcher(QWidget *part, std::function<void(bool)> changed) : QObject(part), m_changed(std::move(changed))
    {
        part->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            m_changed(event->type() == QEvent::Enter);
        // The event is only observed; the part still gets it for its own hover look.
        return false;
    }

private:
    std::function<void(bool)> m_changed;
};

// Makes a button that takes no keyboard focus when clicked and keeps its place in the layout while
// hidden, so showing it on hover shifts nothing.
template <typename Button = QToolButton>
Button *flatButton(QWidget *parent)
{
    auto *button = new Button(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return button;
}

} // namespace

// ---- Section header

PaletteOutlineHeader::PaletteOutlineHeader(StencilDomain domain, PaletteStencilOutlineViewCoordinator &coordinator,
                                           bool expanded, QWidget *parent)
    : QWidget(parent), m_domain(domain), m_coordinator(&coordinator), m_expanded(expanded)
{
    setObjectName(QStringLiteral("stencilSectionHeader"));
    QFont small = font();
    // Scaled from the application's font: 13 points give 11, and 26 give 22.
    small.setPointSizeF(QApplication::font().pointSizeF() * 11.0 / 13.0);
    setFont(small);
    QHBoxLayout *line = rowLine(this);
    auto *title = new QLabel(StencilDomains::title(domain), this);
    title->setObjectName(QStringLiteral("sectionTitle"));
    QFont semibold = small;
    semibold.setWeight(QFont::DemiBold);
    title->setFont(semibold);
    line->addWidget(title);
    line->addStretch(1);
    // The "…" says there is a menu: no arrow beside it.
    m_more = flatButton<MenuButtonWithoutIndicator>(this);
    m_more->setObjectName(QStringLiteral("sectionMore"));
    m_more->setText(QStringLiteral("\u2026"));
    QFont bold = small;
    bold.setBold(true);
    m_more->setFont(bold);
    m_more->setToolTip(tr("More"));
    m_more->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_more);
    m_more->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Filled anew at each opening, so the entries follow the current state and none are added
        // twice.
        menu->clear();
        if (m_coordinator && m_coordinator->sectionMenuBuilder())
            m_coordinator->sectionMenuBuilder()(*menu, m_domain);
    });
    line->addWidget(m_more);
    m_chevron = flatButton(this);
    m_chevron->setObjectName(QStringLiteral("sectionChevron"));
    m_chevron->setFixedWidth(16);
    connect(m_chevron, &QToolButton::clicked, this, &PaletteOutlineHeader::toggleExpansion);
    line->addWidget(m_chevron);
    new SecondaryText(this, {title, m_more, m_chevron});
    showChevron();
    // Comes last, as it needs both buttons; the header starts with them hidden until the pointer
    // enters.
    setShowControls(false);
}

void PaletteOutlineHeader::showChevron()
{
    m_chevron->setArrowType(m_expanded ? Qt::DownArrow : Qt::RightArrow);
}

void PaletteOutlineHeader::setShowControls(bool show)
{
    m_showControls = show;
    // Hidden controls keep their room: the title stays where it is.
    m_more->setVisible(show && m_coordinator && m_coordinator->sectionMenuBuilder());
    m_chevron->setVisible(show);
}

void PaletteOutlineHeader::toggleExpansion()
{
    // The coordinator or its view may be gone by the time of a click; then nothing happens.
    PaletteNSOutlineView *view = m_coordinator ? m_coordinator->outlineView() : nullptr;
    if (!view)
        return;
    const QModelIndex index = m_coordinator->indexOfItem(m_domain);
    if (!index.isValid())
        return;
    // The view's own state decides, not m_expanded, which may lag behind when the section was
    // opened another way; the arrow is then set to match.
    if (view->isExpanded(index)) {
        view->collapse(index);
        m_expanded = false;
    } else {
        view->expand(index);
        m_expanded = true;
    }
    showChevron();
}

void PaletteOutlineHeader::enterEvent(QEnterEvent *event)
{
    setShowControls(true);
    QWidget::enterEvent(event);
}

void PaletteOutlineHeader::leaveEvent(QEvent *event)
{
    setShowControls(false);
    QWidget::leaveEvent(event);
}

void PaletteOutlineHeader::paintEvent(QPaintEvent *)
{
    // The band behind a source's title.
    QPainter painter(this);
    const QPalette &colours = palette();
    // On dark palettes the band is the window colour with its brightness divided by 1.25, so a
    // value of 100 becomes 80.
    painter.fillRect(rect(), PaletteColors::isDark(colours) ? colours.color(QPalette::Window).darker(125)
                                                            : colours.color(QPalette::AlternateBase));
    // A floating header gets a one-pixel line along its bottom edge to part it from the rows
    // beneath; at height 20 that is the line at y = 19.
    if (m_floating)
        painter.fillRect(QRect(0, height() - 1, width(), 1), PaletteColors::separator(colours));
}

void PaletteOutlineHeader::setFloating(bool floating)
{
    m_floating = floating;
    update();
}

// ---- Group and stencil rows

PaletteStencilRow::PaletteStencilRow(StencilViewRowData rowData, PaletteStencilOutlineViewCoordinator &coordinator,
                                     QWidget *parent)
    : QWidget(parent), m_rowData(std::move(rowData)), m_coordinator(&coordinator),
      m_rowText(std::make_shared<QString>())
{
    setObjectName(QStringLiteral("stencilRow"));
    QHBoxLayout *line = rowLine(this);
    if (m_rowData.isRenamable()) {
        // The binding's functions hold their own share of the string, so it stays alive for the
        // field however long that keeps them.
        const std::shared_ptr<QString> text = m_rowText;
        m_field = new PaletteOutlineRowTextView(
            ControlBinding<QString>([text] { return *text; }, [text](const QString &value) { *text = value; }), QString(),
            false,
            [this](PaletteNSViewAction action, PaletteTextField *field) {
                // The text is copied before commitRename(), which reads m_rowText and not the
                // field. Other actions return false and rename nothing.
                if (action == PaletteNSViewAction::Newline) {
                    *m_rowText = field->text();
                    commitRename();
                    return true;
                }
                return false;
            },
            this);
        m_field->setObjectName(QStringLiteral("stencilName"));
        // Names that can be edited look like the others.
        m_field->setFont(font());
        // Needs m_field set, as it puts the current name into the shared string and has the field
        // read it.
        resetRowText();
        line->addWidget(m_field, 1);
    } else {
        // Stencils that come with the application are named in the user's language.
        const QString name = m_rowData.url() && m_rowData.domain() != StencilDomain::related
                                 ? ResourceNames::localizedNameForResource(currentName(),
                                                                           int(ResourceNames::ResourceType::Stencil))
                                 : currentName();
        m_label = new QLabel(name, this);
        m_label->setObjectName(QStringLiteral("stencilName"));
        line->addWidget(m_label, 1);
    }
    // Groups, rows without a file, symbols and search results end here with neither heart nor info
    // button. Past this point the url is known to be set.
    const bool stencil = !m_rowData.resource() && m_rowData.url() && m_rowData.domain() != StencilDomain::referenceObjects
                         && m_rowData.domain() != StencilDomain::search;
    if (!stencil)
        return;
    m_heart = flatButton(this);
    m_heart->setObjectName(QStringLiteral("stencilHeart"));
    m_heart->setCheckable(true);
    line->addSpacing(int(SpacingConstants::small));
    line->addWidget(m_heart);
    const QString path = *m_rowData.url();
    const StencilSelection selection(m_rowData.domain(), path);
    // A click toggles the favourite and leaves the stencil the palette's only selected one.
    connect(m_heart, &QToolButton::clicked, this, [this, path, selection] {
        // A checkable button has already flipped itself when clicked() arrives, so the new state
        // comes from StencilFavorites and not from the button.
        StencilFavorites::setFavorite(path, !StencilFavorites::isFavorite(path));
        if (m_coordinator && m_coordinator->dataModel())
            m_coordinator->dataModel()->setSelectedStencils({selection});
    });
    new HoverWatcher(m_heart, [this](bool over) {
        m_heartHover = over;
        showHeart();
    });
    m_info = flatButton(this);
    m_info->setObjectName(QStringLiteral("stencilInfo"));
    m_info->setIconSize(QSize(16, 16));
    m_info->setToolTip(tr("Get Info"));
    line->addWidget(m_info);
    connect(m_info, &QToolButton::clicked, this, [this, selection] {
        // Looked up at the click, so an action set after this row was made still works; while none
        // is set the button does nothing.
        if (infoAction())
            infoAction()(*this, selection);
    });
    // Keeps the heart right when the favourites change elsewhere, such as through another row. The
    // handler uses this row, so the registration must not outlive it.
    m_favorites = VFPreference::addObserverForPreference(
        VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString()), [this](VFPreference *) { showHeart(); });
    showHeart();
}

QString PaletteStencilRow::currentName() const
{
    // Only the last suffix is cut: a file "Flow.Basic.ext" shows as "Flow.Basic". Rows without a
    // url use their own name.
    return m_rowData.url() ? QFileInfo(*m_rowData.url()).completeBaseName() : m_rowData.name();
}

void PaletteStencilRow::resetRowText()
{
    *m_rowText = currentName();
    if (m_field)
        m_field->refresh();
}

// Hands over the unchanged row data beside the new text, so the receiver can still find the item
// by its old record; m_rowData is not altered here.
void PaletteStencilRow::commitRename()
{
    if (m_coordinator)
        m_coordinator->renameItem(m_rowData, *m_rowText);
}

void PaletteStencilRow::showHeart()
{
    if (!m_heart)
        return;
    // The url is read without a test because a heart is made only for rows that have one.
    const bool favorite = StencilFavorites::isFavorite(*m_rowData.url());
    m_heart->setChecked(favorite);
    m_heart->setText(favorite ? QStringLiteral("\u2665") : QStringLiteral("\u2661"));
    m_heart->setToolTip(favorite ? tr("Remove from Favorites") : tr("Add to Favorites"));
    // A favourite's heart stays in sight without the pointer, while the info button below needs
    // the pointer over the row.
    m_heart->setVisible(favorite || m_hover);
    // A favourite's heart and the one under the pointer in the label colour, others dimmer.
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, favorite || m_heartHover ? PaletteColors::label(colours)
                                                                    : PaletteColors::secondaryLabel(colours));
    m_heart->setPalette(colours);
    if (m_info) {
        m_info->setIcon(InspectorRows::picture(QStringLiteral("info.circle"), PaletteColors::secondaryLabel(palette())));
        m_info->setVisible(m_hover);
    }
}

// One action for all rows, created on first use and returned by reference so that setInfoAction()
// can replace it.
PaletteStencilRow::InfoAction &PaletteStencilRow::infoAction()
{
    static InfoAction action;
    return action;
}

void PaletteStencilRow::setInfoAction(InfoAction action)
{
    infoAction() = std::move(action);
}

void PaletteStencilRow::enterEvent(QEnterEvent *event)
{
    // Group rows keep their look under the pointer.
    if (!m_rowData.resource()) {
        m_hover = true;
        showHeart();
    }
    QWidget::enterEvent(event);
}

void PaletteStencilRow::leaveEvent(QEvent *event)
{
    // The same test as on entering, so m_hover never changes for a group row.
    if (!m_rowData.resource()) {
        m_hover = false;
        showHeart();
    }
    QWidget::leaveEvent(event);
}

void PaletteStencilRow::changeEvent(QEvent *event)
{
    // The heart's colours come from the row's (light and dark, selected or not).
    if (event->type() == QEvent::PaletteChange)
        showHeart();
    QWidget::changeEvent(event);
}

// ---- The search results and the get-more entry

StencilGraphicSearchRow::StencilGraphicSearchRow(bool showSpinner, StencilViewDataSource *dataSource, QWidget *parent)
    : QWidget(parent), m_showSpinner(showSpinner), m_dataSource(dataSource)
{
    setObjectName(QStringLiteral("stencilGraphicSearchRow"));
    QHBoxLayout *line = rowLine(this);
    line->addWidget(new QLabel(StencilGraphicSearch::ResultTitle, this));
    line->addStretch(1);
    if (showSpinner) {
        // A busy indicator at half the size of a control's.
        auto *spinner = new QProgressBar(this);
        spinner->setObjectName(QStringLiteral("searchSpinner"));
        // An empty range turns the progress bar into a busy indicator with no end value.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        // Half the text height but at least 6, and twice as wide as high: a height of 16 gives 16
        // by 8, a height of 10 gives 12 by 6.
        const int side = std::max(6, fontMetrics().height() / 2);
        spinner->setFixedSize(side * 2, side);
        line->addWidget(spinner);
    }
}

GetMoreStencilsRow::GetMoreStencilsRow(std::function<void()> open, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("getMoreStencilsRow"));
    auto *link = new QPushButton(StencilDomains::title(StencilDomain::getMore) + QStringLiteral("\u2026"), this);
    link->setFlat(true);
    link->setFocusPolicy(Qt::NoFocus);
    // `open` is called without a test, so it must hold a function; an empty one would throw at the
    // click.
    connect(link, &QPushButton::clicked, this, [open = std::move(open)] { open(); });
    new SecondaryText(this, {link});
    QHBoxLayout *line = rowLine(this);
    line->addWidget(link);
    line->addStretch(1);
}
