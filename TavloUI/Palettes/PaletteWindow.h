#pragma once
// Floating palette windows: a tool window per open window record, showing its place's columns.
// Moving, resizing and closing a window update its record; closing it writes the window list.

#include "PaletteEnvironment.h"
#include "PaletteModel.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>

#include <optional>
#include <QtWidgets/QWidget>

class PaletteWindowContainerView;

class TAVLOUI_EXPORT PaletteWindow : public QWidget
{
    Q_OBJECT

public:
    PaletteWindow(const PaletteWindowData &record, PaletteModel &model, const PaletteEnvironment &environment);
    const QUuid &autosaveID() const { return m_autosaveID; }
    const PaletteContainerGroupPtr &group() const { return m_group; }
    PaletteModel *model() const { return m_model; }
    TavloViewModelInterface *viewModel() const { return m_viewModel; }
    /// Shows the window's palettes for the document window of `model` and `environment` (the
    /// one that became key, or another when the window's own goes away): its content is made
    /// anew unless it already serves that view model, palette model and window controller.
    void updateViewModel(PaletteModel &model, const PaletteEnvironment &environment);

    /// The floating palette windows open now (shown or hidden).
    static QList<PaletteWindow *> paletteWindows();
    /// The first of them whose place holds the tool palette; null when none does.
    static PaletteWindow *toolWindow();
    /// Hides the window with all palette windows: its record keeps it as hidden, not closed.
    void hideWindow();
    /// Quitting the application closes no record: the floating windows go as they are (and
    /// open again from their records should the quit be cancelled). Installed once.
    static void keepRecordsAtQuit();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setContent(PaletteModel &model, const PaletteEnvironment &environment);
    void recordFrame();
    /// `size`, no larger than the screen's room for the window and its frame.
    QSize fittedToScreen(const QSize &size) const;
    /// Whether the window's height is the person's rather than its content's: a palette of
    /// the window takes what height it gets, or the window holds the tool palette.
    bool followsWindowHeight() const;
    /// Grows the window to its content's size hint while it follows its content.
    void followContent();
    /// Rewrites the window's record with `state` and its frame, and writes the window list.
    void updateRecord(PaletteWindowState state);

    QUuid m_autosaveID;
    PaletteContainerGroupPtr m_group;
    PaletteModel *m_model;
    TavloViewModelInterface *m_viewModel = nullptr;
    PaletteWindowControllerInterface *m_windowController = nullptr;
    bool m_placed = false;
    /// Whether the window grows with its content (until the person resizes it).
    bool m_followsContent = true;
    /// The window's columns.
    QPointer<PaletteWindowContainerView> m_content;
    QSize m_sizeAsked;
};

/// Opens the floating windows of the palette models (one per process; installed at start-up).
class TAVLOUI_EXPORT PaletteWindowOpener : public PaletteWindowPresenter
{
public:
    /// The services and view model new windows hand to their palettes.
    explicit PaletteWindowOpener(PaletteWindowControllerInterface *windowController = nullptr)
        : m_windowController(windowController)
    {
    }
    void openWindow(const PaletteWindowData &record, PaletteModel &model, TavloViewModelInterface *viewModel,
                    std::optional<QPointF> startPoint) override;
    void closeWindowShowing(const QUuid &groupId) override;
    void setWindowController(PaletteWindowControllerInterface *controller) { m_windowController = controller; }

    /// The models of the document windows open now, with what their palettes are given (a
    /// model seen before has its environment replaced): floating windows whose model goes away
    /// move to the window that was key most recently, and go away with the last, to open again
    /// with the next document window of the run.
    void modelDidAppear(PaletteModel &model, const PaletteEnvironment &environment);
    void modelWillGoAway(PaletteModel &model);
    /// The document window of `model` became key: opens the stored floating windows (the first
    /// time in a run) and points every floating window at that window.
    void updateFloatingPalettes(PaletteModel &model);
    /// What the palettes of the document window that was key most recently are given; none
    /// while no document window is open.
    std::optional<PaletteEnvironment> keyEnvironment() const;

private:
    struct Home
    {
        PaletteModel *model;
        PaletteEnvironment environment;
    };
    PaletteWindowControllerInterface *m_windowController;
    QList<Home> m_homes;
};

/// Opens `palettes` in a new floating palette window at `screenPoint` and takes them out of the
/// group and column they came from.
TAVLOUI_EXPORT void detachPalettesToWindow(const PaletteList &palettes, PaletteModel &model, const QUuid &fromGroup,
                                           const QUuid &fromContainer, const QPointF &screenPoint,
                                           const PaletteEnvironment &environment);
/// Opens `group` itself in a new floating palette window at `screenPoint` and takes it out of the
/// column it came from.
TAVLOUI_EXPORT void detachGroupToWindow(const PaletteGroupPtr &group, PaletteModel &model, const QUuid &fromContainer,
                                        const QPointF &screenPoint, const PaletteEnvironment &environment);
