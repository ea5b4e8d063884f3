#pragma once
// A grid of style chits (one row, or one column) with the selection rules of the style widget
// and chit dragging. A click selects one chit, a drag across chits selects a range, Ctrl
// toggles a chit, Shift extends from the first chit selected; a drag that starts on a chit
// drags its style (or the styles of every selected chit when it is one of them) as a style
// property list; a double click brings up the inspectors of the chit's kinds.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Styles/VTStyleCell.h>

#include <QtCore/QSet>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VTStyleToolDelegate;

class TAVLOUI_EXPORT VTStyleMatrix : public QWidget
{
    Q_OBJECT

public:
    /// The drag format of styles: a binary style property list.
    static const QString GraphicStyleType;
    /// What a double click asks for: the identifiers of the inspectors to bring up.
    using InspectorPresenter = std::function<void(const QSet<QString> &)>;

    /// A ready drag of chits: the data, the image and the image's origin in the matrix.
    struct StyleDrag
    {
        QByteArray data;
        QImage image;
        QPointF origin;
    };

    explicit VTStyleMatrix(QWidget *parent = nullptr);
    ~VTStyleMatrix() override;

    void setIsHorizontal(bool horizontal);
    bool isHorizontal() const { return m_horizontal; }

    // Cells ---------------------------------------------------------------------------------
    /// Replaces every cell by `rows` x `columns` new empty chits.
    void renewRows(int rows, int columns);
    int numberOfRows() const { return int(m_cells.size()); }
    int numberOfColumns() const { return m_cells.empty() ? 0 : int(m_cells.front().size()); }
    /// Null outside the matrix.
    VTStyleCell *cellAtRow(int row, int column) const;
    /// Puts `cell` at a place inside the matrix (ignored outside it).
    void putCell(std::unique_ptr<VTStyleCell> cell, int row, int column);
    QSize cellSize() const { return m_cellSize; }
    void setCellSize(const QSize &size);
    QRect cellFrameAtRow(int row, int column) const;
    /// The row and column under a point of the matrix (may lie outside the matrix).
    QPoint cellPositionAtPoint(const QPointF &point) const;

    /// The chits that are on, row by row and column by column.
    std::vector<VTStyleCell *> selectedCells() const;
    VTStyleCell *selectedCell() const;
    void deselectAllCells();

    // Tool tips --------------------------------------------------------------------------------
    void addToolTipRect(const QRect &rect, VTStyleCell *cell);
    void removeAllToolTips();
    /// The tool tip of the chit whose tool-tip rectangle holds `point`, or none.
    std::optional<QString> toolTipAtPoint(const QPoint &point) const;

    // Dragging and inspectors ---------------------------------------------------------------
    /// The style of the chit at row and column (or of every selected chit when that chit is
    /// selected), serialised by the style tool delegate, with its drag image. None without a
    /// chit there, without a delegate, or when the delegate writes no data.
    std::optional<StyleDrag> styleDragForCellAtRow(int row, int column, const QPointF &offset) const;
    /// Starts dragging the chit at row and column (see styleDragForCellAtRow()).
    void dragCellAtRow(int row, int column, const QPointF &pressPoint, const QPointF &offset);
    VTStyleToolDelegate *styleToolDelegate() const { return m_styleToolDelegate; }
    /// The delegate must outlive the matrix or be cleared first.
    void setStyleToolDelegate(VTStyleToolDelegate *delegate) { m_styleToolDelegate = delegate; }
    /// The inspector identifiers for a chit's kinds, in the order the kinds are checked.
    static QStringList preferredInspectorIdentifiers(qint64 cellStyle);
    /// Brings up the inspectors of the chit's kinds through the presenter.
    void showPreferredInspectors(const VTStyleCell &cell);
    /// Who brings up inspectors for every matrix (the main window's inspector registry).
    static void setInspectorPresenter(InspectorPresenter presenter);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    /// Runs the drag; the default starts a QDrag that copies.
    virtual void startDrag(const StyleDrag &drag, const QPointF &pressPoint);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Tracking { Idle, Pending, Selecting };

    QPoint clampedCell(const QPointF &point) const;
    void beginSelectionTracking();
    void trackSelectionTo(const QPointF &point);
    void endSelectionTracking();

    std::vector<std::vector<std::unique_ptr<VTStyleCell>>> m_cells;
    QSize m_cellSize{36, 36};
    bool m_horizontal = true;
    VTStyleToolDelegate *m_styleToolDelegate = nullptr;
    std::vector<std::pair<QRect, VTStyleCell *>> m_toolTips;

    // The click being tracked.
    Tracking m_tracking = Tracking::Idle;
    QPointF m_downPoint;
    QPoint m_downCell;
    bool m_shift = false;
    std::vector<QPoint> m_selectedAtClick;
};
