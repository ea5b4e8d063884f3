// The selection status text, and focus mode while the document's reference objects are edited.

#include "TavloViewModel.h"


#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/VFLocalization.h>

#include <algorithm>

namespace {

VF_STRING_TABLE(StatusStrings);

/// `format` with each "%ld" and "%@" replaced by the next of `arguments`.
QString fillFormat(QString format, const QStringList &arguments)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.mid(i, 3) == QLatin1String("%ld") && next < arguments.size()) {
            result += arguments[next++];
            i += 2;
        } else if (format.mid(i, 2) == QLatin1String("%@") && next < arguments.size()) {
            result += arguments[next++];
            i += 1;
        } else {
            result += format[i];
        }
    }
    return result;
}

bool sameGraphics(const GraphicList &a, const GraphicList &b)
{
    return a == b;
}

} // namespace

QString TavloViewModel::selectionStatusText() const
{
    VTModel *model = currentModel();
    if (!model)
        return {};
    qsizetype total = 0;
    const GraphicList focused = focusedGraphics();
    if (!focused.empty()) {
        total = qsizetype(focused.size());
    } else {
        for (const VTLayerPtr &layer : model->layers())
            if (layer->isVisible())
                total += layer->graphicCount();
    }
    // After a switch the current selection is the current canvas's.
    VTSelection *selection = currentSelection();
    const qsizetype selected = selection ? qsizetype(selection->selectedGraphics().size()) : 0;
    if (selected < 1)
        return StatusStrings::tr("Canvas selected", "status bar indicator - no objects selected");
    const QString noun = total == 1 ? StatusStrings::tr("object", "status bar graphic text singular")
                                    : StatusStrings::tr("objects", "status bar graphic text plural");
    const QString format = StatusStrings::tr("%ld of %ld %@ selected",
                                             "status bar graphic/selection count indicator - X of Y objects selected");
    return fillFormat(format, {QString::number(selected), QString::number(total), noun});
}

bool TavloViewModel::isEditingReferenceGraphics() const
{
    VTModel *model = currentModel();
    VTPortfolio *modelPortfolio = model ? model->portfolio() : nullptr;
    return modelPortfolio && modelPortfolio->referenceGraphicsModel().get() == model;
}

void TavloViewModel::updateReferenceObjectGraphicVisibility()
{
    VTModel *model = currentModel();
    if (!isEditingReferenceGraphics() || !model || !model->portfolio())
        return;
    const GraphicList selected = selectionForModelWithoutMakingCurrent(model)->selectedGraphics();
    if (selected.empty())
        return;
    if (selected.size() == 1 && selected.front()->greatestAncestor() == selected.front().get() &&
        selected.front()->isReference()) {
        if (focusedGraphicsValue() && sameGraphics(*focusedGraphicsValue(), selected))
            return;
        setFocusedGraphics(selected);
        return;
    }
    GraphicList groups;
    for (const GraphicPtr &graphic : selected) {
        Graphic *ancestor = graphic->greatestAncestor();
        if (!dynamic_cast<Group *>(ancestor) || !ancestor->isReference() || ancestor->group())
            continue;
        GraphicPtr shared = ancestor->weak_from_this().lock();
        if (shared && std::find(groups.begin(), groups.end(), shared) == groups.end())
            groups.push_back(shared);
    }
    if (focusedGraphicsValue() && sameGraphics(*focusedGraphicsValue(), groups))
        return;
    setFocusedGraphics(groups);
}

void TavloViewModel::applyDisplayThemeToFocusedGraphics()
{
    const VTModelPtr theme = displayTheme.get().lock();
    if (!focusedGraphicsValue() || !theme)
        return;
    GraphicList expanded;
    for (const GraphicPtr &graphic : *focusedGraphicsValue()) {
        if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
            const GraphicList members = group->flattenedGraphics();
            expanded.insert(expanded.end(), members.begin(), members.end());
        } else {
            expanded.push_back(graphic);
        }
    }
    for (const GraphicPtr &graphic : expanded)
        theme->applyToGraphic(*graphic);
}
