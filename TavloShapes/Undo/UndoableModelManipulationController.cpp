#include "UndoableModelManipulationController.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <unordered_set>

namespace {

std::vector<std::unique_ptr<UndoableModelManipulationController>> &sessions()
{
    static std::vector<std::unique_ptr<UndoableModelManipulationController>> list;
    return list;
}

std::vector<GraphicList> &sessionGraphics()
{
    static std::vector<GraphicList> list;
    return list;
}

// Members depth first, each group after its members.
void collect(const GraphicPtr &graphic, GraphicList &out, std::unordered_set<const Graphic *> &seen)
{
    if (!graphic || !seen.insert(graphic.get()).second)
        return;
    if (auto group = std::dynamic_pointer_cast<Group>(graphic))
        for (const GraphicPtr &member : group->graphics())
            collect(member, out, seen);
    out.push_back(graphic);
}

} // namespace

void UndoableModelManipulationController::beginChangeType(int, const GraphicList &graphics)
{
    sessions().push_back(std::make_unique<UndoableModelManipulationController>(graphics));
    sessionGraphics().push_back(graphics);
}

bool UndoableModelManipulationController::endChangeWithAppropriateUndoManager(const GraphicList &graphics,
                                                                              const QString &actionName)
{
    auto &list = sessionGraphics();
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == graphics) {
            std::unique_ptr<UndoableModelManipulationController> session = std::move(sessions()[i]);
            sessions().erase(sessions().begin() + qsizetype(i));
            list.erase(list.begin() + qsizetype(i));
            return session->commit(actionName);
        }
    return false;
}

UndoableModelManipulationController::UndoableModelManipulationController(const GraphicList &graphics)
    : m_graphics(graphics)
{
    GraphicList all;
    std::unordered_set<const Graphic *> seen;
    for (const GraphicPtr &g : graphics)
        collect(g, all, seen);
    for (const GraphicPtr &g : all) {
        m_entries.push_back({g, geometryOf(*g)});
        if (!m_undoManager)
            m_undoManager = g->undoManager();
    }
    if (m_undoManager)
        ReadOnlyRule::beginPreview(m_undoManager);
    m_active = true;
}

UndoableModelManipulationController::~UndoableModelManipulationController()
{
    commit();
}

UndoableModelManipulationController::Geometry UndoableModelManipulationController::geometryOf(const Graphic &graphic)
{
    return {graphic.bounds(), graphic.rotation(), graphic.isFlippedHorizontally(), graphic.isFlippedVertically()};
}

void UndoableModelManipulationController::apply(Graphic &graphic, const Geometry &geometry)
{
    // A group's bounds follow its members, which come before it.
    if (!dynamic_cast<Group *>(&graphic))
        graphic.setBounds(geometry.bounds);
    graphic.setRotation(geometry.rotation);
    if (graphic.isFlippedHorizontally() != geometry.flippedHorizontally)
        graphic.flipHorizontally();
    if (graphic.isFlippedVertically() != geometry.flippedVertically)
        graphic.flipVertically();
}

void UndoableModelManipulationController::finish()
{
    m_active = false;
    if (m_undoManager)
        ReadOnlyRule::endPreview(m_undoManager);
}

bool UndoableModelManipulationController::commit(const QString &actionName)
{
    if (!m_active)
        return false;
    finish();
    std::vector<Geometry> finals;
    bool changed = false;
    for (const Entry &entry : m_entries) {
        finals.push_back(geometryOf(*entry.graphic));
        changed = changed || !(finals.back() == entry.start);
    }
    if (!changed)
        return false;
    VFWithoutUndo(m_undoManager, [&] { applyAll(false); });
    const bool grouping = m_undoManager && m_undoManager->isUndoRegistrationEnabled();
    if (grouping)
        m_undoManager->beginUndoGrouping();
    applyAll(true, finals);
    if (grouping) {
        m_undoManager->setActionName(actionName.isEmpty() ? UndoStrings::tr("Change Graphics") : actionName);
        m_undoManager->endUndoGrouping();
    }
    return grouping;
}

void UndoableModelManipulationController::applyAll(bool final, const std::vector<Geometry> &finals)
{
    // Every member is put in its place inside its groups, whatever their turns; then the
    // groups turn, and their lines glued outside follow.
    {
        const Group::MembersLaidOutByCaller laidOut;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (!dynamic_cast<const Group *>(m_entries[i].graphic.get()))
                apply(*m_entries[i].graphic, final ? finals[i] : m_entries[i].start);
    }
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (dynamic_cast<const Group *>(m_entries[i].graphic.get()))
            apply(*m_entries[i].graphic, final ? finals[i] : m_entries[i].start);
}

void UndoableModelManipulationController::cancel()
{
    if (!m_active)
        return;
    finish();
    VFWithoutUndo(m_undoManager, [&] { applyAll(false); });
}
