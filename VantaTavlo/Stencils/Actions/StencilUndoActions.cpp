#include "StencilUndoActions.h"

#include "StencilTargets.h"

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace StencilUndoActions {

void addTo(QMenu &menu, StencilViewDataSource *dataSource, const QString &stencilURL, QWidget *alertParent)
{
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL);
    UndoManager *history = target && StencilTargets::isStencilURLWritable(stencilURL) ? StencilTargets::undoManager(*target)
                                                                                      : nullptr;
    QPointer<QWidget> parent = alertParent;
    for (const bool undo : {true, false}) {
        QAction *item = menu.addAction(undo ? QCoreApplication::translate("StencilUndoActions", "Undo", "undo stencil change")
                                            : QCoreApplication::translate("StencilUndoActions", "Redo", "redo stencil change"));
        item->setObjectName(undo ? QStringLiteral("stencilUndo") : QStringLiteral("stencilRedo"));
        item->setEnabled(history && (undo ? history->canUndo() : history->canRedo()));
        QObject::connect(item, &QAction::triggered, &menu, [dataSource, stencilURL, undo, parent] {
            perform(dataSource, stencilURL, undo, parent);
        });
    }
}

bool perform(StencilViewDataSource *dataSource, const QString &stencilURL, bool undo, QWidget *alertParent)
{
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL);
    UndoManager *history = target && StencilTargets::isStencilURLWritable(stencilURL) ? StencilTargets::undoManager(*target)
                                                                                      : nullptr;
    if (!history || !(undo ? history->canUndo() : history->canRedo()))
        return false;
    StencilTargets::saveAfter(*target, [&] { undo ? history->undo() : history->redo(); }, alertParent);
    return true;
}

} // namespace StencilUndoActions
