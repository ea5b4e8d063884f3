#include "ImportLayout.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTConnection.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Layout/LayoutManagerLineAccess.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QDebug>

namespace ImportLayout {

void ensureLineAccess()
{
    if (LayoutManagerLineAccess::current().tail)
        return;
    LayoutManagerLineAccess access;
    access.tail = [](const Graphic &g) -> Graphic * {
        const auto *line = dynamic_cast<const LineGraphic *>(&g);
        return line ? line->tailGraphic().get() : nullptr;
    };
    access.head = [](const Graphic &g) -> Graphic * {
        const auto *line = dynamic_cast<const LineGraphic *>(&g);
        return line ? line->headGraphic().get() : nullptr;
    };
    access.connect = [](Graphic &g, Graphic *tail, Graphic *head) {
        if (auto *line = dynamic_cast<LineGraphic *>(&g)) {
            line->setTail(VTConnection(tail ? tail->shared_from_this() : GraphicPtr()));
            line->setHead(VTConnection(head ? head->shared_from_this() : GraphicPtr()));
        }
    };
    access.reroute = [](Graphic &g, const QList<QPointF> &points) {
        if (auto *line = dynamic_cast<LineGraphic *>(&g); line && points.size() >= 2)
            line->setPoints(std::vector<QPointF>(points.begin(), points.end()));
    };
    LayoutManagerLineAccess::install(std::move(access));
}

void glue(LineGraphic &line, const GraphicPtr &tail, const GraphicPtr &head)
{
    std::vector<QPointF> points = line.points();
    if (points.size() < 2) {
        points = {tail ? tail->center() : QPointF(), head ? head->center() : QPointF()};
        line.setPoints(points);
    }
    line.setTail(VTConnection(tail));
    line.setHead(VTConnection(head));
}

void configureHierarchy(VTModel *model)
{
    if (!model)
        return;
    std::shared_ptr<LayoutInfo> info = model->layoutInfo() ? model->layoutInfo() : LayoutInfo::make();
    info->setLayoutType(1);
    info->setLayoutTarget(0);
    info->setHierarchicalOrientation(0);
    info->setLayoutAfterImport(true);
    if (!model->layoutInfo())
        model->setLayoutInfo(info);
}

void arrangeWithSpacing(VTModel *model, double inRow, double inColumn)
{
    if (!model)
        return;
    model->setSpaceBetweenObjectsInRow(inRow);
    model->setSpaceBetweenObjectsInColumn(inColumn);
    if (VTPortfolio *portfolio = model->portfolio())
        portfolio->setPageBreaksVisible(false);
}

double minorGridSpacing(const VTModel &model)
{
    return model.gridInfo() ? model.gridInfo()->minorGridSpacing() : GridInfo::make()->minorGridSpacing();
}

bool layOutNow(VTModel *model)
{
    LayoutManager *manager = LayoutManager::layoutManagerForModel(model);
    if (!manager)
        return false;
    Error error;
    if (!manager->layoutGraphicsNow(model->graphics(), true, &error)) {
        qWarning().noquote() << "Automatic layout after import failed:" << error.toString();
        return false;
    }
    return true;
}

} // namespace ImportLayout
