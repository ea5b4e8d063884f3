#pragma once
// The Edit menu's answers while a stencil's canvas has focus: Copy puts the selected graphics on
// the clipboard; Cut and Delete take them out of a stencil the user may change, as a step of the
// stencil's own undo history, and save the stencil at once (safely: a failed write leaves the
// file as it was); Undo and Redo walk that history, saving after each step.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class StencilPaletteView;
class StencilViewDataSource;
class VTIStencilPresenter;

class VANTATAVLOAPP_EXPORT StencilEditCommands : public QObject
{
    Q_OBJECT

public:
    /// Answers for `view` (and its children) through `router`; lives as long as the view.
    StencilEditCommands(StencilPaletteView &view, VTIStencilPresenter &presenter, CommandRouter &router);
    /// The same for another view of the stencil's graphics: `selection` answers the selected
    /// graphics, `clearSelection` empties that selection after they were taken out.
    StencilEditCommands(QWidget &widget, std::function<GraphicList()> selection, std::function<void()> clearSelection,
                        VTIStencilPresenter &presenter, CommandRouter &router);
    /// For a grid or list of the window's stencils: Copy, Cut and Delete are the data source's,
    /// on the graphics picked there (also on canvases no stencil file holds: the document's
    /// symbols, the search results); Undo and Redo walk the stencil's history when `presenter`
    /// keeps one open.
    StencilEditCommands(QWidget &widget, StencilViewDataSource &dataSource, VTIStencilPresenter *presenter,
                        CommandRouter &router);
    ~StencilEditCommands() override;

    /// Whether the stencil's file may be changed: not a built-in stencil, not read-only, its
    /// file and folder writable.
    bool isWritable() const;
    void copy();
    void cut();
    void deleteSelection();
    void undo();
    void redo();

private:
    void addCommands(QWidget &widget, CommandRouter &router);
    /// Undo and Redo of the stencil's own history.
    void addHistoryCommands();
    bool remove(const QString &actionName);
    /// One step back (or forward) in the stencil's history, then the save.
    void replay(bool undoing);
    void save();

    QPointer<QWidget> m_widget;
    std::function<GraphicList()> m_selection;
    std::function<void()> m_clearSelection;
    QPointer<StencilViewDataSource> m_dataSource;
    QPointer<VTIStencilPresenter> m_presenter;
    QPointer<CommandRouter> m_router;
    CommandContext m_context;
};
