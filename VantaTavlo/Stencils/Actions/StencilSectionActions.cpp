#include "StencilSectionActions.h"

#include "StencilTargets.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(stencilSections, "vantatavlo.stencils.sections", QtWarningMsg)

namespace StencilSectionActions {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("StencilSectionActions", text);
}

bool inherits(VTModel &canvas)
{
    const GraphicPtr background = canvas.canvasBackgroundGraphic();
    return background && background->fillStyle() && background->fillStyle()->inheritsStyle();
}

} // namespace

bool newSection(StencilViewDataSource *dataSource, const QString &stencilURL, VTModel *model, QWidget *alertParent)
{
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL, model);
    if (!target)
        return false;
    return StencilTargets::change(*target, tr("New Section"), [&] { target->document->portfolio()->addModel(); },
                                  alertParent);
}

bool addStencilSection(StencilViewDataSource *dataSource, const QString &stencilURL, VTModel *model, QWidget *alertParent)
{
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL, model);
    if (!target)
        return false;
    VTPortfolio *portfolio = target->document->portfolio();
    const int index = portfolio->indexOfModel(target->canvas);
    if (index < 0) {
        qCDebug(stencilSections, "stencil add section: problem getting destination model index in stencil");
        return false;
    }
    return StencilTargets::change(*target, tr("New Section"), [&] { portfolio->addModelAtIndex(index); }, alertParent);
}

bool deleteSection(StencilViewDataSource *dataSource, const QString &stencilURL, VTModel *model, QWidget *alertParent)
{
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL, model);
    if (!target || !model)
        return false;
    bool deleted = false;
    StencilTargets::change(*target, tr("Delete Section"),
                           [&] { deleted = target->document->portfolio()->deleteModel(target->canvas); }, alertParent);
    return deleted;
}

bool anyWritable(const QStringList &stencils)
{
    return std::any_of(stencils.begin(), stencils.end(), StencilTargets::isStencilURLWritable);
}

bool backgroundMatchesCanvas(StencilViewDataSource *dataSource, const QStringList &stencils, VTModel *model)
{
    if (model)
        return inherits(*model);
    if (stencils.isEmpty())
        return false;
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencils.front());
    if (!target)
        return false;
    const std::vector<VTModelPtr> &canvases = target->document->portfolio()->models();
    return !canvases.empty() && inherits(*canvases.front());
}

void setBackgroundMatchesCanvas(StencilViewDataSource *dataSource, const QStringList &stencils, VTModel *model,
                                bool matches, QWidget *alertParent)
{
    for (const QString &stencil : stencils) {
        if (!StencilTargets::isStencilURLWritable(stencil))
            continue;
        const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencil, model);
        if (!target || target->document->readOnly())
            continue;
        std::vector<VTModel *> canvases;
        if (model)
            canvases.push_back(target->canvas);
        else
            for (const VTModelPtr &canvas : target->document->portfolio()->models())
                canvases.push_back(canvas.get());
        StencilTargets::change(*target, tr("Stencil Background"), [&] {
            GraphicReferenceContext::performWithoutInheritanceUpdates([&] {
                for (VTModel *canvas : canvases) {
                    const GraphicPtr background = canvas->canvasBackgroundGraphic();
                    if (background && background->fillStyle())
                        background->setFillStyle(background->fillStyle()->styleWithInherits(matches));
                }
            });
        }, alertParent);
    }
}

} // namespace StencilSectionActions
