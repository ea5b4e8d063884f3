#include "PaletteSplitView.h"

#include "PaletteLayouts.h"

#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteSidebarContainer.h>

#include <Vanta/VFPreferenceWrapper.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QVBoxLayout>

namespace {

// A divider that asks its split view where it may go.
class PaletteSplitHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_grab = int(event->position().y());
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        auto *split = static_cast<PaletteSplitView *>(splitter());
        const int position = split->mapFromGlobal(event->globalPosition().toPoint()).y() - m_grab;
        split->dragDivider(split->indexOf(this) - 1, position);
    }

private:
    int m_grab = 0;
};

} // namespace

PaletteSplitView::PaletteSplitView(const PaletteContainerPtr &container, const QList<PaletteGroupList> &segments,
                                   GroupViewMaker makeGroupView, QWidget *parent)
    : QSplitter(Qt::Vertical, parent), m_container(container), m_segments(segments)
{
    setObjectName(QStringLiteral("paletteSplitView"));
    setChildrenCollapsible(false);
    setHandleWidth(3);
    for (const PaletteGroupList &segment : segments) {
        auto *pane = new QWidget;
        pane->setObjectName(QStringLiteral("paletteSplitSegment"));
        auto *column = new PaletteColumnLayout(pane);
        column->setContentsMargins(0, 0, 0, 0);
        for (const PaletteGroupPtr &group : segment)
            column->addWidget(makeGroupView(group), PaletteSidebarContainer::layoutValues(*group));
        pane->setMinimumHeight(int(minimumSegmentHeight(&segment)));
        addWidget(pane);
        // A pane of fixed groups keeps its height; flexible panes share what is left.
        setStretchFactor(count() - 1, isAllFixedHeight(segment) ? 0 : 1);
    }
    m_restoring = true;
    const QByteArray saved =
        QByteArray::fromBase64(VFPreferenceWrapper::sharedPreferenceWrapper().stringForKey(autosaveKey()).toLatin1());
    if (!saved.isEmpty())
        restoreState(saved);
    m_restoring = false;
    connect(this, &QSplitter::splitterMoved, this, [this] { saveDividers(); });
}

QString PaletteSplitView::autosaveKey() const
{
    const QString name = m_container->autosaveName().value_or(m_container->id().toString(QUuid::WithoutBraces));
    return QStringLiteral("PaletteSplitView.") + name;
}

bool PaletteSplitView::isAllFixedHeight(const PaletteGroupList &segment)
{
    return std::none_of(segment.begin(), segment.end(), [](const PaletteGroupPtr &g) { return g->hasFlexibleHeight(); });
}

double PaletteSplitView::minimumSegmentHeight(const PaletteGroupList *segment)
{
    return segment ? groupMinimum * double(segment->size()) : emptyPaneHeight;
}

double PaletteSplitView::constrainedSplitPosition(const PaletteGroupList *segment, double proposed, int divider,
                                                  double height)
{
    if (!segment)
        return proposed;
    const double minimum = minimumSegmentHeight(segment);
    if (isAllFixedHeight(*segment))
        return divider == 0 ? minimum : height - minimum;
    if (proposed <= flexibleMinimum)
        return minimum;
    if (height - flexibleMinimum <= proposed)
        return height - minimum;
    return proposed;
}

const PaletteGroupList *PaletteSplitView::segmentAt(int index) const
{
    return index >= 0 && index < m_segments.size() ? &m_segments[index] : nullptr;
}

void PaletteSplitView::dragDivider(int divider, int proposed)
{
    if (divider < 0 || divider + 1 >= count())
        return;
    // Within the panes' minimums, then where the pane above lets it go.
    const double below = minimumSegmentHeight(segmentAt(divider + 1));
    double position = std::max<double>(proposed, minimumSegmentHeight(segmentAt(divider)));
    position = std::min(position, height() - below);
    position = constrainedSplitPosition(segmentAt(divider), position, divider, height());
    moveSplitter(int(position), divider + 1);
}

void PaletteSplitView::fitFixedPanes()
{
    QList<int> heights = sizes();
    if (heights.size() != m_segments.size())
        return;
    int spare = 0;
    QList<int> flexible;
    for (int i = 0; i < heights.size(); ++i) {
        if (!isAllFixedHeight(m_segments[i])) {
            flexible.append(i);
            continue;
        }
        const int needs = std::max(widget(i)->sizeHint().height(), int(minimumSegmentHeight(&m_segments[i])));
        if (heights[i] > needs) {
            spare += heights[i] - needs;
            heights[i] = needs;
        }
    }
    if (spare == 0 || flexible.isEmpty())
        return;
    heights[flexible.first()] += spare;
    setSizes(heights);
}

void PaletteSplitView::openShortFlexiblePanes()
{
    const qint64 groupCount = m_container ? qint64(m_container->paletteGroups().size()) : 0;
    const int opened = int(flexibleMinimum) + 1;
    for (int i = 0; i < count() && i < m_segments.size(); ++i) {
        const PaletteGroupList &segment = m_segments[i];
        const QWidget *pane = widget(i);
        if (isAllFixedHeight(segment) || pane->height() >= flexibleMinimum || lowestLayoutPriority(segment) != groupCount)
            continue;
        const int bottom = pane->y() + opened;
        // Not room below it: the divider above moves up instead (the first pane has none).
        if (height() < bottom) {
            if (i > 0)
                moveSplitter(height() - opened, i);
        } else if (i + 1 < count()) {
            moveSplitter(bottom, i + 1);
        }
    }
}

void PaletteSplitView::showEvent(QShowEvent *event)
{
    QSplitter::showEvent(event);
    fitFixedPanes();
    openShortFlexiblePanes();
}

QSplitterHandle *PaletteSplitView::createHandle()
{
    return new PaletteSplitHandle(orientation(), this);
}

void PaletteSplitView::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    // The first divider stays where the rules allow after the column changes height.
    if (count() > 1 && !m_restoring && isVisible())
        dragDivider(0, widget(0)->height());
}

void PaletteSplitView::saveDividers()
{
    if (m_restoring)
        return;
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(QString::fromLatin1(saveState().toBase64()), autosaveKey());
}
