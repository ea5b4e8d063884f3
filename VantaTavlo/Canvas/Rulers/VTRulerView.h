#pragma once
// A ruler of the canvas's scroll view: along the top (horizontal) or down the left side
// (vertical). It counts in the canvas's display units from the ruler origin, at the zoom of
// the canvas view, and offers a context menu to hide the rulers, pick their units and move
// their origin. A press that drags into the canvas drags out a new guide.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Scale/DistanceUnit.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class OriginDrag;
class QMenu;
class RulerGuideDrag;
class TavloView;
class UnitsViewModel;
class VTModel;
class ZoomScrollView;

class VANTATAVLOAPP_EXPORT VTRulerView : public QWidget
{
    Q_OBJECT

public:
    /// Thickness of the rule, and of the horizontal ruler's marker band above it.
    static constexpr int RuleThickness = 16;
    static constexpr int HorizontalMarkerThickness = 2;

    VTRulerView(ZoomScrollView *scrollView, Qt::Orientation orientation);
    ~VTRulerView() override;

    Qt::Orientation orientation() const { return m_orientation; }
    /// The width (vertical) or height (horizontal) the ruler takes.
    int requiredThickness() const;

    /// The canvas position (canvas points) at a ruler coordinate (window units), and back.
    double canvasPositionAt(double rulerCoordinate) const;
    double rulerCoordinateOf(double canvasPosition) const;

    /// The ruler's context menu, filled afresh ("Hide Rulers", "Ruler Units", "Origin", "Guides").
    QMenu *contextMenu();
    /// Adds the "Ruler Units" submenu to `menu`: the display units of the canvas of `canvasView`,
    /// the current ones checked. A choice sets them and undoes as "Ruler Units". The rulers' menu
    /// and the canvas's context menu both offer it.
    static QMenu *addRulerUnitsMenu(QMenu *menu, TavloView *canvasView);

    /// Moves a line echoing a moving selection from one ruler coordinate to another (-1: none).
    void moveRulerline(double from, double to);
    /// The ruler coordinates of the lines shown.
    const std::vector<double> &rulerlines() const { return m_rulerlines; }
    /// The guide being pulled out of the ruler, if any.
    RulerGuideDrag *guideDrag() const { return m_guideDrag.get(); }

    static QColor rulerViewBackgroundColor();
    static QColor rulerViewHashMarkColor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// The canvas point (canvas points) under a global pointer position.
    QPointF canvasPointAt(const QPointF &globalPosition) const;

    static void unitsMenuItemChosen(TavloView *canvasView, DistanceUnit unit);
    /// The "Guides" submenu of the context menu: the canvas's guide commands.
    void addGuidesMenu();
    void refreshRulers();
    static void refreshRulers(TavloView *canvasView);
    /// The units view model of the canvas's window, whose origin commands the menu offers.
    std::shared_ptr<UnitsViewModel> unitsViewModel() const;
    VTModel *model() const;

    QPointer<ZoomScrollView> m_scrollView;
    Qt::Orientation m_orientation;
    QPointer<QMenu> m_menu;
    std::vector<double> m_rulerlines;
    std::unique_ptr<RulerGuideDrag> m_guideDrag;
};

// The square where the rulers meet; it shows the origin mark. Dragging from it onto the
// canvas moves the ruler origin to where the pointer is let go; a faint cross-hair follows
// the pointer meanwhile.
class VANTATAVLOAPP_EXPORT VTZoomCornerView : public QWidget
{
    Q_OBJECT

public:
    explicit VTZoomCornerView(QWidget *parent = nullptr);
    ~VTZoomCornerView() override;

    TavloView *client() const { return m_client.data(); }
    void setClient(TavloView *client) { m_client = client; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<TavloView> m_client;
    std::unique_ptr<OriginDrag> m_originDrag;
};
