/*
 * Copies graphics directly and whole canvases through their stored form. duplicateGraphics first
 * makes the copies and records them in m_copies, then glues copied lines to copied targets; the
 * record outlives the call, so later calls can link to earlier copies. duplicateModel uses neither
 * step: it exports the canvas, loads the result into a new one and then replaces the identity that
 * came along.
 */
#include "DuplicationContext.h"

#include "ModelCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QUuid>

namespace {

// The graphic and, for groups, every graphic inside it, outermost first.
GraphicList withMembers(const GraphicPtr &graphic)
{
    GraphicList all {graphic};
    if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
        const GraphicList members = group->allGraphics();
        all.insert(all.end(), members.begin(), members.end());
    }
    return all;
}

} // namespace

DuplicationContext::DuplicationContext(VTModel *model, bool includeLayers)
    : m_model(model)
    , m_includeLayers(includeLayers)
{
}

// A null layer leaves the model null too. Layers are not included, so duplicateModel on such a
// context copies the canvas without its layers.
DuplicationContext::DuplicationContext(VTLayer *layer)
    : m_model(layer ? layer->model() : nullptr)
    , m_layer(layer)
{
}

GraphicPtr DuplicationContext::copyOf(const Graphic *original) const
{
    const auto found = m_copies.find(original);
    return found == m_copies.end() ? nullptr : found->second;
}

GraphicList DuplicationContext::duplicateGraphics(const GraphicList &graphics)
{
    GraphicList copies;
    std::vector<std::pair<GraphicPtr, GraphicPtr>> made; // original and copy, members included
    // Null entries are skipped, so the result can be shorter than the input.
    for (const GraphicPtr &original : graphics) {
        if (!original)
            continue;
        GraphicPtr copy = original->copy();
        if (m_forPreview)
            copy->disallowNotifications();
        if (m_styleContext)
            copy->configureTextStyleWithStyleContext(m_styleContext);
        // A group's copy holds copies of its members in the same places.
        const GraphicList from = withMembers(original), to = withMembers(copy);
        // Originals and copies are paired by position, so a group's copy must list its members in
        // the same order. Copying an original again replaces its entry, and copyOf then returns
        // the newest copy.
        for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
            m_copies[from[i].get()] = to[i];
            made.emplace_back(from[i], to[i]);
        }
        copies.push_back(copy);
    }
    // Gluing waits for a second pass because a line may come before its target: for the list line,
    // box, the box has no copy yet when the line is copied.
    for (const auto &[original, copy] : made) {
        const auto *line = dynamic_cast<const LineGraphic *>(original.get());
        if (!line)
            continue;
        // The cast is unchecked and relies on a line's copy being a line as well.
        auto *lineCopy = static_cast<LineGraphic *>(copy.get());
        for (bool head : {false, true}) {
            const VTConnection &end = head ? line->head() : line->tail();
            if (!end.isConnected())
                continue;
            const GraphicPtr target = copyOf(end.target().get());
            // A target never copied through this context leaves this end as copy() made it.
            if (!target)
                continue;
            const VTConnection glued(target, end.targetInfo());
            head ? lineCopy->setHead(glued) : lineCopy->setTail(glued);
        }
    }
    return copies;
}

GraphicList DuplicationContext::duplicateLayerGraphics()
{
    return m_layer ? duplicateGraphics(m_layer->graphics()) : GraphicList();
}

VTModelPtr DuplicationContext::duplicateModel(VTPortfolio &portfolio, Error *error)
{
    if (!m_model)
        return nullptr;
    // A canvas is copied through its stored form, which keeps every link between its graphics,
    // layers and images.
    PropertyListExportContext out(&portfolio);
    PlistDictionary plist = ModelCoding::propertyListRepresentation(*m_model, out);
    // Both keys go before the import context is built, so neither layers nor graphics reach the
    // reader.
    if (!m_includeLayers) {
        plist.remove(PlistKeys::Layers);
        plist.remove(PlistKeys::GraphicsList);
    }
    auto copy = std::make_shared<VTModel>();
    // Set before loading because readers may need it: CanvasThemeCoding::decode, for one, takes
    // the portfolio from the canvas.
    copy->setPortfolio(&portfolio);
    PropertyListImportContext in(plist);
    int identifier = 0;
    // Images are handed over as they are, numbered 1, 2, 3 in export order; references in the
    // stored form must follow the same numbering.
    for (const auto &image : out.imageReferences())
        in.setImageReference(++identifier, image);
    bool loaded = false;
    // Loading and the new identity both run without undo, so making a copy leaves no undo steps.
    VFWithoutUndo(portfolio.undoManager(), [&] {
        loaded = ModelCoding::loadPropertyListRepresentation(*copy, plist, in, error);
        if (!loaded)
            return;
        // The identity is replaced after loading, as loading would otherwise bring back the
        // original's stored values.
        copy->setUniqueID(0);
        copy->setUUID(QUuid::createUuid());
        for (const VTLayerPtr &layer : copy->layers())
            layer->setIdentifier(portfolio.nextLayerID());
    });
    return loaded ? copy : nullptr;
}
