#pragma once
// The colours of one colour list as a grid of small square chits. A click on a chit sets the
// colour; the context menu renames, removes and adds colours and makes, renames and deletes
// lists; a chit dragged to another place in the grid moves the colour there; an editable list
// ends with a plus button that appends the current colour.
//
// A drag records where it started (the drag state), so that a drop on the grid's own list moves
// the colour under its own name. The record is cleared whenever the drag ends, wherever it
// ended: a later drop of a colour from elsewhere is then never taken for a move.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class ColorInspectorViewModel;
class ColorList;
class QMenu;
class QPainter;
class QPalette;
class QMimeData;
class TavloViewModel;

/// One drag-and-drop gesture over a grid.
struct TAVLOUI_EXPORT ColorGridDragState
{
    std::shared_ptr<ColorList> sourceList;
    QString sourceColorName;
    std::shared_ptr<ColorList> destinationList;
    int destinationIndex = -1;

    void reset() { *this = ColorGridDragState(); }
    void clearDestination()
    {
        destinationList.reset();
        destinationIndex = -1;
    }
};

namespace ColorGridMenuItems {
/// The context menu of a colour list, for the colour of `key` (empty: the list's own menu, with
/// the list items only): rename, remove or add a colour; "New List…" when `showAddListAction`;
/// rename or delete a list of the user's other than the favourites.
TAVLOUI_EXPORT QMenu *menu(QWidget *owner, const std::shared_ptr<ColorList> &list, const QString &key,
                           const ControlBinding<MultipleValues<VTColor>> &color,
                           const std::shared_ptr<ColorInspectorViewModel> &model, bool showAddListAction);
/// The name of a colour's space for the colours made of components; empty for the others.
TAVLOUI_EXPORT QString spaceName(const VTColor &color);
} // namespace ColorGridMenuItems

class TAVLOUI_EXPORT ColorGrid : public QWidget
{
    Q_OBJECT

public:
    using ColorBinding = ControlBinding<MultipleValues<VTColor>>;
    /// `showAddListAction`: whether the menu offers "New List…".
    ColorGrid(std::shared_ptr<ColorList> list, ColorBinding color, bool showAddListAction, TavloViewModel *viewModel,
              QWidget *parent = nullptr);
    ~ColorGrid() override;

    const std::shared_ptr<ColorList> &list() const { return m_list; }
    const ColorGridDragState &dragState() const { return m_drag; }

    /// The chit side and the cell pitch (chit and 1-point gap) at the palette control size.
    static int chitSide();
    static int cellPitch() { return chitSide() + 1; }
    /// Draws one chit: the colour in a rounded square with a hairline border.
    static void paintChit(QPainter &painter, const QRectF &chit, const std::optional<VTColor> &color, bool enabled,
                          const QPalette &palette);

    /// The cell of key `index`, of the plus button, in the grid's coordinates (empty when there
    /// is none).
    QRect cellRect(int keyIndex) const;
    QRect addButtonRect() const;
    /// The key index of the cell under `point`, or -1.
    int keyAt(const QPoint &point) const;
    /// Where a drop at `point` would put the colour.
    int insertionIndex(const QPoint &point) const;

    /// The context menu for the cell of `key` (empty: the list's own).
    QMenu *contextMenu(const QString &key);

    /// The steps of a drag, as the mouse and the drop events run them.
    void beginDrag(int keyIndex);
    bool dragMoved(const QPoint &point);
    void dragLeft();
    bool drop(const QPoint &point, const QMimeData &data);
    void endDrag();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;

private:
    /// The grid's cells in order: a key's index, the drop indicator (-2) or the plus button (-3).
    std::vector<int> cells() const;
    QRect rectOfCell(int position) const;
    int columnCount() const;
    std::shared_ptr<ColorInspectorViewModel> colorViewModel() const;
    std::optional<VTColor> singleColor() const;
    void chooseKey(int keyIndex);
    void addCurrentColor();
    void listChanged();

    std::shared_ptr<ColorList> m_list;
    QStringList m_keys;
    ColorBinding m_color;
    bool m_showAddListAction;
    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    ColorGridDragState m_drag;
    std::optional<QPoint> m_pressAt;
    /// The key of the chit pressed, while the button is down.
    std::optional<QString> m_pressKey;
    bool m_pressOnAdd = false;
    NotificationToken m_listToken;
    NotificationToken m_colorToken;
};
