#pragma once
// The application's side of the selection HUD: the floating bar of palette buttons shown next
// to the selection. The controller keeps the list of palette kinds the bar shows up to date
// while the selected graphics change and while text editing starts, tells whether one of the
// bar's popovers is open, and moves the bar to the frame the canvas area computes. Its view,
// `HudContainerView`, stands for a layer over the canvas area, but as a widget it covers the
// bar alone, so every click outside the bar goes through.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/SelectionHud/SelectionHUDView.h>
#include <TavloUI/SelectionHud/SelectionHUDViewControllerProtocol.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class SelectionHUDView;
class TavloViewModelInterface;
class VTSelection;

/// The transparent layer over the canvas that hosts the bar; only the bar takes the mouse.
/// The layer is an area of the parent widget (the canvas area); the widget itself lies over
/// the bar only, so that moving the bar repaints where it was and where it goes, and nothing
/// else of the canvas area (a mask over the whole layer would repaint all of the area around
/// the bar each time the bar moves).
class VANTATAVLOAPP_EXPORT HudContainerView : public QWidget
{
    Q_OBJECT

public:
    explicit HudContainerView(QWidget *parent = nullptr);
    /// The bar, or null when the container holds none.
    QWidget *bar() const;
    /// The layer's area in the parent's coordinates.
    QRect area() const { return m_area; }
    void setArea(const QRect &area);
    /// Puts the bar at `frame`, in the layer's coordinates (y down).
    void setBarFrame(const QRect &frame);
    /// Where the bar is in the layer, whether or not it shows.
    QRect barFrame() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Lays the widget over the bar, or makes it empty while no bar shows.
    void fitToBar();

    QRect m_area;
    QPoint m_barOrigin;
};

class VANTATAVLOAPP_EXPORT SelectionHudController : public QObject, public SelectionHUDViewControllerProtocol
{
    Q_OBJECT

public:
    SelectionHudController(const std::shared_ptr<TavloViewModelInterface> &viewModel, QObject *parent = nullptr);
    ~SelectionHudController() override;

    bool showingPopover() const override { return m_showingPopover; }
    void setShowingPopover(bool showing) override;
    const QList<PaletteType> &hudPaletteTypes() const override { return m_hudPaletteTypes; }
    /// Stores the list; tells readers only when it differs from the stored one.
    void setHudPaletteTypes(const QList<PaletteType> &types);
    /// Recomputes the list from the window's current selection (empty without a view model).
    void setPaletteTypes() override;

    /// Moves the bar: `frame` is in the container's coordinates with the origin at the bottom
    /// left and y growing upwards, as the placement arithmetic works.
    void setHudFrame(const QRectF &frame);
    /// The bar itself; callers read its size.
    SelectionHUDView *hudView() const { return m_bar; }
    /// The container covering the canvas area.
    HudContainerView *view() const { return m_container; }

signals:
    void hudPaletteTypesChanged();
    void showingPopoverChanged();

private:
    void rebuildButtons();
    void observePortfolio();
    /// Refreshes the window's graphic palettes (text editing began or ended).
    void refreshGraphicPalettes();
    const VTSelection *selection() const;
    GraphicList selectedGraphics() const;

    bool m_showingPopover = false;
    std::weak_ptr<TavloViewModelInterface> m_viewModel;
    QList<PaletteType> m_hudPaletteTypes;
    QPointer<HudContainerView> m_container;
    QPointer<SelectionHUDView> m_bar;
    NotificationToken m_editingBegan;
    /// Only from the start of typing that has an editor to its end.
    NotificationToken m_editingEnded;
    NotificationToken m_graphicsDidChange;
};
