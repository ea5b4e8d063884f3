#pragma once
// The graphics of one stencil canvas as thumbnails, laid out by a subclass (the grid's wrapping
// tiles, the list's rows). What both do alike lives here:
// - a click on a graphic: with the palette focused, selects it alone or empties the selection
//   when it was selected; unfocused, selects it alone, or focuses the palette when it already
//   was selected;
// - a double click inserts a copy of the graphic into the window's current canvas;
// - a drag takes the graphic alone out, with its property list and pictures;
// - a right click selects it alone and opens its menu;
// - resting the pointer on a graphic for a second shows its notes and key/value data;
// - graphics dragged in land after the graphic whose insertion mark is under the pointer (at
//   the start of an empty canvas), in writable stencils only.
// Cells are drawn only where they show, and thumbnails made only for those.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilGraphicPopovers.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <optional>

class GraphicCollectionViewModel;
class QMimeData;
class StencilCollectionHost;
class VFPreference;

class VANTATAVLOAPP_EXPORT StencilCollectionView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString ReversedOrderKey = QStringLiteral("StencilListReversedOrder");
    /// How long the pointer rests on a graphic before its notes show.
    static constexpr int NotesDelayMs = 1000;

    StencilCollectionView(GraphicCollectionViewModel &collection, StencilCollectionHost &host, QWidget *parent = nullptr);
    ~StencilCollectionView() override;

    GraphicCollectionViewModel &collection() const { return m_collection; }
    /// The graphics in the order shown (last to first unless "StencilListReversedOrder" is off).
    const GraphicList &displayedGraphics() const { return m_displayed; }
    /// Where the graphic at `displayIndex` is drawn; empty past the end.
    virtual QRect cellRect(int displayIndex) const = 0;
    /// The graphic shown at `point`, or null.
    GraphicPtr graphicAt(const QPoint &point) const;
    /// The place of the empty canvas's drop target (empty while there are graphics).
    QRect emptyDropRect() const;
    /// The canvas position a drop at `point` inserts at; none where nothing is taken.
    std::optional<int> dropIndexAt(const QPoint &point) const;
    /// The insertion mark shown (a display index), or none.
    std::optional<int> dropMark() const { return m_dropMark; }
    /// The notes popover shown, or null.
    StencilPopoverWindow *notesPopover() const { return m_notes; }
    /// What a drag of `graphic` out of the palette carries: the graphic alone (with its
    /// inheritance reset for a reference graphic), its property list and pictures.
    static QMimeData *dragData(const GraphicPtr &graphic);
    /// Shows the name popover of `graphic` at its cell (null hides it).
    void showGraphicPopover(const GraphicPtr &graphic);
    StencilPopoverWindow *graphicPopover() const { return m_info; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    /// Lays cells out for `width`; returns the height they take.
    virtual int layoutCells(int width) = 0;
    virtual void paintCell(QPainter &painter, int displayIndex, const QRect &rect, bool selected) = 0;
    /// The insertion strip of a cell (where a drop after it is taken).
    virtual QRect dropStripRect(int displayIndex) const = 0;
    virtual void paintDropMark(QPainter &painter, int displayIndex) = 0;
    /// Whether resting the pointer on a cell shows its notes (the grid's cells do).
    virtual bool showsNotesOnHover() const { return true; }
    /// The colour of a selected cell: emphasised while the palette has focus.
    QColor selectionColor() const;
    /// The thumbnail of `graphic` (its themed twin), at the thumbnail size of the palette.
    QImage thumbnail(const GraphicPtr &graphic) const;
    /// The canvas position of `graphic` among the visible graphics; -1 when it is not there.
    int canvasIndexOf(const Graphic *graphic) const;
    /// Lays out again and schedules a redraw.
    void relayout();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void readGraphics();
    void reload();
    void click(const GraphicPtr &graphic);
    void startDrag(const GraphicPtr &graphic);
    void hover(const GraphicPtr &graphic);
    void showNotes();
    void hideNotes();
    bool acceptsDrag(const QMimeData *data) const;
    void setDropMark(std::optional<int> mark);

    GraphicCollectionViewModel &m_collection;
    StencilCollectionHost &m_host;
    VFPreference *m_reversed;
    GraphicList m_displayed;
    int m_laidOutWidth = -1;
    int m_height = 0;
    NotificationToken m_graphicsToken;
    NotificationToken m_willChangeToken;
    NotificationToken m_reversedToken;
    NotificationToken m_selectionToken;
    NotificationToken m_imageSizeToken;
    GraphicPtr m_pressed;
    QPoint m_pressPosition;
    bool m_doubleClicked = false;
    GraphicPtr m_hovered;
    QTimer m_notesTimer;
    QPointer<StencilPopoverWindow> m_notes;
    QPointer<StencilPopoverWindow> m_info;
    std::optional<int> m_dropMark;
};
