#pragma once
// One square button of a tool list: the tool's picture, whether it is the current tool,
// whether it snaps back after one use ("1"), and an arrow when the tool has options. A plain
// click runs what the list gives it; a long press, a right click or a click on the arrow makes
// the tool current with nothing selected and opens the tool's options.

#include <TavloUI/Palettes/ToolPaletteViewModel.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QTimer>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>

class TavloViewModel;
class WindowControllerInterface;

class TAVLOUI_EXPORT ToolView : public QToolButton
{
    Q_OBJECT

public:
    /// A press held this long without moving further than `LongPressTravel` opens the options.
    static constexpr int LongPressMilliseconds = 500;
    static constexpr int LongPressTravel = 10;
    /// The width of the options popover's content.
    static constexpr int OptionsWidth = 300;

    ToolView(ToolType type, TavloViewModel *viewModel, bool onCanvas, QWidget *parent = nullptr);

    ToolType toolType() const { return m_type; }
    /// What a plain click runs.
    std::function<void()> onTap;
    /// Opens the options of this button's tool (the list decides where).
    std::function<void(ToolView &)> onShowOptions;

    /// Empties the selection, makes the tool current (not the divider) and opens the options.
    void runOptionsAction();
    /// Forgets the press in progress (it became a drag of the strip).
    void cancelLongPress();

    bool isCurrent() const;
    /// Current, and the tool gives way to another after one use.
    bool isOneShot() const;
    /// Drawn with the selected background.
    bool isSelected() const;
    /// Where the options arrow is drawn (empty for a tool without options).
    QRect optionsArrowRect() const;

    QSize sizeHint() const override;

    /// The side of the popover's arrow for a tool list shown as `record` says, `rightSidebar`
    /// when the list is not on the canvas and sits in the right sidebar.
    static Qt::Edge optionsEdge(const ToolPaletteViewModel &record, bool rightSidebar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    WindowControllerInterface *controller() const;

    ToolType m_type;
    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    bool m_onCanvas;
    bool m_hover = false;
    QTimer m_longPress;
    QPoint m_pressAt;
    bool m_pressConsumed = false;
};
