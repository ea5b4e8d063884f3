#pragma once
// The palette sidebars of a document window: the window's palette model, and a split view of the
// left sidebar's columns, the canvas and the right sidebar's columns, each column an item of its
// own shown in the rounded style, with the palette toolbar (zoom, selection status, style tray)
// under the canvas.
// It is the palette model's delegate and serves the palettes' requests to the window (hiding a
// column, closing popovers). A sidebar follows its place: columns that come, go or change show
// at once, in this window and in every other window that takes the stored layout over.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "VTSplitView.h"

#include <TavloUI/PaletteChrome/RoundedPaletteSidebar.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <Vanta/Plist.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>

#include <functional>
#include <memory>
#include <optional>

class InspectorViewsPlaced;
class QAbstractScrollArea;
class QMainWindow;
class PaletteContainerView;
class PaletteSidebarHost;
class PaletteToolbar;

class VANTATAVLOAPP_EXPORT PaletteSidebars : public QObject,
                                              public PaletteModelChange,
                                              public PaletteWindowControllerInterface
{
    Q_OBJECT

public:
    /// Puts the window's central widget (the canvas) between the two sidebars.
    PaletteSidebars(QMainWindow &window, TavloViewModelInterface *viewModel = nullptr);
    ~PaletteSidebars() override;

    PaletteModel &paletteModel() { return *m_model; }
    /// The palette model as the window's view model holds it.
    const std::shared_ptr<PaletteModel> &sharedPaletteModel() const { return m_model; }
    QSplitter *splitter() const { return m_splitter; }
    /// The split view items of a sidebar's columns, left to right (one item holding the drop
    /// area while the sidebar has no columns).
    QList<QWidget *> sidebarColumns(bool left) const;
    /// The views of a sidebar's columns, left to right.
    QList<PaletteContainerView *> columnViews(bool left) const;
    /// Whether a sidebar shows beside the canvas (a column hidden on its own aside).
    bool sidebarShown(bool left) const { return m_side[left ? 0 : 1].shown; }
    /// Shows or hides all columns of a sidebar; columns made anew follow.
    void setSidebarShown(bool left, bool shown);
    /// The strip under the canvas: zoom controls, selection status and style tray.
    PaletteToolbar *paletteToolbar() const;
    /// The row that holds that strip between the dividers' grab handles: the window's status
    /// bar. It floats over the bottom of the canvas, as wide as the canvas pane and as high as
    /// it likes to be, `statusBarBottomOffset` above the pane's bottom.
    QWidget *paletteToolbarRow() const { return m_toolbarRow; }
    /// The room between the status bar and the canvas's horizontal scroller.
    static constexpr int statusBarGap = 3;
    /// How far the status bar's bottom stays above the canvas pane's bottom: the height of the
    /// canvas's horizontal scroller (none while it is hidden) and the gap; 0 without a canvas.
    int statusBarBottomOffset() const;
    /// The status bar's frame in the canvas pane while it shows; empty while it is hidden.
    QRect statusBarFrame() const;
    /// The row of the ruler bar's palettes above the canvas.
    QWidget *rulerAccessory() const { return m_rulerAccessory; }
    /// The width both sidebars take when they show.
    int sidebarsWidth() const;
    /// Hands a new view model to the palettes (null: none).
    void setViewModel(TavloViewModelInterface *viewModel);
    /// The window became key: the stored floating palette windows open (the first time in a
    /// run), and every floating palette window and detached palette panel serves this window.
    void updateFloatingPalettes();

    /// Adds the window's palette view states (selected tabs, compact columns, collapsed groups)
    /// to its restorable state.
    void encodeViewState(PlistDictionary &state) const;
    /// Takes the restored view states over; then the palettes apply them.
    void restoreViewState(const PlistDictionary &state);

    void paletteContainersChanged(PaletteModel &model) override;
    void onCanvasToolPaletteChanged(PaletteModel &model) override;
    /// Who shows or removes the tool strip on the canvas when the tool palette moves there
    /// or away (the window controller).
    void setCanvasToolPaletteHandler(std::function<void()> handler) { m_canvasToolPaletteChanged = std::move(handler); }
    /// Opens the palette of `type` alone in a popover under `anchor` (a toolbar button), or
    /// closes that popover when it is open; answers the popover opened, or null.
    QWidget *toggleToolbarPalettePopover(PaletteType type, QWidget *anchor);
    /// Opens the palette of `type` alone in a popover at the right side of `area` (window
    /// coordinates); answers the popover.
    QWidget *openPalettePopover(PaletteType type, const QRect &area);
    void collapseSplitViewItem(const PaletteContainer &container) override;
    void closeAllPopovers() override;
    /// Closes every popover of the window that shows a palette of the type (its raw value).
    void closePopover(const QString &paletteType);
    /// Closes every palette popover of this window (as the window is resized).
    void closePopoverPalettes();

    /// The sidebar column of the tool palette (the left sidebar first), or null.
    QWidget *toolColumn() const;
    /// The tool palette's column while the tools are placed in the sidebar, or null: on the
    /// canvas or floating, the column stays folded away.
    QWidget *placedToolColumn() const;
    /// Whether the tool palette shows nowhere: neither its column nor its floating window.
    bool toolsHidden() const;
    /// Hides or shows the tool palette's column; without one, closes or opens its floating window.
    void setToolsHidden(bool hidden);
    /// Whether the tool palette shows in a sidebar column.
    bool sidebarTools() const;
    /// What a tool button's options popover is shown with.
    PaletteEnvironment toolOptionsEnvironment() { return environmentFor(nullptr); }
    /// Puts the tool palette into the sidebars (the floating and canvas placements end), or
    /// folds its column away.
    void setSidebarTools(bool inSidebar);
    /// Who makes the views of the stencil palettes (the window controller); none: no views.
    void setStencilViewProviders(std::function<QWidget *()> browser, std::function<QWidget *(const QUrl &)> single)
    {
        m_stencilBrowser = std::move(browser);
        m_singleStencil = std::move(single);
    }
    QWidget *stencilBrowserView() override { return m_stencilBrowser ? m_stencilBrowser() : nullptr; }
    QWidget *singleStencilView(const QUrl &url) override { return m_singleStencil ? m_singleStencil(url) : nullptr; }

    /// Where the widths a person gives the sidebars are kept, for every window.
    static inline const QString SplitViewAutosaveName = QStringLiteral("palette_splitview");
    /// The width of each divider's grab area.
    static constexpr int dividerGrabWidth = SplitView::dividerGrabWidth;
    /// The column width at which moving a divider compacts the column beside it, or expands it:
    /// room for two drop strips and the tool palette.
    static double compactionThreshold();
    /// The palette column that the divider before split view item `index` compacts: the column
    /// on the divider's side away from the canvas (left of a divider left of the canvas, right
    /// of one right of it); null for a tool column, the canvas or none.
    RoundedPaletteSidebar *columnBesideDivider(int index) const;
    /// Compacts the column beside divider `index` when the divider at `position` leaves it
    /// narrower than the threshold, or expands a compact one left wider than it.
    void dividerMoved(int position, int index);
    /// Switches the column beside divider `index` between its compact and its full form.
    void toggleCompactColumn(int index);

    /// Whether the right sidebar shows beside the canvas with a column of inspector palettes.
    bool inspectorSidebarShown() const;

    /// The narrowest canvas the sidebars leave beside them when they show.
    static constexpr int minimumCanvasWidth = 480;

signals:
    void inspectorSidebarShownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// One sidebar: the record view that follows its place, and the split view items of its
    /// columns, which stay while the number of columns does.
    struct Side
    {
        QPointer<PaletteSidebarHost> host;
        QList<QPointer<QScrollArea>> items;
        bool shown = true;
    };
    /// The window's popovers of the palette type (every one when it is empty) close.
    void closeWindowPopovers(const QString &paletteType);
    void updateInspectorSidebarShown();
    void fitSidebars();
    /// Puts a sidebar's column views into its split view items, one each.
    void placeColumns(bool left, const QList<QWidget *> &views);
    /// Shows each column item while its sidebar shows and its column is not hidden.
    void updateColumnItems(bool left);
    /// The view in split view item `index` when it is a palette column, or null.
    PaletteContainerView *containerViewAt(int index) const;
    /// The split view index of the column that the divider before item `index` compacts, or -1.
    int columnIndexBesideDivider(int index) const;
    /// Gives the column items whose form changed the width of that form, from the canvas
    /// (a column is never cut off, nor the canvas left short of what a compacted column gave
    /// back). Waits while a divider is dragged. False while a column has not laid itself out.
    bool fitChangedColumns();
    void fitChangedColumnsSoon();
    /// The width a column item needs for its column as it is now (0: not laid out yet).
    int wantedWidth(QScrollArea *item) const;
    void limitColumnItem(QScrollArea *item) const;
    /// Stores the columns' widths under the split view's autosave name.
    void rememberSidebarWidths();
    /// The widths last stored, for the columns each sidebar has now; empty when none apply.
    std::optional<QList<int>> rememberedSizes(int total) const;
    PaletteEnvironment environmentFor(const PaletteContainerGroupPtr &group);
    void showSidebars();
    void makeToolbar();
    /// The canvas's scroll view, or null.
    QAbstractScrollArea *canvasScrollView() const;
    /// Puts the status bar in its place over the canvas, in front of it.
    void placeStatusBar();
    void placeInspectors();

    QPointer<QMainWindow> m_window;
    std::shared_ptr<PaletteModel> m_model;
    TavloViewModelInterface *m_viewModel;
    std::unique_ptr<InspectorViewsPlaced> m_inspectorsPlaced;
    QPointer<QSplitter> m_splitter;
    QPointer<QWidget> m_canvasPane;
    QPointer<QWidget> m_rulerAccessory;
    QPointer<PaletteToolbar> m_toolbar;
    QPointer<QWidget> m_toolbarRow;
    /// The status bar's height the canvas's tool strip keeps clear of (0: none).
    int m_statusBarHeightGiven = 0;
    Side m_side[2];
    /// A divider is being dragged: fits wait for the button to be let go.
    bool m_dividerDragged = false;
    /// Column items whose column switched its form and wait to take its width.
    QList<QPointer<QScrollArea>> m_fitPending;
    bool m_userArranged = false;
    bool m_inspectorSidebarShown = false;
    std::function<QWidget *()> m_stencilBrowser;
    std::function<QWidget *(const QUrl &)> m_singleStencil;
    std::function<void()> m_canvasToolPaletteChanged;
};
