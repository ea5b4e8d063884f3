/*
 * Shows the workspaces in a two-section list with buttons to capture, delete and apply them,
 * inside a tool window that remembers its frame. The view keeps the selected workspace as a value,
 * not as a row, because the rows are thrown away and rebuilt whenever the custom list changes.
 * User actions go to the model, whose observer triggers the rebuild; the view then finds its
 * selection again by equality. The model is held by reference and has to outlive the view.
 */
#include "PaletteWorkspacesPanel.h"

#include "PaletteWorkspaceModel.h"

#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/Controls/FrameAutosave.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The row's workspace: its section (0 built-in, 1 custom) and index there.
constexpr int SectionRole = Qt::UserRole;
// Positions refer to the lists as they were at the last rebuild; selectionChanged() checks the
// range before using one.
constexpr int IndexRole = Qt::UserRole + 1;

/// What the application tells about itself, as an information dictionary would.
QVariant informationValue(const QString &key)
{
    static const QVariantMap information = {
        {QStringLiteral("VIWorkspacesHelpURL"), QStringLiteral("anchor:palette-workspaces")},
    };
    // An unknown key gives an invalid variant, which workspacesHelpURL() turns into an empty
    // string.
    return information.value(key);
}

QToolButton *imageButton(const QString &name, const QString &themeIcon, QStyle::StandardPixmap fallback, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // The style's standard icon is used where the icon theme has none of that name, so the button
    // does not end up blank.
    button->setIcon(QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback)));
    return button;
}

} // namespace

PaletteWorkspacesView::PaletteWorkspacesView(PaletteWorkspaceModel &workspaces, QWidget *parent)
    : QWidget(parent), m_workspaces(workspaces), m_list(new QTreeWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_explanation = new QLabel(
        tr("Workspaces allow you to save your favorite palette configurations and switch between them quickly."), this);
    m_explanation->setObjectName(QStringLiteral("workspacesExplanation"));
    m_explanation->setWordWrap(true);
    m_explanation->setContentsMargins(8, 8, 8, 8);
    QFont small = m_explanation->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_explanation->setFont(small);
    layout->addWidget(m_explanation);

    m_list->setObjectName(QStringLiteral("workspacesList"));
    m_list->setHeaderHidden(true);
    m_list->setColumnCount(1);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setRootIsDecorated(true);
    // The style's frame (a style sheet would keep the list's colours when the palette changes).
    m_list->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_list, 1);

    auto *bar = new QWidget(this);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(8, 8, 8, 8);
    m_new = imageButton(QStringLiteral("newWorkspace"), QStringLiteral("camera-photo"), QStyle::SP_FileDialogNewFolder, bar);
    m_delete = imageButton(QStringLiteral("deleteWorkspace"), QStringLiteral("user-trash"), QStyle::SP_TrashIcon, bar);
    m_apply = new QToolButton(bar);
    m_apply->setObjectName(QStringLiteral("applyWorkspace"));
    m_apply->setAutoRaise(true);
    m_help = ApplicationHelp::button(PaletteWorkSpacesWindow::workspacesHelpURL(), bar);
    m_help->setObjectName(QStringLiteral("workspacesHelp"));
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addStretch(1);
    buttons->addWidget(m_help);
    layout->addWidget(bar);

    // Needs both the explanation label and the apply button, so it cannot run earlier in the
    // constructor.
    updateColors();
    connect(m_new, &QToolButton::clicked, this, &PaletteWorkspacesView::newWorkspace);
    connect(m_delete, &QToolButton::clicked, this, &PaletteWorkspacesView::deleteSelected);
    connect(m_apply, &QToolButton::clicked, this, &PaletteWorkspacesView::applySelected);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &PaletteWorkspacesView::selectionChanged);
    // The callback captures this view; it stays registered only as long as the token is kept.
    m_customToken = m_workspaces.observeCustom([this] { rebuild(); });
    rebuild();
    // Both section items exist only after the first rebuild().
    m_builtinSection->setExpanded(true);
    m_customSection->setExpanded(true);
}

void PaletteWorkspacesView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}

void PaletteWorkspacesView::updateColors()
{
    // The colour is derived from the view's own palette but set on the label, so the resulting
    // palette event goes to the label and does not call this function again.
    QPalette colors = m_explanation->palette();
    colors.setColor(QPalette::WindowText, PaletteColors::secondaryLabel(palette()));
    m_explanation->setPalette(colors);
    // The apply button's triangle, in the button text colour of light and dark windows alike.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels and drawn in logical ones: at a ratio of 2 the pixmap is 32 by 32,
    // while the points below still use a 16 by 16 grid.
    QPixmap triangle(QSize(16, 16) * ratio);
    triangle.setDevicePixelRatio(ratio);
    triangle.fill(Qt::transparent);
    QPainter painter(&triangle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::ButtonText));
    painter.drawPolygon(QPolygonF({QPointF(4, 2.5), QPointF(13, 8), QPointF(4, 13.5)}));
    // Painting has to finish before the pixmap is copied into the icon.
    painter.end();
    m_apply->setIcon(QIcon(triangle));
}

void PaletteWorkspacesView::rebuild()
{
    // Selecting a row below emits itemSelectionChanged. While this flag is up selectionChanged()
    // returns at once; otherwise it would reset m_selected and build the name field a second time.
    m_rebuilding = true;
    // Read before clear() deletes the section items. On the first run there are none yet, and both
    // sections count as expanded.
    const bool builtinExpanded = !m_builtinSection || m_builtinSection->isExpanded();
    const bool customExpanded = !m_customSection || m_customSection->isExpanded();
    m_list->clear();
    // clear() takes the item widgets with it, so the old field must not be used again.
    m_nameField = nullptr;
    auto section = [this](const QString &title) {
        auto *item = new QTreeWidgetItem(m_list, {title});
        QFont headline = item->font(0);
        headline.setBold(true);
        item->setFont(0, headline);
        // Enabled but not selectable, so a section title never becomes the selected row.
        item->setFlags(Qt::ItemIsEnabled);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return item;
    };
    m_builtinSection = section(tr("Built-in"));
    m_customSection = section(tr("Custom"));
    QTreeWidgetItem *selected = nullptr;
    const std::pair<QTreeWidgetItem *, const QList<PaletteWorkspace> *> sections[] = {
        {m_builtinSection, &m_workspaces.builtin()}, {m_customSection, &m_workspaces.custom()}};
    for (int s = 0; s < 2; ++s) {
        const auto &[parent, list] = sections[s];
        for (qsizetype i = 0; i < list->size(); ++i) {
            auto *row = new QTreeWidgetItem(parent, {list->at(i).name});
            row->setData(0, SectionRole, s);
            row->setData(0, IndexRole, int(i));
            // Matches by value, so the selection survives even if the workspace now stands at
            // another index. A selected workspace whose fields have changed matches no row.
            if (m_selected && list->at(i) == *m_selected)
                selected = row;
        }
    }
    m_builtinSection->setExpanded(builtinExpanded);
    m_customSection->setExpanded(customExpanded);
    if (selected) {
        selected->setSelected(true);
        m_list->setCurrentItem(selected);
        // Runs after m_selected has been matched to this row, because the field takes its text
        // from m_selected and not from the row.
        showNameField(selected);
    }
    m_rebuilding = false;
    updateButtons();
}

void PaletteWorkspacesView::select(const std::optional<PaletteWorkspace> &workspace)
{
    m_selected = workspace;
    rebuild();
}

void PaletteWorkspacesView::selectionChanged()
{
    if (m_rebuilding)
        return;
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    QTreeWidgetItem *item = items.isEmpty() ? nullptr : items.front();
    // Leaving a name field without Return drops what was typed there.
    if (m_nameField) {
        // Which row carries the field is not recorded, so every row is cleared; for a row without
        // a widget this does nothing.
        for (QTreeWidgetItem *row : {m_builtinSection, m_customSection})
            for (int i = 0; i < row->childCount(); ++i)
                m_list->removeItemWidget(row->child(i), 0);
        m_nameField = nullptr;
    }
    m_selected.reset();
    // The role has to be checked for validity first: an invalid variant converts to 0, which would
    // pass for the built-in section.
    if (item && item->data(0, SectionRole).isValid()) {
        const int section = item->data(0, SectionRole).toInt();
        const int index = item->data(0, IndexRole).toInt();
        const QList<PaletteWorkspace> &list = section == 0 ? m_workspaces.builtin() : m_workspaces.custom();
        if (index >= 0 && index < list.size())
            m_selected = list.at(index);
        showNameField(item);
    }
    updateButtons();
}

void PaletteWorkspacesView::showNameField(QTreeWidgetItem *item)
{
    // Only custom rows get a field; names of built-in workspaces cannot be edited.
    if (!item || item->data(0, SectionRole).toInt() != 1 || !m_selected)
        return;
    auto *field = new QLineEdit(m_selected->name);
    field->setObjectName(QStringLiteral("workspaceNameField"));
    field->setFrame(false);
    // A copy of the workspace as shown, since rename() finds its target by comparing every field,
    // the old name included.
    const PaletteWorkspace shown = *m_selected;
    connect(field, &QLineEdit::returnPressed, this, [this, field, shown] {
        if (!field->text().isEmpty())
            m_workspaces.rename(shown, field->text());
    });
    // The list takes ownership of the field, which was created without a parent.
    m_list->setItemWidget(item, 0, field);
    m_nameField = field;
}

void PaletteWorkspacesView::updateButtons()
{
    // A built-in workspace is not editable and switches the delete button off.
    m_delete->setEnabled(!m_selected || m_selected->editable);
    m_apply->setEnabled(m_selected.has_value());
}

void PaletteWorkspacesView::newWorkspace()
{
    // Adding the snapshot already rebuilds the list through the observer, still with the old
    // selection; select() then rebuilds it with the new row chosen. A failed snapshot returns
    // nothing, and the selection is cleared.
    const std::optional<PaletteWorkspace> added = m_workspaces.takeSnapshot();
    select(added);
    QPointer<PaletteWorkspacesView> view(this);
    // By the time this fires the user may have chosen another row, so the new workspace must still
    // be selected and its field present before the focus moves. With `this` as context, the
    // timer's call is dropped if the view is destroyed first.
    QTimer::singleShot(NameFocusDelay, this, [view, added] {
        if (view && added && view->m_selected == added && view->m_nameField) {
            view->m_nameField->setFocus(Qt::OtherFocusReason);
            view->m_nameField->selectAll();
        }
    });
}

void PaletteWorkspacesView::deleteSelected()
{
    if (!m_selected)
        return;
    // A copy, because removeCustom() runs the observers, and with them rebuild(), before it
    // returns.
    const PaletteWorkspace doomed = *m_selected;
    if (!m_workspaces.removeCustom(doomed))
        return;
    // Needed after the removal: the rebuild started by the observer keeps m_selected, which would
    // still hold the deleted workspace and leave the apply button enabled.
    select(std::nullopt);
}

void PaletteWorkspacesView::applySelected()
{
    if (m_selected)
        m_workspaces.apply(*m_selected);
}

// The panel ---------------------------------------------------------------------------------------

PaletteWorkspacesPanel::PaletteWorkspacesPanel(PaletteWorkspaceModel &workspaces)
    : QWidget(nullptr, Qt::Tool), m_view(new PaletteWorkspacesView(workspaces, this))
{
    setObjectName(QStringLiteral("workspacesPanel"));
    // Closing the panel deletes it together with its view, so pointers to it end there.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Workspaces"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The size for a first opening; a saved frame replaces it.
    resize(InitialWidth, InitialHeight);
    if (const std::optional<QRect> saved = FrameAutosave::savedFrame(FrameAutosaveName))
        setGeometry(*saved);
    // Lowered only now, so the geometry set above is not written back as if the user had moved the
    // panel.
    m_restoring = false;
}

void PaletteWorkspacesPanel::closeEvent(QCloseEvent *event)
{
    m_closing = true;
    QWidget::closeEvent(event);
}

void PaletteWorkspacesPanel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void PaletteWorkspacesPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    saveFrame();
}

void PaletteWorkspacesPanel::saveFrame()
{
    if (m_restoring || !isVisible())
        return;
    // geometry() leaves out the window frame, just as setGeometry() does, so repeated saving and
    // restoring does not shift the panel.
    FrameAutosave::saveFrame(FrameAutosaveName, geometry());
}

namespace PaletteWorkSpacesWindow {

PaletteWorkspacesPanel *open(PaletteWorkspaceModel &workspaces)
{
    // Each call makes a new panel. It has no parent and deletes itself on closing, so the caller
    // must not delete it after that.
    auto *panel = new PaletteWorkspacesPanel(workspaces);
    panel->show();
    panel->raise();
    panel->activateWindow();
    return panel;
}

QString workspacesHelpURL()
{
    const QVariant value = informationValue(QStringLiteral("VIWorkspacesHelpURL"));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool windowShowsPaletteGroup(const PaletteWindow *window, const PaletteWindowData &record)
{
    if (!window)
        return false;
    // A palette window without a group cannot be matched to a record; this is logged and counts as
    // no match.
    if (!window->group()) {
        qCDebug(workspacesLog) << "palette window setup unknown (window hosting view)";
        return false;
    }
    // Compares the groups by value, so the window need not share the record's group object. A
    // record without a group matches no window.
    return record.group && *window->group() == *record.group;
}

} // namespace PaletteWorkSpacesWindow
