#pragma once
// The gradient editor of the fill palette: a bar showing the gradient, a diamond per colour
// stop and a tick per midpoint (where a stop's colour and the next one's mix half and half).
//
// Dragging a diamond moves its stop, dragging a tick its midpoint; a double click on the bar
// adds a red stop there; a diamond's menu deletes the stop (while more than two remain) or
// recolours it, a click on it opens the colour picker; a tick's menu puts the midpoint back
// halfway. The editor works on copies of the shown stops, never on the document's objects.
// With a drag session (setDragSession()) each move of a drag writes copies of the stops, sorted
// by location, so that the canvas shows them as they go, and the session's end puts the fills
// back; without one a drag only shows in the editor. Either way the drag is written once, at
// its end, and Escape during a drag puts the stops back and writes nothing. Each drag,
// addition, deletion or new colour is one
// undo step. Locations and midpoints stay within 0...1, and a midpoint between two stops at the
// same place keeps its value.

#include <TavloUI/Inspectors/Fill/FillStyleViewModel.h>
#include <TavloUI/PaletteControls/ControlBinding.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class ColorPickerPopover;
class QMenu;
class TavloViewModel;

class TAVLOUI_EXPORT GradientColorPicker : public QWidget
{
    Q_OBJECT

public:
    using StopsBinding = ControlBinding<MultipleValues<FillColorStops>>;
    /// The bar's height, a stop marker's side and a midpoint tick's height, by the palette
    /// control size.
    static double barHeight();
    static double markerSize();
    static double tickHeight();

    GradientColorPicker(StopsBinding stops, TavloViewModel *window, QWidget *parent = nullptr);
    ~GradientColorPicker() override;

    /// What a new colour for a shown stop does (the fill's recolouring).
    void setRecolor(std::function<void(const ColorStop &, const VTColor &)> recolor) { m_recolor = std::move(recolor); }
    /// The items of the bar's own menu.
    void setOptionsMenu(std::function<void(QMenu &)> options) { m_options = std::move(options); }
    /// What a drag does around its moves' writes: `begin` before the first, `end` after the
    /// last (the drag's own write comes after the end).
    void setDragSession(std::function<void()> begin, std::function<void()> end)
    {
        m_beginDrag = std::move(begin);
        m_endDrag = std::move(end);
    }
    /// The stops as the editor shows them (copies; during a drag, where the drag put them).
    const std::vector<std::shared_ptr<ColorStop>> &stops() const { return m_stops; }
    /// Where stop `index` and midpoint `index` are drawn, in the widget's coordinates.
    double stopX(size_t index) const;
    double midpointX(size_t index) const;

    /// The editor's menus, filled for stop or midpoint `index`.
    void stopMenu(QMenu &menu, size_t index);
    void midpointMenu(QMenu &menu, size_t index);
    /// Adds a red stop at `location` (0...1), one undo step.
    void addStop(double location);
    /// The colour picker over stop `index`.
    void openColorPicker(size_t index);
    ColorPickerPopover *colorPicker() const { return m_picker; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Target
    {
        size_t index = 0;
        bool midpoint = false;
    };
    void readStops();
    std::optional<Target> targetAt(double x) const;
    double width01() const;
    void applyDrag(double x);
    void cancelDrag();
    /// Writes copies of the shown stops, sorted by location, as the fill's stops.
    void write();
    /// The same, then shows the stops as the fill took them.
    void submit();
    void endSession();
    std::shared_ptr<const ColorStop> shownStop(size_t index) const;

    StopsBinding m_binding;
    TavloViewModel *m_window;
    std::vector<std::shared_ptr<ColorStop>> m_stops;
    std::function<void(const ColorStop &, const VTColor &)> m_recolor;
    std::function<void(QMenu &)> m_options;
    std::function<void()> m_beginDrag;
    std::function<void()> m_endDrag;
    bool m_sessionOpen = false;
    NotificationToken m_token;

    std::optional<Target> m_dragTarget;
    std::optional<QPointF> m_pressAt;
    bool m_dragMoved = false;
    std::vector<std::pair<double, double>> m_saved;
    size_t m_pickerIndex = 0;
    ColorPickerPopover *m_picker = nullptr;
};
