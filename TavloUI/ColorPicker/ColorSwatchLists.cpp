#include "ColorSwatchLists.h"

#include "ColorList.h"
#include "ColorPickerViewState.h"
#include "ColorSwatchesPopover.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

ColorSwatchLists::ColorSwatchLists(OptionalColorBinding color, ColorPickerViewState &viewState, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_viewState(viewState)
{
    setObjectName(QStringLiteral("colorSwatchLists"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(110);
    scroll->setMinimumWidth(ColorSwatchesPopoverGrid::gridWidth + scroll->verticalScrollBar()->sizeHint().width());
    layout->addWidget(scroll);
    m_inside = new QWidget;
    new QVBoxLayout(m_inside);
    scroll->setWidget(m_inside);
    rebuild();
}

QList<QToolButton *> ColorSwatchLists::headers() const
{
    return m_inside->findChildren<QToolButton *>(QStringLiteral("colorListHeader"));
}

void ColorSwatchLists::setExpanded(const QString &name, bool expanded)
{
    QStringList names = m_viewState.expandedColorLists();
    if (expanded == names.contains(name))
        return;
    if (expanded)
        names.append(name);
    else
        names.removeAll(name);
    m_viewState.setExpandedColorLists(names);
    rebuild();
}

void ColorSwatchLists::rebuild()
{
    auto *layout = static_cast<QVBoxLayout *>(m_inside->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setSpacing(4);
    const QStringList hidden = m_viewState.hiddenColorLists();
    const QStringList expanded = m_viewState.expandedColorLists();
    for (const ColorListPtr &list : ColorList::sortedAvailableColorLists()) {
        if (hidden.contains(list->name()))
            continue;
        const bool open = expanded.contains(list->name());
        auto *header = new QToolButton(m_inside);
        header->setObjectName(QStringLiteral("colorListHeader"));
        header->setAutoRaise(true);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        header->setText(list->name());
        const QString name = list->name();
        connect(header, &QToolButton::clicked, this, [this, name, open] {
            QMetaObject::invokeMethod(this, [this, name, open] { setExpanded(name, !open); }, Qt::QueuedConnection);
        });
        layout->addWidget(header);
        if (open)
            layout->addWidget(new ColorSwatchesPopoverGrid(list, m_color, {}, m_inside));
    }
    layout->addStretch(1);
}
