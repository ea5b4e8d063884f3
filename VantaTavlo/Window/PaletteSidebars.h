#pragma once
// The palette sidebars of a document window: the window's palette model, and a split view of
// left sidebar, canvas and right sidebar whose sidebars show the columns of the model's places in
// the rounded style, with the palette toolbar (zoom, selection status, style tray) under the canvas.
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

class InspectorViewsPlaced;
class QMainWindow;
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
    QWidget *leftSidebar() const;
    QWidget *rightSidebar() const;
    /// The strip under the canvas: zoom controls, selection status and style tray.
    PaletteToolbar *paletteToolbar() const;
    /// The row that holds that strip between the dividers' grab handles.
    QWidget *paletteToolbarRow() const { return m_toolbarRow; }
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
    /// The column width at which moving a divider compacts the column beside it, or expands it.
    static constexpr double compactionThreshold = 2 * 2 + RoundedPaletteSidebar::toolPaletteWidth;
    /// The palette column that divider `index` of the split view compacts: the left sidebar's
    /// innermost column for the divider left of the canvas, the right sidebar's for the other;
    /// null for a tool column or none.
    RoundedPaletteSidebar *columnBesideDivider(int index) const;
    /// Compacts the column beside divider `index` when the divider at `position` leaves it
    /// narrower than the threshold, or expands a compact one left wider than it.
    void dividerMoved(int position, int index);
    /// Switches the column beside divider `index` between its compact and its full form.
    void toggleCompactColumn(int index);
    /// Gives the sidebar beside divider `index` the width its columns take now, from the canvas
    /// (after a divider drag or double click switched a column's form, so that a column is
    /// never cut off, nor the canvas left short of what a compacted column gave back).
    /// False while the sidebar has not laid itself out yet.
    bool fitSidebarBesideDivider(int index);

    /// Whether the right sidebar shows beside the canvas with a column of inspector palettes.
    bool inspectorSidebarShown() const;

    /// The narrowest canvas the sidebars leave beside them when they show.
    static constexpr int minimumCanvasWidth = 480;

signals:
    void inspectorSidebarShownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The window's popovers of the palette type (every one when it is empty) close.
    void closeWindowPopovers(const QString &paletteType);
    void updateInspectorSidebarShown();
    void fitSidebars();
    void fitSidebarSoon(int index);
    /// Stores the sidebars' widths under the split view's autosave name.
    void rememberSidebarWidths();
    PaletteEnvironment environmentFor(const PaletteContainerGroupPtr &group);
    void showSidebars();
    void makeToolbar();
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
    QPointer<QScrollArea> m_leftPane;
    QPointer<QScrollArea> m_rightPane;
    /// The divider (1 or 2) whose drag under way switched the form of the column beside it.
    int m_formSwitchedByDrag = 0;
    /// The divider whose sidebar waits to be fitted to its columns.
    int m_fitPending = 0;
    QPointer<PaletteSidebarHost> m_left;
    QPointer<PaletteSidebarHost> m_right;
    bool m_userArranged = false;
    bool m_inspectorSidebarShown = false;
    std::function<QWidget *()> m_stencilBrowser;
    std::function<QWidget *(const QUrl &)> m_singleStencil;
    std::function<void()> m_canvasToolPaletteChanged;
};
