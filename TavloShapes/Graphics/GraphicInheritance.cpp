// Inheritance of Graphic: the reference a graphic takes its look from, the overrides it sets
// for itself, and the theme settings (follow flag, variant, role).
#include "Graphic.h"
#include "Group.h"

#include "LineGraphic.h"

#include <TavloShapes/Model/VTModel.h>

#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/UndoStrings.h>

#include <algorithm>

namespace {

// Longer reference chains are refused; real ones are one or two steps long.
constexpr int maximumReferenceDepth = 64;

} // namespace

Graphic::InheritanceState Graphic::inheritanceState() const
{
    return {referenceGraphic(), m_styleOverrides, m_fillStyle, m_strokeStyle, m_shadowStyle, m_lineStyle,
            m_textPositionStyle};
}

void Graphic::setInheritanceStateRaw(InheritanceState state)
{
    if (state.reference != referenceGraphic()) {
        unregisterFromReference();
        if (state.reference || m_rare)
            ownRare().referenceGraphic = state.reference;
        registerWithReference();
    }
    m_styleOverrides = state.overrides & StyleOverrides::allCasesSet;
    m_fillStyle = std::move(state.fill);
    m_strokeStyle = std::move(state.stroke);
    m_shadowStyle = std::move(state.shadow);
    m_lineStyle = std::move(state.line);
    m_textPositionStyle = std::move(state.textPosition);
    forgetCachedBounds();
    if (hasReferenceInstances())
        invalidateAllCachedBounds();
}

void Graphic::changeInheritanceState(InheritanceState state, const char *actionName)
{
    // A graphic in no document yet (one being read, say) has no undo to register with: its old
    // state is not kept, nor the action named. Each copy of a state takes every style it
    // shares, which graphics built side by side would take in turns.
    if (!undoManager()) {
        willChange();
        setInheritanceStateRaw(std::move(state));
        didChange(GraphicChangeKind::Style);
        return;
    }
    InheritanceState old = inheritanceState();
    willChange();
    setInheritanceStateRaw(std::move(state));
    registerUndo([old = std::move(old), actionName](Graphic &g) { g.changeInheritanceState(old, actionName); },
                 UndoStrings::tr(actionName));
    didChange(GraphicChangeKind::Style);
}

GraphicPtr Graphic::inheritedFrom(StyleOverrideMask bits) const
{
    if ((m_styleOverrides & bits) || !m_rare)
        return nullptr;
    return m_rare->referenceGraphic.lock();
}

Graphic::InheritanceState Graphic::detachedState() const
{
    InheritanceState state = inheritanceState();
    state.reference = nullptr;
    state.overrides = 0;
    state.fill = fillStyle();
    state.stroke = storedStrokeStyle();
    state.shadow = shadowStyle();
    state.line = lineStyle();
    state.textPosition = textPositionStyle();
    return state;
}

bool Graphic::setReferenceGraphic(const GraphicPtr &reference)
{
    if (reference == referenceGraphic())
        return true;
    int depth = 0;
    for (const Graphic *g = reference.get(); g; g = g->referenceGraphic().get()) {
        if (g == this || ++depth > maximumReferenceDepth)
            return false;
    }
    InheritanceState state = reference ? inheritanceState() : detachedState();
    state.reference = reference;
    changeInheritanceState(std::move(state), QT_TRANSLATE_NOOP("UndoStrings", "Change Style Reference"));
    return true;
}

GraphicList Graphic::referenceInstances() const
{
    GraphicList instances;
    const std::vector<Graphic *> &registered = rare().referenceInstances;
    instances.reserve(registered.size());
    for (Graphic *instance : registered)
        if (GraphicPtr shared = instance->weak_from_this().lock())
            instances.push_back(std::move(shared));
    return instances;
}

void Graphic::registerWithReference()
{
    if (GraphicPtr reference = referenceGraphic())
        reference->ownRare().referenceInstances.push_back(this);
}

void Graphic::unregisterFromReference()
{
    if (GraphicPtr reference = referenceGraphic()) {
        auto &list = reference->ownRare().referenceInstances;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

namespace {
// Adds what `graphic` needs to `references`; a master already listed is not visited again, so
// masters holding instances of each other end.
void addExportableReferences(const Graphic &graphic, GraphicList &references)
{
    if (graphic.isReference()) {
        const GraphicPtr self = std::const_pointer_cast<Graphic>(graphic.shared_from_this());
        if (std::find(references.begin(), references.end(), self) != references.end())
            return;
        references.push_back(self);
    }
    if (const auto *group = dynamic_cast<const Group *>(&graphic))
        for (const GraphicPtr &member : group->allGraphics())
            if (const GraphicPtr reference = member->referenceGraphic(); reference && reference->isReference())
                addExportableReferences(*reference, references);
}
} // namespace

GraphicList Graphic::exportableReferences() const
{
    GraphicList references;
    addExportableReferences(*this, references);
    return references;
}

void Graphic::referenceWillChange()
{
    // Instances may only hear of the change once a block of changes ends; until then their
    // bounds are worked out afresh.
    invalidateAllCachedBounds();
    for (const GraphicPtr &instance : referenceInstances())
        instance->willChange();
}

void Graphic::referenceDidChange(GraphicChangeKind kind)
{
    invalidateAllCachedBounds();
    GraphicReferenceContext::referenceDidChange(*this, kind);
}

void Graphic::setStyleOverrides(StyleOverrideMask mask)
{
    InheritanceState state = inheritanceState();
    state.overrides = mask & StyleOverrides::allCasesSet;
    if (state.overrides == m_styleOverrides)
        return;
    changeInheritanceState(std::move(state), QT_TRANSLATE_NOOP("UndoStrings", "Change Style Overrides"));
}

bool Graphic::overridesStyle(StyleOverride kind) const
{
    const StyleOverrideMask bits = (kind == StyleOverride::Line || kind == StyleOverride::LineSecondary)
        ? StyleOverrides::line
        : StyleOverrides::bit(kind);
    return (m_styleOverrides & bits) != 0;
}

void Graphic::markStyleOverride(StyleOverride kind)
{
    if (isReferenceInstance())
        setStyleOverrides(m_styleOverrides | StyleOverrides::bit(kind));
}

void Graphic::resetInheritance()
{
    setStyleOverrides(m_styleOverrides & ~StyleOverrides::resettable);
}

void Graphic::setFollowTheme(bool follow)
{
    if (follow == m_followTheme)
        return;
    if (!follow) {
        // The graphic keeps the look the theme gave it.
        GraphicPtr reference = referenceGraphic();
        if (reference && reference->model() && reference->model()->isTheme())
            setReferenceGraphic(nullptr);
    }
    changeValue(m_followTheme, follow, [](Graphic &g, bool value) { g.setFollowTheme(value); },
                GraphicChangeKind::Style, UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Change Theme Following")));
}

void Graphic::setThemeVariantIndex(int index)
{
    const int value = index < 0 ? noThemeVariant : index;
    changeRareValue(&RareValues::themeVariantIndex, value, [](Graphic &g, int old) { g.setThemeVariantIndex(old); },
                GraphicChangeKind::Style, UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Change Style Variant")));
}

GraphicRole Graphic::role() const
{
    const int role = rare().role;
    return role >= 0 && role < graphicRoleCount ? GraphicRole(role) : naturalRole();
}

void Graphic::setRole(GraphicRole role)
{
    // The undo may put back "no role set" (-1), which no GraphicRole stands for.
    struct RoleSetter
    {
        void operator()(Graphic &g, int value) const
        {
            g.changeRareValue(&RareValues::role, value, RoleSetter {}, GraphicChangeKind::Style,
                          UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Change Role")));
        }
    };
    RoleSetter {}(*this, int(role));
}

GraphicRole Graphic::naturalRole() const
{
    if (isLineLabel())
        return GraphicRole::Label;
    if (!isConsideredALine())
        return GraphicRole::Shape;
    if (auto line = dynamic_cast<const LineGraphic *>(this); line && line->headGraphic() && line->tailGraphic())
        return GraphicRole::Connection;
    return GraphicRole::Line;
}

Graphic *Graphic::referenceInstanceGroup() const
{
    Graphic *outermost = nullptr;
    for (Graphic *g = m_group; g; g = g->m_group)
        if (g->isReferenceInstance())
            outermost = g;
    return outermost;
}

void Graphic::breakReferenceGraphicLink()
{
    if (isReferenceInstance())
        changeInheritanceState(detachedState(), QT_TRANSLATE_NOOP("UndoStrings", "Break Link to Symbol"));
}

void Graphic::disableInheritance()
{
    if (!isReferenceInstance() || (m_styleOverrides & StyleOverrides::allCasesSet) == StyleOverrides::allCasesSet)
        return;
    InheritanceState state = detachedState();
    state.reference = referenceGraphic();
    state.overrides = StyleOverrides::allCasesSet;
    changeInheritanceState(std::move(state), QT_TRANSLATE_NOOP("UndoStrings", "Stop Inheriting"));
}

void Graphic::setInherits(StyleOverride kind, bool inherits)
{
    const StyleOverrideMask bit = StyleOverrides::bit(kind);
    setStyleOverrides(inherits ? m_styleOverrides & ~bit : m_styleOverrides | bit);
}
