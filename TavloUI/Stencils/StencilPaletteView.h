#pragma once
// The view of one stencil canvas inside the stencil palette. The user selects graphics by
// click and rubber band and drags them out as copies; a double-click copies a graphic into the
// document; a locked graphic with a link follows its link when clicked (the pointer turns
// into a pointing hand over it). While the window's style brush is active the view hands its
// mouse events to the brush. An enclosing view may filter the graphics (a search): the others
// are drawn faded and cannot be hit.
//
// The view shows its content scaled down to fit a narrow frame, or at full size centred
// horizontally in a wider one; the host sizes it with setFrame() and heightForWidth().

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/DrawingViews/PaletteView.h>
#include <TavloUI/DrawingViews/TavloViewModelInterface.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>

#include <QtCore/QUrl>
#include <QtGui/QPixmap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QTreeView;
class StencilPaletteView;
class VTSelection;

/// What the view asks of the window it works for.
class TAVLOUI_EXPORT StencilPaletteHost
{
public:
    /// The tool type of the style brush.
    static constexpr int StyleBrushTool = 9;

    virtual ~StencilPaletteHost();
    virtual int currentToolType() const = 0;
    virtual void toolMouseMovedWithEvent(QMouseEvent *event) = 0;
    virtual void toolMouseDownWithEvent(QMouseEvent *event) = 0;
    /// Copies a stencil graphic into the document shown in the window.
    virtual void copyStencilGraphic(const GraphicPtr &graphic, bool resetInheritance) = 0;
    /// Copies the stencil file and opens the copy for editing.
    virtual void copyAndEditPalette(const QUrl &stencilFile) = 0;
    virtual void newPalette() = 0;
    /// Marks `graphic` as the link a click on it follows (painter in canvas coordinates,
    /// `drawingScale` canvas points per screen point). Draws nothing unless overridden.
    virtual void drawLinkTarget(QPainter &painter, const Graphic &graphic, double drawingScale) const;
};

/// Implemented by an enclosing view that filters the stencil's graphics.
class TAVLOUI_EXPORT StencilGraphicsFilter
{
public:
    virtual ~StencilGraphicsFilter();
    /// The graphics that pass the current filter, or nothing when nothing is filtered.
    virtual std::optional<GraphicList> filteredGraphics() const = 0;
};

/// Receives double-clicks in place of the host's copy into the document.
class TAVLOUI_EXPORT StencilPaletteDelegate
{
public:
    virtual ~StencilPaletteDelegate();
    virtual void doubleClickOnGraphic(StencilPaletteView &view) = 0;
};

/// The view's own view model: one canvas, its own selection, notices kept to itself.
class TAVLOUI_EXPORT StencilViewModel : public TavloViewModelInterface
{
public:
    StencilViewModel(VTModel *model, StencilPaletteHost *host);
    ~StencilViewModel() override;

    VTModel *currentModel() const override { return m_model; }
    void setCurrentModel(VTModel *model) override;
    VTSelection *currentSelection() const override { return m_selection.get(); }
    NotificationCenter &notificationCenter() const override { return m_center; }
    /// The window the stencil works for; null when there is none.
    StencilPaletteHost *host() const { return m_host; }
    void setHost(StencilPaletteHost *host) { m_host = host; }

private:
    VTModel *m_model;
    StencilPaletteHost *m_host;
    mutable NotificationCenter m_center;
    std::unique_ptr<VTSelection> m_selection;
};

class TAVLOUI_EXPORT StencilPaletteView : public PaletteView
{
    Q_OBJECT

public:
    /// Posted on the default centre, with the view as sender, after its selection changed.
    static constexpr const char *StencilSelectionDidChange = "TavloStencilSelectionDidChange";
    /// The target highlight mode of a link under the pointer.
    static constexpr quint64 LinkTargetHighlightMode = 8;

    explicit StencilPaletteView(QWidget *parent = nullptr);
    ~StencilPaletteView() override;

    /// Shows `model` with a new view model of its own (keeping the host).
    void setGraphModel(VTModel *model) override;
    const std::shared_ptr<StencilViewModel> &myViewModel() const { return m_myViewModel; }
    StencilPaletteHost *host() const { return m_myViewModel ? m_myViewModel->host() : m_host; }
    /// Not owned; kept across canvases.
    void setHost(StencilPaletteHost *host);
    StencilPaletteDelegate *delegate() const { return m_delegate; }
    void setDelegate(StencilPaletteDelegate *delegate) { m_delegate = delegate; }

    void selectionDidChange(const Notification &notification) override;

    // Size ---------------------------------------------------------------------------------------
    /// The area of the canvas that holds graphics (the zero rectangle without a canvas).
    QRectF contentRect() const;
    using PaletteView::heightForWidth;
    /// The height that shows the content at `width`: at least `minHeight`, scaled down with
    /// the content when the width is smaller, rounded up.
    double heightForWidth(double width, double minHeight) const;
    /// Places the view; its size stays as given.
    void setFrame(const QRect &frame);
    /// The document rectangle the view shows.
    QRectF bounds() const { return m_bounds; }
    /// Recomputes the shown rectangle from the content and the frame. (TavloView's own
    /// updateSize, which sizes the widget to the canvas, does not apply to this view.)
    void updateSize();

    double pixelsPerPoint() const override;
    QPointF documentToView(const QPointF &point) const override;
    QPointF viewToDocument(const QPointF &point) const override;
    using PaletteView::documentToView;
    using PaletteView::viewToDocument;

    // Hit testing restricted by the enclosing view's filter ---------------------------------------
    GraphicPtr graphicUnderPoint(const QPointF &point, unsigned options) override;
    using PaletteView::graphicUnderPoint;
    GraphicList graphicsEnclosedByRect(const QRectF &rect, unsigned options) override;
    using PaletteView::graphicsEnclosedByRect;
    GraphicList graphicsIntersectingRect(const QRectF &rect, unsigned options) override;
    using PaletteView::graphicsIntersectingRect;
    /// The enclosing view's filtered graphics, or nothing when no enclosing view filters.
    std::optional<GraphicList> filteredGraphics() const;

    // Drawing ------------------------------------------------------------------------------------
    double selectionHighlightThickness() const override { return 3.0; }
    /// Draws the canvas's visible layers; filtered-out graphics at a tenth of their opacity.
    /// Selection highlights are not part of it.
    void drawModel(QPainter &painter, VTModel *model, const QRectF &rect) const;
    /// Draws the highlight of each selected graphic over the drawing.
    void drawSelection(QPainter &painter) const;
    /// The last picture of the canvas, kept while nothing it shows changes (stencil palettes
    /// show many views, and scrolling repaints them all). Emptied whenever the canvas or a
    /// graphic on it changes. The selection is drawn over it at each paint, so that the
    /// highlights follow the selection at once.
    struct DrawingCache
    {
        QPixmap picture;
        QRectF bounds;
        QSize size;
        qreal devicePixelRatio = 0;
        std::optional<std::vector<const Graphic *>> filter;
        const Graphic *target = nullptr;
        bool magnets = false;
        bool isEmpty() const { return picture.isNull(); }
    };
    /// The palette's drawing cache: one picture of the whole canvas, where a canvas view's
    /// drawingCache() keeps one picture per graphic.
    const DrawingCache &paletteDrawingCache() const { return m_drawingCache; }
    void emptyDrawingCache() { m_drawingCache = DrawingCache(); }
    void invalidateGraphicsNotification(const Notification &notification) override;

    /// Shows the menu of a right click at `globalPosition` on `graphic` (null: on the canvas).
    using ContextMenuHandler =
        std::function<void(StencilPaletteView &view, const GraphicPtr &graphic, const QPoint &globalPosition)>;
    /// Without a handler the view has no context menu.
    void setContextMenuHandler(ContextMenuHandler handler) { m_contextMenuHandler = std::move(handler); }
    /// Who takes what is dropped on the view: `accepts` answers whether the data may be dropped,
    /// `drop` takes it (false: refused). Without a handler nothing can be dropped on the view.
    struct DropHandler
    {
        std::function<bool(const QMimeData &data)> accepts;
        std::function<bool(const QMimeData &data)> drop;
    };
    void setDropHandler(DropHandler handler);

    // Actions ------------------------------------------------------------------------------------
    void copyStencil();
    void newStencil();
    /// The nearest enclosing tree view, or null.
    QTreeView *myOutlineView() const;

protected:
    void modelChanged(const Notification &notification) override;
    void layerInModelChanged(const Notification &notification) override;
    void modelDidAddClone(const Notification &notification) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hyphenationDictionaryLoaded() override;

private:
    bool styleBrushIsActive() const;
    void drawFaded(QPainter &painter, const GraphicList &faded, const VTDrawingViewProperties &settings) const;
    void pointerMoved(const QPointF &viewPoint);
    void clearLinkTarget();
    /// Says why a locked graphic's link could not be followed.
    void showLinkFailure(const Error &error);
    /// The click logic for a press; answers the graphic clicked (null on empty canvas).
    GraphicPtr handleClick(QMouseEvent *event);
    void doubleClickCheck(const GraphicPtr &clicked);
    void finishPendingSelection();

    std::shared_ptr<StencilViewModel> m_myViewModel;
    StencilPaletteHost *m_host = nullptr;
    StencilPaletteDelegate *m_delegate = nullptr;
    QRectF m_bounds;
    bool m_cursorSet = false;
    // A press on an unlocked graphic waits for a move (a drag) or a release (a selection).
    GraphicPtr m_pressedGraphic;
    QPoint m_pressPosition;
    GraphicPtr m_doubleClickedGraphic;
    std::vector<NotificationToken> m_contentTokens;
    DrawingCache m_drawingCache;
    ContextMenuHandler m_contextMenuHandler;
    DropHandler m_dropHandler;
    bool m_dropAccepted = false;
};
