#pragma once
// Drop targets for single rows of a list, with their feedback: the insertion mark (a ring and a
// bar along the row's bottom edge: the items go after this row) or the row outline (the items
// go into this row). Rows of one list share one RowDropIndex: the insertion position the drag
// is over, [-1] for none. Alt held during the drag asks for a copy.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>

class QMimeData;

/// The insertion position a list's drag is over.
class TAVLOUI_EXPORT RowDropIndex : public QObject
{
    Q_OBJECT

public:
    static QList<int> none() { return {-1}; }
    QList<int> value() const { return m_value; }
    void setValue(const QList<int> &value);

signals:
    void changed();

private:
    QList<int> m_value = none();
};

namespace RowDrops {
/// Whether a drop now asks for a copy (Alt held), asked afresh each time.
TAVLOUI_EXPORT bool copyOperation();
/// The side of the ring's square and the strip's height, in points.
inline constexpr qreal circleDrawingSize = 8;
using Perform = std::function<void(const QMimeData &data, bool copy)>;
} // namespace RowDrops

/// The insertion mark alone: accent coloured while the list's drop index is this row's.
class TAVLOUI_EXPORT RowDropDrawingView : public QWidget
{
    Q_OBJECT

public:
    RowDropDrawingView(QList<int> index, RowDropIndex &dropIndex, qreal inset = 0, QWidget *parent = nullptr);
    bool isMarked() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_index;
    RowDropIndex &m_dropIndex;
    qreal m_inset;
};

/// A row taking drops of `types` for the insertion position `index`, its mark along its bottom.
class TAVLOUI_EXPORT RowDropView : public QWidget
{
    Q_OBJECT

public:
    RowDropView(QWidget *content, QStringList types, QList<int> index, RowDropIndex &dropIndex, qreal inset,
                RowDrops::Perform perform, bool dropOnContent, QWidget *parent = nullptr);
    bool dropOnContent() const { return m_dropOnContent; }
    RowDropDrawingView *mark() const { return m_mark; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool accepts(const QMimeData *data) const;
    QStringList m_types;
    QList<int> m_index;
    RowDropIndex &m_dropIndex;
    RowDrops::Perform m_perform;
    bool m_dropOnContent;
    RowDropDrawingView *m_mark;
};

/// A row taking drops of `types` itself: while it is the target it shows the insertion mark just
/// below it (`groupInsert`) or an outline around it.
class TAVLOUI_EXPORT RowDropOverlayView : public QWidget
{
    Q_OBJECT

public:
    /// Without `perform` the row refuses the drop; `displayDropOverlay` shows the feedback always.
    RowDropOverlayView(QWidget *content, QStringList types, bool groupInsert, qreal inset, RowDrops::Perform perform,
                       bool displayDropOverlay = false, QWidget *parent = nullptr);
    bool isDropTarget() const { return m_dropTarget; }
    bool showsFeedback() const { return m_displayDropOverlay || m_dropTarget; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool accepts(const QMimeData *data) const;
    void setDropTarget(bool target);
    QStringList m_types;
    bool m_groupInsert;
    qreal m_inset;
    RowDrops::Perform m_perform;
    bool m_displayDropOverlay;
    bool m_dropTarget = false;
};

namespace RowDrops {
TAVLOUI_EXPORT QWidget *onRowInsert(QWidget *row, const QStringList &types, const QList<int> &index, RowDropIndex &dropIndex,
                                    qreal inset, Perform perform);
TAVLOUI_EXPORT QWidget *onRowInsertAfter(QWidget *row, const QStringList &types, const QList<int> &index,
                                         RowDropIndex &dropIndex, qreal inset, Perform perform);
/// Without types the row itself, no drop target.
TAVLOUI_EXPORT QWidget *onLastGroupRowInsert(QWidget *row, const QStringList &types, const QList<int> &index,
                                             RowDropIndex &dropIndex, qreal inset, Perform perform);
TAVLOUI_EXPORT QWidget *onRowDrop(QWidget *row, const QStringList &types, bool groupInsert, qreal inset, Perform perform,
                                  bool displayDropOverlay = false);
} // namespace RowDrops
