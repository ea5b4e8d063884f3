#pragma once
// The style widget: a row of style chits showing the styles of what the user works on. One
// chit carries every style of the first graphic (in its own one-cell matrix); one chit per
// kind of style that all the graphics share follows in the styles matrix. The document
// window's toolbar and the canvas area each hold one.
//
// Owners ask for refreshes with updateGraphics() whenever graphics or the selection change;
// refreshes are merged into one per turn of the event loop, wait until 0.2 seconds after the
// last script command began while scripts run, and are skipped while the widget is hidden.
// The shared kinds are worked out on the main thread, in request order, so the graphics are
// never read while the main thread changes them. Main thread only.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Controls/ControlHelpers.h>
#include <TavloUI/Styles/VTStyleCell.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <vector>

class QTimer;
class QWidget;
class TavloViewModelInterface;
class VTStyleMatrix;
class VTModel;
class VTStyleToolDelegate;

class TAVLOUI_EXPORT VTStyleWidgetController : public QObject
{
    Q_OBJECT

public:
    /// The name of the widget's layout.
    static constexpr const char *NibName = "StyleWidget";
    /// How long after the last script command began a refresh waits, in seconds.
    static constexpr double ScriptCommandDelay = ControlHelpers::ScriptCommandDelay;

    /// A controller with its view built.
    static std::unique_ptr<VTStyleWidgetController> styleWidgetController();
    explicit VTStyleWidgetController(QObject *parent = nullptr);
    /// Ends the timer; deletes the view unless someone else took it. A controller whose view
    /// was deleted by its new owner shows nothing more.
    ~VTStyleWidgetController() override;

    QString nibName() const { return QString::fromLatin1(NibName); }
    /// The widget: the all-styles view, then the styles view.
    QWidget *view() const { return m_view; }
    VTStyleMatrix *stylesMatrix() const { return m_stylesMatrix; }
    VTStyleMatrix *allStylesMatrix() const { return m_allStylesMatrix; }
    /// The views around the two matrices, which owners show and hide.
    QWidget *stylesMatrixView() const { return m_stylesMatrixView; }
    QWidget *allStylesMatrixView() const { return m_allStylesMatrixView; }

    /// Stops the deferred refresh; the controller refreshes no more.
    void invalidate();

    /// Appends a new chit of one kind (or 0xFFFFFF for all) of `graphic`.
    static void addCellStyle(int style, const GraphicPtr &graphic, std::vector<std::unique_ptr<VTStyleCell>> &cells);
    /// Puts the chits into the matrices: an all-styles chit first goes to the all-styles
    /// matrix, the others fill the styles matrix from the left; the rest of it shows nothing.
    void updateStylesMatrixWithMutableCells(std::vector<std::unique_ptr<VTStyleCell>> cells);
    /// Shows the styles of these graphics. Plain groups are left out; tables count only
    /// when every graphic taken is a table.
    void setGraphics(const GraphicList &graphics);

    /// The window's view model (held weakly) and its controller, which serialises dragged
    /// styles and knows the current tool (it must outlive the widget or be cleared first).
    void setViewModel(const std::shared_ptr<TavloViewModelInterface> &viewModel, VTStyleToolDelegate *windowController);
    std::shared_ptr<TavloViewModelInterface> viewModel() const { return m_viewModel.lock(); }
    /// Finds the graphics to show: those of a data source holding the focus, else the
    /// inspected tool's prototype, else the selection, else the canvas background.
    void performQueuedUpdate();
    /// The window holding the keyboard focus in the widget's window, or null.
    QWidget *styleMatrixWindow() const;
    /// Asks for a refresh on behalf of `window` (nothing for another window).
    void updateGraphics(QWidget *window);
    /// Registers one refresh for the next turn of the event loop.
    void update();
    bool updateQueued() const { return m_updateQueued; }
    void setUpdateQueued(bool queued) { m_updateQueued = queued; }
    /// The pending deferred refresh.
    QTimer *deferredUpdateTimer() const { return m_deferredUpdateTimer; }

    /// The StyleType kinds every graphic shares with the first one. The first graphic's canvas
    /// (else `shownCanvas`, for graphics on no canvas such as the canvas background itself)
    /// tells whether it is the canvas background, which offers fill, stroke and image only.
    static StyleTypeMask stylesForGraphics(const GraphicList &graphics, VTModel *shownCanvas = nullptr);

private:
    QPointer<QWidget> m_view;
    VTStyleMatrix *m_stylesMatrix = nullptr;
    VTStyleMatrix *m_allStylesMatrix = nullptr;
    QWidget *m_stylesMatrixView = nullptr;
    QWidget *m_allStylesMatrixView = nullptr;
    QTimer *m_deferredUpdateTimer = nullptr;
    bool m_updateQueued = false;
    bool m_invalidated = false;
    std::weak_ptr<TavloViewModelInterface> m_viewModel;
    VTStyleToolDelegate *m_windowController = nullptr;
};
