#pragma once
// Floating palette windows: a tool window per open window record, showing its place's columns.
// Moving, resizing and closing a window update its record; closing it writes the window list.

#include "PaletteEnvironment.h"
#include "PaletteModel.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT PaletteWindow : public QWidget
{
    Q_OBJECT

public:
    PaletteWindow(const PaletteWindowData &record, PaletteModel &model, const PaletteEnvironment &environment);
    const QUuid &autosaveID() const { return m_autosaveID; }
    const PaletteContainerGroupPtr &group() const { return m_group; }
    PaletteModel *model() const { return m_model; }
    /// Shows the window's palettes for another window's model (its own is going away).
    void rehome(PaletteModel &model, const PaletteEnvironment &environment);

    /// The floating palette windows open now (shown or hidden).
    static QList<PaletteWindow *> paletteWindows();
    /// The first of them whose place holds the tool palette; null when none does.
    static PaletteWindow *toolWindow();
    /// Hides the window with all palette windows: its record keeps it as hidden, not closed.
    void hideWindow();

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void recordFrame();
    /// Rewrites the window's record with `state` and its frame, and writes the window list.
    void updateRecord(PaletteWindowState state);

    QUuid m_autosaveID;
    PaletteContainerGroupPtr m_group;
    PaletteModel *m_model;
    bool m_placed = false;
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

    /// The models of the document windows open now: floating windows whose model goes away move
    /// to another one, and go away with the last.
    void modelDidAppear(PaletteModel &model, const PaletteEnvironment &environment);
    void modelWillGoAway(PaletteModel &model);

private:
    struct Home
    {
        PaletteModel *model;
        PaletteEnvironment environment;
    };
    PaletteWindowControllerInterface *m_windowController;
    QList<Home> m_homes;
};
