/*
 * Shows a palette group as a strip of tabs with the selected palette's content below. build()
 * watches the group and its palettes, makes a tab for each visible palette and hands it callbacks
 * for click, double click and drag; the tab itself only sorts out the mouse events. The callbacks
 * change the container and the model rather than the widgets, and the tabs and content are made
 * from those records in build().
 */
#include "PaletteTabGroupView.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include "PaletteConstants.h"
#include "PaletteHighlight.h"
#include "PaletteModel.h"

#include <TavloUI/PaletteChrome/PaletteLayouts.h>
#include <TavloUI/PaletteChrome/PaletteTabActions.h>

#include <QtCore/QMimeData>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A tab: click selects, double click collapses, a drag past the start distance carries the palette.
class PaletteTab : public QToolButton
{
public:
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void()> onDrag;

    using QToolButton::QToolButton;

    // Its ideal width shows icon and title; at its minimum it shows the icon alone.
    QSize sizeHint() const override { return measure(Qt::ToolButtonTextBesideIcon); }
    QSize minimumSizeHint() const override { return measure(Qt::ToolButtonIconOnly); }

protected:
    // The threshold is sizeHint(), which is measured for icon and title whatever style is set now,
    // so switching the style does not move it and the tab cannot flip back and forth. With a hint
    // of 90, a width of 90 shows the title and 89 the icon alone.
    void resizeEvent(QResizeEvent *event) override
    {
        const Qt::ToolButtonStyle style =
            width() >= sizeHint().width() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
        if (toolButtonStyle() != style)
            setToolButtonStyle(style);
        QToolButton::resizeEvent(event);
    }
    // The base class does not get the press, so the mouse never toggles the checkable button by
    // itself; the checked state comes from build().
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressPoint = event->position().toPoint();
        m_dragging = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || m_dragging || !onDrag)
            return;
        if ((event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        // Set before the call, because onDrag runs the whole drag and further moves must not start
        // a second one. With a start distance of 10, a move of 6 across and 4 down is enough, as
        // the two are added.
        m_dragging = true;
        onDrag();
    }
    // A release selects only if no drag began and the pointer is still over the tab, so sliding
    // off cancels the click. In a double click Qt delivers the first release before the double
    // click event, so the tab is selected before the group is toggled.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_dragging && rect().contains(event->position().toPoint()) && onClick)
            onClick();
        m_dragging = false;
    }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        if (onDoubleClick)
            onDoubleClick();
    }

private:
    // Measures for the style passed in, not the current one. An icon 16 by 16 and a title 50 by 14
    // give a content of 16 + 4 + 50 = 70 by 16, to which the widget style adds its own frame and
    // margins.
    QSize measure(Qt::ToolButtonStyle style) const
    {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.toolButtonStyle = style;
        QSize content = option.iconSize;
        if (style == Qt::ToolButtonTextBesideIcon) {
            const QSize title = fontMetrics().size(Qt::TextShowMnemonic, text());
            content = QSize(content.width() + 4 + title.width(), std::max(content.height(), title.height()));
        }
        return this->style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this);
    }

    QPoint m_pressPoint;
    bool m_dragging = false;
};

// The chevron in the bottom corner of an open palette: full and compact forms.
QToolButton *displayModeToggle(const PalettePtr &palette, const PaletteContainerPtr &container)
{
    auto *chevron = new QToolButton;
    chevron->setObjectName(QStringLiteral("paletteDisplayModeToggle"));
    chevron->setAutoRaise(true);
    chevron->setArrowType(palette->userDisplayMode() == DisplayMode::full ? Qt::UpArrow : Qt::DownArrow);
    chevron->setProperty("symbolName", DisplayModes::chevronImageName(palette->userDisplayMode()));
    chevron->setToolTip(palette->userDisplayMode() == DisplayMode::full ? PaletteTabGroupView::tr("Compact Mode")
                                                                        : PaletteTabGroupView::tr("Detailed Mode"));
    // The change goes through the container, not straight to the palette. A mode whose toggled
    // form is itself changes nothing.
    QObject::connect(chevron, &QToolButton::clicked, chevron, [palette, container] {
        const DisplayMode next = DisplayModes::toggled(palette->userDisplayMode());
        if (next != palette->userDisplayMode())
            container->setPaletteDisplayMode(*palette, next);
    });
    return chevron;
}

} // namespace

PaletteTabGroupView::PaletteTabGroupView(const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                         qsizetype cellIndex, const PaletteEnvironment &environment, QWidget *parent)
    : PaletteRecordView(environment, parent), m_group(group), m_container(container), m_cellIndex(cellIndex)
{
    setObjectName(QStringLiteral("paletteTabGroup"));
    rebuildNow();
}

void PaletteTabGroupView::build()
{
    watch(*m_group);
    for (const PalettePtr &palette : m_group->palettes())
        watch(*palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("paletteTabStrip"));
    strip->setAutoFillBackground(true);
    QPalette stripColors = strip->palette();
    stripColors.setColor(QPalette::Window, PaletteColors::tabBackgroundColor());
    strip->setPalette(stripColors);
    // The selected tab keeps its title longest when the strip narrows.
    auto *tabs = new PaletteTabLayout(strip);
    tabs->setContentsMargins(4, 2, 4, 2);
    const PalettePtr selected = m_group->selected();
    const PaletteEnvironment env = environment();
    for (const PalettePtr &palette : m_group->visiblePalettes()) {
        auto *tab = new PaletteTab;
        tab->setObjectName(QStringLiteral("paletteTab.") + PaletteTypes::rawValue(palette->type()));
        tab->setText(palette->title());
        tab->setToolTip(palette->title());
        tab->setIcon(PaletteTypes::image(palette->type()));
        tab->setAutoRaise(true);
        tab->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // narrows down to its icon
        tab->setCheckable(true);
        tab->setChecked(samePalette(palette, selected));
        const PaletteGroupPtr group = m_group;
        const PaletteContainerPtr container = m_container;
        tab->onClick = [group, container, palette, env] {
            container->select(*palette, group);
            if (env.paletteModel) {
                // The model's table is copied, changed and set back whole. insert() replaces the
                // group's earlier entry, so each group id keeps one selected type.
                QHash<QUuid, QString> selectedTypes = env.paletteModel->groupSelectedPaletteType();
                selectedTypes.insert(group->id(), PaletteTypes::rawValue(palette->type()));
                env.paletteModel->setGroupSelectedPaletteType(selectedTypes);
            }
        };
        tab->onDoubleClick = [group, container, env] { PaletteTabActions::toggleGroupCollapse(group, container, env); };
        PaletteTabActions::install(tab, group, container, palette, env);
        tab->onDrag = [tab, group, container, palette, env] {
            // If the palette cannot be encoded, no drag starts. Otherwise the QDrag takes
            // ownership of the mime data, and exec() returns only when the drag has ended, so its
            // result can decide whether the palette gets its own window.
            const auto data = encodedPaletteDragData(container->id(), group->id(), {palette});
            if (!data)
                return;
            auto *mime = new QMimeData;
            mime->setData(QString::fromLatin1(PaletteDragData::mimeType), *data);
            auto *drag = new QDrag(tab);
            drag->setMimeData(mime);
            drag->setPixmap(tab->grab());
            const Qt::DropAction action = drag->exec(Qt::MoveAction);
            // Let go where nothing took it: the palette peels off into a window of its own.
            if (action == Qt::IgnoreAction && env.paletteModel)
                detachPalettesToWindow({palette}, *env.paletteModel, group->id(), container->id(), QCursor::pos(), env);
        };
        LayoutSubview values;
        values.type = palette->type();
        values.priority = samePalette(palette, selected) ? 1 : 0;
        tabs->addWidget(tab, values);
    }
    layout->addWidget(strip);
    // A collapsed group is the tab strip alone; the content widget is not even created.
    if (!m_group->collapsed() && !selected->hidden() && selected->type() != PaletteType::none) {
        QWidget *content = selected->contentView(env);
        const double padding = PaletteConstants::paletteContentPadding;
        auto *frame = new QWidget;
        auto *frameLayout = new QVBoxLayout(frame);
        // The bottom margin is the same in both cases; only the other three sides depend on the
        // palette's kind.
        if (PaletteTypes::paddedEdges(selected->type()) == PaletteEdges::all)
            frameLayout->setContentsMargins(padding, padding, padding, PaletteConstants::paletteBottomPadding);
        else
            frameLayout->setContentsMargins(0, 0, 0, PaletteConstants::paletteBottomPadding);
        frameLayout->addWidget(content);
        if (PaletteTypes::hasMediumMode(selected->type()))
            frameLayout->addWidget(displayModeToggle(selected, m_container), 0, Qt::AlignRight | Qt::AlignBottom);
        frame->setMinimumWidth(int(PaletteTypes::minimumWidth(selected->type())));
        layout->addWidget(frame, 1);
    }
    QList<PaletteType> kinds;
    // Goes through all palettes, not just those with a tab, so the highlight is given the hidden
    // kinds too.
    for (const PalettePtr &palette : m_group->palettes())
        kinds.append(palette->type());
    PaletteHighlight::install(this, kinds, env.paletteModel);
}
