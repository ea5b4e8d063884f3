#pragma once
// The tool palette as a floating strip in a corner of the visible canvas: a drag handle at the
// end that lies at the corner, the tool buttons, a divider and the "…" button with the tool
// palette's menu. Its length follows the number of tools shown; tools that do not fit the room
// the scroll view offers are left off from the end (and offered by the menu). A drag past a
// small hysteresis carries the strip to another corner (Alt during the drag turns it the other
// way); the release lays it into its corner and stores where it stands in the palette layout.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Palettes/ToolPaletteViewModel.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class CustomizePaletteToolsButton;
class PaletteModel;
class QToolButton;
class TavloViewModel;
class ToolView;
class VTModeController;
class WindowToolServices;
class ZoomScrollView;

class VANTATAVLOAPP_EXPORT ToolPaletteHostingView : public QWidget
{
    Q_OBJECT

public:
    using Location = ToolPaletteViewModel::Location;
    using Orientation = ToolPaletteViewModel::Orientation;

    /// Points the pointer must travel before a press on the strip drags it.
    static constexpr int Hysteresis = 8;

    /// The strip's thickness: a tool button's column with the drop strip's drawing on both sides.
    static int thickness();
    /// The length of the strip without its tools: handle, divider and the "…" button.
    static int endsLength();

    ToolPaletteHostingView(std::shared_ptr<PaletteModel> palettes, WindowToolServices &services,
                           VTModeController &modes, TavloViewModel *viewModel, QWidget *parent = nullptr);

    /// The palette layout's settings of the canvas tool palette.
    ToolPaletteViewModel &toolPaletteViewModel() const;
    Location location() const;
    /// Stores the corner, and whether the buttons run from the far end there.
    void setLocation(Location location);
    Orientation orientation() const;
    void toggleOrientation();
    bool isDragging() const { return m_dragging; }
    /// The tools left off for want of room.
    QList<int> hiddenTools() const;
    /// Fits the tools into `width` by `height` points of free canvas.
    void updateSize(double width, double height);
    QSize sizeHint() const override;
    /// Fits the tools into the room the enclosing scroll view offers and lays the strip into
    /// its corner.
    void fitIntoScrollView();
    /// The tool types of the buttons shown, in order.
    QList<int> shownToolTypes() const;
    /// Opens the options of a tool button's tool (the window installs it).
    std::function<void(ToolView &)> showToolOptions;
    /// The "…" button at the strip's far end from the handle.
    CustomizePaletteToolsButton *customizeButton() const { return m_customize; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZoomScrollView *scrollView() const;
    void rebuild();
    void layoutButtons();
    void showCurrentTool();
    void applyOrientation(Orientation orientation);
    /// Follows a change of the record made elsewhere (the menu turning the strip).
    void followRecord();
    void renewCustomizeButton();
    void observeRecord();
    void dragTo(const QPointF &global);
    /// Alt pressed or let go during a drag.
    void altChanged(bool held);
    void endDrag();

    std::shared_ptr<PaletteModel> m_palettes;
    WindowToolServices &m_services;
    VTModeController &m_modes;
    TavloViewModel *m_viewModel;
    QList<QToolButton *> m_buttons;
    CustomizePaletteToolsButton *m_customize = nullptr;
    Orientation m_laidOutOrientation = Orientation::vertical;
    bool m_followQueued = false;
    std::weak_ptr<ToolPaletteViewModel> m_observedRecord;
    NotificationToken m_recordToken;
    NotificationToken m_toolsToken;
    NotificationToken m_iconToken;
    bool m_dragging = false;
    bool m_pressed = false;
    QPoint m_pressOrigin;
    QPointF m_pressGlobal;
    Orientation m_pressOrientation = Orientation::vertical;
    bool m_altHeld = false;
    /// Watches the Alt key while a drag lasts.
    std::unique_ptr<QObject> m_altWatcher;
};
