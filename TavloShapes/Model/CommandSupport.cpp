#include "CommandSupport.h"

#include "ReadOnlyRule.h"
#include "VTLayer.h"
#include "VTModel.h"
#include "VTPortfolio.h"

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <unordered_set>

namespace CommandSupport {

namespace {
bool runCommandIn(const VTPortfolio *portfolio, UndoManager *manager, const QString &actionName,
                  const std::function<void()> &body)
{
    if (ReadOnlyRule::refuses(portfolio))
        return false;
    if (manager)
        manager->beginUndoGrouping();
    body();
    if (manager) {
        manager->setActionName(actionName);
        manager->endUndoGrouping();
    }
    return true;
}
} // namespace

bool runCommand(const VTModel &canvas, const QString &actionName, const std::function<void()> &body)
{
    return runCommandIn(canvas.portfolio(), canvas.undoManager(), actionName, body);
}

bool runCommand(const VTPortfolio &portfolio, const QString &actionName, const std::function<void()> &body)
{
    return runCommandIn(&portfolio, portfolio.undoManager(), actionName, body);
}

GraphicList editableGraphics(const VTModel &canvas, const GraphicList &graphics, bool topLevelOnly)
{
    GraphicList result;
    std::unordered_set<const Graphic *> seen;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || !graphic->isEditable() || !graphic->layer() || graphic->layer()->model() != &canvas)
            continue;
        if (topLevelOnly && graphic->group())
            continue;
        if (seen.insert(graphic.get()).second)
            result.push_back(graphic);
    }
    return result;
}

GraphicList graphicsToChange(const VTModel &canvas, const GraphicList &graphics, bool topLevelOnly)
{
    if (!graphics.empty() && ReadOnlyRule::refuses(canvas.portfolio()))
        return {};
    return editableGraphics(canvas, graphics, topLevelOnly);
}

void sortByStackingOrder(GraphicList &graphics)
{
    std::stable_sort(graphics.begin(), graphics.end(), [](const GraphicPtr &a, const GraphicPtr &b) {
        const int la = a->layer()->layerIndex(), lb = b->layer()->layerIndex();
        if (la != lb)
            return la < lb;
        return a->layer()->indexOfGraphic(a.get()) < b->layer()->indexOfGraphic(b.get());
    });
}

} // namespace CommandSupport
