/*
 * Builds a document window's tool buttons from a fixed table and keeps their enabled state, labels
 * and pictures in step with the command router. The constructor walks the table once and files
 * each action by name in m_items; those bound to one fixed command also go into m_commands, which
 * validateItems walks later. Group, Ungroup, Lock and Unlock stay out of m_commands because
 * validation can swap the command each one runs. The separator before the search field is the
 * anchor in front of which pull-downs and the style tray go. The search field only reports terms
 * and scopes by signal.
 */
#include "WindowToolbar.h"

#include "CanvasCommandForwarding.h"
#include "WindowCommandIds.h"

#include "Canvas/CanvasCommandIds.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloUI/Controls/InkedPicture.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtGui/QPalette>
#include <QtGui/QPainterPath>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

// The item's own picture from the resources, else the desktop theme's icon of its name.
QIcon itemPicture(const WindowToolbar::Item &item)
{
    // The identifier doubles as the file name of the picture, so renaming an item in the
    // configuration also changes which resource is looked up here.
    const QIcon own = InkedPicture::icon(QStringLiteral(":/toolbar/%1.svg").arg(item.identifier));
    return own.isNull() ? QIcon::fromTheme(item.icon) : own;
}

} // namespace

// Search field ----------------------------------------------------------------------------------

ToolbarSearchField::ToolbarSearchField(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("toolbarSearchField"));
    setFixedWidth(200);
    setPlaceholderText(tr("Search"));
    setClearButtonEnabled(true);
    // The stored list may be longer than the limit, so it is cut to the first five, which are the
    // newest because new terms are put in front.
    m_recents = VFPreference::preferenceForKey(AutosaveName)->objectValue().toStringList().mid(0, MaximumRecents);
    m_menu = new QMenu(this);
    QAction *menuButton = addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    menuButton->setObjectName(QStringLiteral("searchMenuButton"));
    // The menu is rebuilt just before it opens, so the scope marks are asked for afresh at each
    // click.
    connect(menuButton, &QAction::triggered, this, [this] {
        rebuildMenu();
        m_menu->popup(mapToGlobal(rect().bottomLeft()));
    });
    // textChanged also fires for setText, so picking a recent search from the menu sends its term
    // through this same connection.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &term) { emit searchRequested(term); });
    // Return on an empty field records nothing, since addRecentSearch ignores empty terms, but it
    // still sends the empty term as a search.
    connect(this, &QLineEdit::returnPressed, this, [this] {
        addRecentSearch(text());
        emit searchRequested(text());
    });
    rebuildMenu();
}

// Puts the term in front, drops the oldest beyond the limit, then stores the list and rebuilds the
// menu. With a, b, c, d, e stored, adding c gives c, a, b, d, e, while adding f gives f, a, b, c,
// d.
void ToolbarSearchField::addRecentSearch(const QString &term)
{
    if (term.isEmpty())
        return;
    // Removing the term first keeps each one in the list once and moves a repeated term to the
    // front. The comparison is case-sensitive, so "Box" and "box" are two entries.
    m_recents.removeAll(term);
    m_recents.prepend(term);
    while (m_recents.size() > MaximumRecents)
        m_recents.removeLast();
    VFPreference::preferenceForKey(AutosaveName)->setObjectValue(m_recents);
    rebuildMenu();
}

// The function is kept and called again at every later rebuild, not just now, so whatever it
// captures must live as long as this field uses it. An empty function is allowed and shows all
// four scopes as on.
void ToolbarSearchField::setScopeStates(const std::function<bool(int)> &isOn)
{
    m_scopeState = isOn;
    rebuildMenu();
}

void ToolbarSearchField::rebuildMenu()
{
    // Clearing deletes the actions the menu owns, so no pointer to a scope or recent entry may be
    // kept across a rebuild.
    m_menu->clear();
    // The scope titles are used as they stand.
    const QStringList scopes = {QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Data"),
                                QStringLiteral("Text")};
    // Tags run from 1 and the titles from 0, hence scopes[tag - 1]: tag 3 is "Data". The tag is
    // what scopeToggled sends, so reordering the titles changes what a tag stands for.
    for (int tag = 1; tag <= 4; ++tag) {
        QAction *scope = m_menu->addAction(scopes[tag - 1]);
        scope->setData(tag);
        scope->setCheckable(true);
        scope->setChecked(m_scopeState ? m_scopeState(tag) : true);
        connect(scope, &QAction::triggered, this, [this, tag] { emit scopeToggled(tag); });
    }
    m_menu->addSeparator();
    QAction *title = m_menu->addAction(QStringLiteral("Recent Searches"));
    title->setData(1000);
    title->setEnabled(false);
    for (const QString &term : m_recents) {
        QAction *recent = m_menu->addAction(term);
        // The recent terms share the tag 1001, which tells them from the heading's 1000 but not
        // from one another. The term itself is captured by copy in the handler below, so it stays
        // valid when m_recents changes.
        recent->setData(1001);
        // The search follows from the text change, so picking the term already in the field sends
        // nothing. The order of the recent terms is left alone, as only addRecentSearch moves
        // them.
        connect(recent, &QAction::triggered, this, [this, term] { setText(term); });
    }
}

// Toolbar -----------------------------------------------------------------------------------------

const QList<WindowToolbar::Item> &WindowToolbar::configuration()
{
    using namespace WindowCommandIds;
    // The list is built at the first call and then shared, so its labels keep the language in
    // force at that moment. Its order is the order on the toolbar. The two entries with an empty
    // command, CombineShapes and Search, need their own branches in the constructor.
    static const QList<Item> items = {
        {QStringLiteral("ShowPresentation"), QObject::tr("Present"), ShowPresentation, QStringLiteral("view-fullscreen")},
        {QStringLiteral("NewCanvas"), QObject::tr("New Canvas"), CommandIds::NewCanvas, QStringLiteral("document-new")},
        {QStringLiteral("ToggleRulers"), QObject::tr("Rulers"), ToggleRulers, QStringLiteral("measure")},
        {QStringLiteral("ToggleExtras"), QObject::tr("Extras"), ToggleExtras, QStringLiteral("view-visible")},
        {QStringLiteral("BringToFront"), QObject::tr("Front"), CanvasCommands::id(u"bringToFront"_qs), QStringLiteral("go-top")},
        {QStringLiteral("SendToBack"), QObject::tr("Back"), CanvasCommands::id(u"sendToBack"_qs), QStringLiteral("go-bottom")},
        {QStringLiteral("Group"), QObject::tr("Group"), CanvasCommands::id(u"group"_qs), QStringLiteral("object-group")},
        {QStringLiteral("Ungroup"), QObject::tr("Ungroup"), CanvasCommands::id(u"ungroup"_qs), QStringLiteral("object-ungroup")},
        {QStringLiteral("Lock"), QObject::tr("Lock"), CanvasCommands::id(u"lock"_qs), QStringLiteral("object-locked")},
        {QStringLiteral("Unlock"), QObject::tr("Unlock"), CanvasCommands::id(u"unlock"_qs), QStringLiteral("object-unlocked")},
        {QStringLiteral("SnapToGrid"), QObject::tr("Snap to Grid"), CanvasCommands::id(u"toggleSnapsToGrid"_qs), QStringLiteral("snap-to-grid")},
        {QStringLiteral("SmartGuides"), QObject::tr("Smart Guides"), CanvasCommands::id(u"toggleSmartAndDistanceGuides"_qs),
         QStringLiteral("snap-nodes-center")},
        {QStringLiteral("CombineShapes"), QObject::tr("Combine"), {}, QStringLiteral("path-combine")},
        {QStringLiteral("LayoutGraph"), QObject::tr("Layout"), CanvasCommands::id(u"autoLayout"_qs), QStringLiteral("view-grid")},
        {QStringLiteral("LayoutSelection"), QObject::tr("Layout Selection"), CanvasCommands::id(u"autoLayoutSelection"_qs), {}},
        {QStringLiteral("AlignmentPopover"), QObject::tr("Align"), DisplayAlignmentPopover, QStringLiteral("align-horizontal-center")},
        {QStringLiteral("AutoresizingPopover"), QObject::tr("Resizing"), DisplayAutoresizingPopover, QStringLiteral("transform-scale")},
        {QStringLiteral("CanvasAppearancePopover"), QObject::tr("Canvas Style"), DisplayCanvasAppearancePopover, QStringLiteral("preferences-desktop-theme")},
        {QStringLiteral("StencilsPopover"), QObject::tr("Stencils"), DisplayStencilsPopover, QStringLiteral("insert-image")},
        {QStringLiteral("ToggleThemeEditor"), QObject::tr("Show Canvas Styles Editor"), CanvasCommandIds::EditCanvasTheme,
         QStringLiteral("preferences-desktop-color")},
        {QStringLiteral("Fonts"), QObject::tr("Fonts"), CommandIds::ShowFontPanel, QStringLiteral("preferences-desktop-font")},
        {QStringLiteral("Colors"), QObject::tr("Colors"), CommandIds::ShowColorPanel, QStringLiteral("color-management")},
        {QStringLiteral("Search"), QObject::tr("Search"), {}, {}},
    };
    return items;
}

// Each item takes one of four ways: the search widget, the combine menu, a paired item whose
// command can change, or a plain button bound to one command. The identifiers in the configuration
// choose the way, so a renamed item would fall through to the plain one.
WindowToolbar::WindowToolbar(CommandRouter &router, QWidget *parent) : QToolBar(parent), m_router(router)
{
    setObjectName(Identifier);
    setWindowTitle(tr("Toolbar"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(20, 20));
    for (const Item &item : configuration()) {
        if (item.identifier == u"Search") {
            // Kept as a member because addPullDown and setStyleTray insert in front of it, which
            // keeps their items to the left of the search field.
            m_searchSeparator = addSeparator();
            m_search = new ToolbarSearchField(this);
            QAction *action = addWidget(m_search);
            action->setObjectName(item.identifier);
            m_items.insert(item.identifier, action);
            // Skips the shared naming code at the end of the loop, so the search item has to set
            // its object name and enter m_items by itself.
            continue;
        }
        QAction *action = nullptr;
        if (item.identifier == u"CombineShapes") {
            // A pull-down of the four ways to combine; the canvas view performs them.
            m_combineMenu = new QMenu(this);
            m_combineMenu->setObjectName(QStringLiteral("combineShapesMenu"));
            const QList<std::pair<QString, QString>> entries = {
                {tr("Unite Shapes"), u"unionShapes"_qs},
                {tr("Intersect Shapes"), u"intersectShapes"_qs},
                {tr("Subtract Shapes"), u"subtractShapes"_qs},
                {{}, {}},
                {tr("Uncombine Shapes"), u"uncombineShapes"_qs}};
            for (const auto &[title, command] : entries) {
                // The pair with an empty title stands for a separator and has no command to bind.
                if (title.isEmpty()) {
                    m_combineMenu->addSeparator();
                    continue;
                }
                QAction *entry = m_combineMenu->addAction(title);
                m_router.bindAction(entry, CanvasCommands::id(command));
            }
            m_router.attachMenu(m_combineMenu);
            action = addAction(itemPicture(item), item.label);
            action->setMenu(m_combineMenu);
            // The tool button exists only once the action is on the toolbar, so it is looked up
            // after addAction. InstantPopup opens the menu at a press, as the item has no command
            // of its own to run.
            if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action)))
                button->setPopupMode(QToolButton::InstantPopup);
        } else if (isPairedItem(item.identifier)) {
            // The command changes with what the item shows; validation records it.
            action = addAction(itemPicture(item), item.label);
            // The command is read from this property at the moment of the click, so
            // showPairedCommand can exchange it without touching the connection. Binding the
            // action to the router as the plain items are would fix it to one command.
            action->setProperty(PairedCommandProperty, item.command);
            connect(action, &QAction::triggered, this, [this, action] {
                m_router.perform(action->property(PairedCommandProperty).toString());
            });
        } else {
            action = addAction(itemPicture(item), item.label);
            m_router.bindAction(action, item.command);
            // Only actions entered here are covered by the loop in validateItems; the combine item
            // and the pairs get their state from separate steps there.
            m_commands.insert(action, item.command);
        }
        action->setObjectName(item.identifier);
        action->setToolTip(item.label);
        m_items.insert(item.identifier, action);
    }
    // Items that act on the selection start disabled until validation says otherwise.
    for (const char *identifier : {"BringToFront", "SendToBack", "Lock", "Unlock", "Group", "Ungroup", "LayoutGraph",
                                   "LayoutSelection"})
        m_items.value(QString::fromLatin1(identifier))->setEnabled(false);
}

// The identifier should be new to the toolbar, since m_items holds one action per name. The item
// does not enter m_commands, so validateItems leaves its enabled state to the caller.
QAction *WindowToolbar::addPullDown(const QString &identifier, const QString &label, const QString &icon, QMenu *menu)
{
    // setParent without flags would reset the window flags and turn the popup into an ordinary
    // child widget. Passing the menu's own flags keeps it a popup while the toolbar becomes its
    // owner.
    menu->setParent(this, menu->windowFlags());
    auto *action = new QAction(itemPicture({identifier, label, {}, icon}), label, this);
    action->setObjectName(identifier);
    action->setToolTip(label);
    action->setMenu(menu);
    insertAction(m_searchSeparator, action);
    if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action)))
        button->setPopupMode(QToolButton::InstantPopup);
    m_items.insert(identifier, action);
    return action;
}

// The names here must match the keys of the partner table in showPairedCommand and the items that
// validatePairedItems updates.
bool WindowToolbar::isPairedItem(const QString &identifier)
{
    return identifier == u"Group" || identifier == u"Ungroup" || identifier == u"Lock" || identifier == u"Unlock";
}

// Swaps the command, tag, picture, label and tool tip of one item together, so that what it shows
// is what a click performs. An identifier with no item is ignored.
void WindowToolbar::showPairedCommand(const QString &identifier, bool other, bool canPlain, bool canOther)
{
    // The item of the first of a pair stands for its plain command (tag 0), the second for the other (tag 1).
    static const QHash<QString, QString> partner = {{u"Group"_qs, u"Ungroup"_qs}, {u"Ungroup"_qs, u"Group"_qs},
                                                    {u"Lock"_qs, u"Unlock"_qs}, {u"Unlock"_qs, u"Lock"_qs}};
    QAction *action = m_items.value(identifier);
    if (!action)
        return;
    const bool plainItem = identifier == u"Group" || identifier == u"Lock";
    // The item shows itself when its own role matches the one asked for, otherwise its partner.
    // Group with other false shows Group and with other true shows Ungroup; Ungroup with other
    // false shows Group.
    const QString shown = plainItem == !other ? identifier : partner.value(identifier);
    for (const Item &item : configuration()) {
        if (item.identifier != shown)
            continue;
        action->setProperty(PairedCommandProperty, item.command);
        action->setData(other ? 1 : 0);
        // The picture is loaded only when the shown name changes, because validation runs often.
        // The property is unset at first, so the first validation always sets the icon.
        if (action->property("imageName").toString() != shown) {
            action->setProperty("imageName", shown);
            action->setIcon(itemPicture(item));
        }
        action->setText(item.label);
        action->setToolTip(item.label);
    }
    action->setEnabled(other ? canOther : canPlain);
}

// Asks the router about all four commands, then gives the two items of each pair opposite values
// of `other`, so that a pair never shows the same command twice.
void WindowToolbar::validatePairedItems()
{
    const bool readOnly = m_readOnlyTest && m_readOnlyTest();
    const bool canGroup = m_router.validate(CanvasCommands::id(u"group"_qs)).enabled;
    const bool canUngroup = m_router.validate(CanvasCommands::id(u"ungroup"_qs)).enabled;
    const bool canLock = m_router.validate(CanvasCommands::id(u"lock"_qs)).enabled;
    const bool canUnlock = m_router.validate(CanvasCommands::id(u"unlock"_qs)).enabled;
    // Read-only documents get all four items disabled, while the commands and labels they last
    // showed stay as they were.
    if (readOnly) {
        for (const QString &identifier : {u"Group"_qs, u"Ungroup"_qs, u"Lock"_qs, u"Unlock"_qs})
            if (QAction *action = m_items.value(identifier))
                action->setEnabled(false);
        return;
    }
    // Ungroup comes first only when grouping is not possible and ungrouping is.
    const bool firstUngroups = !canGroup && canUngroup;
    // If only ungrouping is possible, the Group item shows Ungroup, enabled, and the Ungroup item
    // shows Group, disabled. If both or neither are possible, each item shows its own command.
    showPairedCommand(u"Group"_qs, firstUngroups, canGroup, canUngroup);
    showPairedCommand(u"Ungroup"_qs, !firstUngroups, canGroup, canUngroup);
    // Nothing to lock or unlock (or a group open) leaves both items as they were, disabled.
    if (!canLock && !canUnlock) {
        for (const QString &identifier : {u"Lock"_qs, u"Unlock"_qs})
            if (QAction *action = m_items.value(identifier))
                action->setEnabled(false);
        return;
    }
    // Unlock comes first when a selected graphic is locked.
    showPairedCommand(u"Lock"_qs, canUnlock, canLock, canUnlock);
    // The opposite flag gives this item whichever command the Lock item does not show. With both
    // locked and unlocked graphics selected, the Lock item shows Unlock, this one shows Lock, and
    // both are enabled.
    showPairedCommand(u"Unlock"_qs, !canUnlock, canLock, canUnlock);
}

// Also finds items added later by addPullDown and setStyleTray; an unknown name gives null.
QAction *WindowToolbar::itemAction(const QString &identifier) const
{
    return m_items.value(identifier);
}

// The router's answers are applied first and the special cases after them, since those override
// what the general loop has set. Calling it again without a change of state is cheap for the
// pictures, which are replaced only when their name differs.
void WindowToolbar::validateItems()
{
    // The items keep their own short labels; menu titles ("Hide Rulers") are for menus.
    for (auto it = m_commands.cbegin(); it != m_commands.cend(); ++it) {
        CommandState state = m_router.validate(it.value(), it.key()->data());
        // The canvas styles editor's item says which way it goes.
        const bool closes = state.title == QCoreApplication::translate("GraphicView", "Close Canvas Styles Editor");
        // The title has to be compared before it is cleared. The other way round, `closes` would
        // always be false and the item would offer to show an editor that is already open.
        state.title.clear();
        CommandRouter::apply(state, it.key());
        if (it.value() == CanvasCommandIds::EditCanvasTheme) {
            const QString label = closes ? tr("Close Canvas Styles Editor") : tr("Show Canvas Styles Editor");
            it.key()->setText(label);
            it.key()->setToolTip(label);
        }
    }
    // Without a validator the item stays disabled.
    if (QAction *combine = m_items.value(QStringLiteral("CombineShapes")))
        combine->setEnabled(m_combineValidator && m_combineValidator());
    // The rulers and extras items show what their command would change.
    auto setImage = [](QAction *item, const QString &name) {
        if (item && item->property("imageName").toString() != name) {
            item->setProperty("imageName", name);
            item->setIcon(itemImage(name));
        }
    };
    validatePairedItems();
    // The grid and guide switches show whether they are on; a read-only document offers neither.
    const auto isOn = [this](const QString &name) {
        // Asks about the command by name, not about the toolbar item, so it can also test commands
        // that have no item of their own, such as the two separate guide switches.
        return m_router.validate(CanvasCommands::id(name)).state == CommandState::Check::On;
    };
    if (QAction *snap = m_items.value(QStringLiteral("SnapToGrid"))) {
        // Both pictures belong to the same item; only the image changes, not the label or the
        // command. The read-only test comes after the loop above, which may have enabled the item.
        setImage(snap, isOn(u"toggleSnapsToGrid"_qs) ? u"SnapToGrid"_qs : u"DontSnapToGrid"_qs);
        if (m_readOnlyTest && m_readOnlyTest())
            snap->setEnabled(false);
    }
    setImage(m_items.value(QStringLiteral("SmartGuides")),
             isOn(u"toggleSmartGuides"_qs) || isOn(u"toggleDistanceGuides"_qs) ? u"SmartGuidesOn"_qs : u"SmartGuidesOff"_qs);
    const bool rulers = m_router.validate(WindowCommandIds::ToggleRulers).state == CommandState::Check::On;
    setImage(m_items.value(QStringLiteral("ToggleRulers")), rulers ? u"ShowRulers"_qs : u"HideRulers"_qs);
    // The state of the extras is read from the command's title: "Hide Extras" means that they are
    // showing now. The comparison is between translated texts, so the wording here and in the
    // command's validation must stay the same.
    const bool extras = m_router.validate(WindowCommandIds::ToggleExtras).title == tr("Hide Extras");
    setImage(m_items.value(QStringLiteral("ToggleExtras")), extras ? u"ShowExtras"_qs : u"HideExtras"_qs);
}

// Tries the toolbar's own picture, then the desktop theme's icon, then a simple drawing. The kind
// and the state come from the name alone: "HideRulers" ends in "Rulers" and does not start with
// "Show", so it gives a ruler with a stroke through it.
QIcon WindowToolbar::itemImage(const QString &name)
{
    if (const QIcon own = InkedPicture::icon(QStringLiteral(":/toolbar/%1.svg").arg(name)); !own.isNull())
        return own;
    const bool rulers = name.endsWith(u"Rulers");
    const bool shown = name.startsWith(u"Show");
    // The theme has separate icons for visible and hidden, but the one "measure" icon serves both
    // ruler states. That is why hidden rulers are struck through even on a themed icon, and hidden
    // extras only on the drawn eye.
    const QIcon themed = QIcon::fromTheme(rulers ? u"measure"_qs : (shown ? u"view-visible"_qs : u"view-hidden"_qs));
    // Twice the toolbar's 20 by 20 icon size; all coordinates below are in this 40 by 40 square.
    QPixmap image(40, 40);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A default palette is the application's, so the drawing takes the same text colour as the
    // buttons.
    const QPalette colors;
    painter.setPen(QPen(colors.color(QPalette::ButtonText), 3));
    if (!themed.isNull()) {
        themed.paint(&painter, image.rect().adjusted(2, 2, -2, -2));
    } else if (rulers) {
        // A ruler: a bar with its ticks.
        painter.drawRect(QRectF(4, 14, 32, 12));
        // Ticks stand at x = 10, 16, 22, 28 and 34. Those with x % 12 == 10, that is 10, 22 and
        // 34, reach down to 22 and are the long ones; 16 and 28 stop at 19.
        for (int x = 10; x < 36; x += 6)
            painter.drawLine(QPointF(x, 14), QPointF(x, x % 12 == 10 ? 22 : 19));
    } else {
        // An eye.
        QPainterPath eye;
        // Two mirrored curves between the corners (4, 20) and (36, 20). Their control points at y
        // = 4 and y = 36 pull them to y = 12 and y = 28 in the middle, which leaves room for the
        // pupil from 15 to 25.
        eye.moveTo(4, 20);
        eye.quadTo(20, 4, 36, 20);
        eye.quadTo(20, 36, 4, 20);
        painter.drawPath(eye);
        painter.drawEllipse(QPointF(20, 20), 5, 5);
    }
    // Hidden things are struck through, unless the theme's image already says so.
    if (!shown && (rulers || themed.isNull()))
        painter.drawLine(QPointF(6, 34), QPointF(34, 6));
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(image);
}

// The toolbar takes ownership of the tray and deletes it when another one, or null, is set. The
// caller must therefore not use an old tray after the call, nor pass the one already in place.
// Null only removes.
void WindowToolbar::setStyleTray(QWidget *tray)
{
    if (QAction *old = m_items.take(QStringLiteral("StyleTray"))) {
        // The widget must be looked up while the action is still on the toolbar; after
        // removeAction the toolbar no longer knows it.
        QWidget *view = widgetForAction(old);
        removeAction(old);
        delete view;
    }
    if (!tray)
        return;
    // The tray goes right before the separator, so it follows the pull-downs added so far, and one
    // added later lands after it.
    QAction *action = insertWidget(m_searchSeparator, tray);
    action->setObjectName(QStringLiteral("StyleTray"));
    action->setText(tr("Style Tray"));
    m_items.insert(QStringLiteral("StyleTray"), action);
}

// Built at the first request and then reused, so the connections are made once and callers get the
// same menu each time.
QMenu *WindowToolbar::displayModeMenu()
{
    if (!m_displayModeMenu) {
        m_displayModeMenu = new QMenu(this);
        m_displayModeMenu->setObjectName(QStringLiteral("toolbarDisplayModeMenu"));
        // The group is exclusive by default, so choosing one mode unchecks the other.
        auto *modes = new QActionGroup(m_displayModeMenu);
        for (const auto &[title, style] : {std::pair {tr("Icon and Text"), Qt::ToolButtonTextUnderIcon},
                                           std::pair {tr("Icon Only"), Qt::ToolButtonIconOnly}}) {
            QAction *mode = m_displayModeMenu->addAction(title);
            mode->setCheckable(true);
            mode->setData(int(style));
            modes->addAction(mode);
            connect(mode, &QAction::triggered, this, [this, style] { setToolButtonStyle(style); });
        }
        m_displayModeMenu->addSeparator();
        QAction *hide = m_displayModeMenu->addAction(tr("Hide Toolbar"));
        m_router.bindAction(hide, WindowCommandIds::ToggleToolbar);
        m_router.attachMenu(m_displayModeMenu);
        // The check mark is taken from the toolbar's real style at each opening, which also covers
        // a style set by other means than this menu. The separator is not checkable and is passed
        // over.
        connect(m_displayModeMenu, &QMenu::aboutToShow, this, [this] {
            for (QAction *mode : m_displayModeMenu->actions())
                if (mode->isCheckable())
                    mode->setChecked(mode->data().toInt() == int(toolButtonStyle()));
        });
    }
    return m_displayModeMenu;
}

void WindowToolbar::contextMenuEvent(QContextMenuEvent *event)
{
    // popup returns at once, unlike exec, so the menu must outlive this call; it does, as a child
    // of the toolbar.
    displayModeMenu()->popup(event->globalPos());
    // An accepted event does not travel on to the parent, where a QMainWindow would open its own
    // menu of toolbars and dock widgets.
    event->accept();
}
