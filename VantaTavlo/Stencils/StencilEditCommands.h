#pragma once
// The Edit menu's answers while a stencil's canvas has focus: Copy puts the selected graphics on
// the clipboard; Cut and Delete take them out of a stencil the user may change, as a step of the
// stencil's own undo history, and save the stencil at once (safely: a failed write leaves the
// file as it was); Undo and Redo walk that history, saving after each step.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Shell/CommandRouter.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class StencilPaletteView;
class VTIStencilPresenter;

class VANTATAVLOAPP_EXPORT StencilEditCommands : public QObject
{
    Q_OBJECT

public:
    /// Answers for `view` (and its children) through `router`; lives as long as the view.
    StencilEditCommands(StencilPaletteView &view, VTIStencilPresenter &presenter, CommandRouter &router);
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
    bool remove(const QString &actionName);
    /// One step back (or forward) in the stencil's history, then the save.
    void replay(bool undoing);
    void save();

    QPointer<StencilPaletteView> m_view;
    QPointer<VTIStencilPresenter> m_presenter;
    QPointer<CommandRouter> m_router;
    CommandContext m_context;
};
