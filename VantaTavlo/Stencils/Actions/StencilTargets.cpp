#include "StencilTargets.h"

#include "Stencils/Library/StencilViewData.h"
#include "Stencils/Library/StencilWritability.h"
#include "Stencils/StencilViewDataSource.h"

#include "Preferences/VTIStencilPresenter.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>

namespace StencilTargets {

std::optional<StencilTarget> find(StencilViewDataSource *dataSource, const QString &path, const VTModel *model,
                                  const Graphic *graphic)
{
    if (!dataSource || path.isEmpty())
        return std::nullopt;
    // The stencil as the window's palette shows it (its views are read again after a change),
    // else as a command opened it.
    StencilViewData *viewData = dataSource->data(path);
    VTIStencilPresenter *presenter = viewData ? viewData->stencilPresenter() : dataSource->presenter(path);
    GraphDocument *document = presenter ? presenter->document() : nullptr;
    if (!document || document->portfolio()->models().empty())
        return std::nullopt;
    StencilTarget target;
    target.dataSource = dataSource;
    target.path = path;
    target.document = document;
    target.presenter = presenter;
    target.viewData = viewData;
    const std::vector<VTModelPtr> &canvases = document->portfolio()->models();
    for (const VTModelPtr &canvas : canvases)
        if (model && canvas->uniqueID() == model->uniqueID()) {
            target.canvas = canvas.get();
            break;
        }
    if (!target.canvas) {
        const int current = document->currentModelIndex();
        target.canvas = canvases[current >= 0 && size_t(current) < canvases.size() ? size_t(current) : 0].get();
    }
    if (graphic)
        for (const GraphicPtr &candidate : target.canvas->graphics())
            if (candidate->uniqueID() == graphic->uniqueID()) {
                target.graphic = candidate;
                break;
            }
    return target;
}

bool isStencilURLWritable(const QString &path)
{
    return ::isStencilURLWritable(std::optional<QString>(path));
}

bool isStencilFile(const QString &path)
{
    const QString type = VFUTIForFileURLPreferringNative(path);
    return type == QLatin1String("com.vantaworks.vantatavlo.tstencil")
        || type == QLatin1String("com.vantaworks.vantatavlo.tstencil-package");
}

UndoManager *undoManager(const StencilTarget &target)
{
    return target.document ? target.document->undoManager() : nullptr;
}

bool change(const StencilTarget &target, const QString &actionName, const std::function<void()> &change,
            QWidget *alertParent)
{
    if (!target.document || target.document->readOnly() || !isStencilURLWritable(target.path))
        return false;
    saveAfter(target, [&] {
        UndoManager *undo = target.document->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        change();
        if (undo) {
            undo->setActionName(actionName);
            undo->endUndoGrouping();
        }
    }, alertParent);
    return true;
}

void saveAfter(const StencilTarget &target, const std::function<void()> &change, QWidget *alertParent)
{
    if (!target.document)
        return;
    const std::vector<VTModelPtr> before = target.document->portfolio()->models();
    change();
    save(target, alertParent);
    if (target.document->portfolio()->models() == before || !target.presenter || !target.dataSource)
        return;
    // The views let go of the sections on the next turn, not under the menu that asked.
    QPointer<StencilViewData> viewData = target.viewData;
    const bool loaded = target.viewData;
    QMetaObject::invokeMethod(target.presenter, [dataSource = target.dataSource, path = target.path, viewData, loaded] {
        if (!loaded)
            dataSource->reloadStencil(path);
        else if (viewData)
            viewData->cacheStencils();
    }, Qt::QueuedConnection);
}

bool save(const StencilTarget &target, QWidget *alertParent)
{
    Error error;
    if (target.presenter && target.presenter->forceSave(&error))
        return true;
    auto *alert = new QMessageBox(QMessageBox::Warning,
                                  QCoreApplication::translate("StencilTargets", "The stencil could not be saved."),
                                  error.localizedDescription(), QMessageBox::Ok,
                                  alertParent ? alertParent->window() : nullptr);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    return false;
}

} // namespace StencilTargets
