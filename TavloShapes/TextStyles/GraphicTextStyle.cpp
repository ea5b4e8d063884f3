#include "GraphicTextStyle.h"

#include "VSNamedStyle.h"
#include "VSStyleContext.h"
#include "VSTextSelectionStyle.h"

#include <TavloShapes/Graphics/SolidGraphic.h>

#include <Vanta/UndoManager.h>

#include <algorithm>

GraphicTextStyle::GraphicTextStyle(SolidGraphic *graphic) : m_graphic(graphic), m_style(VSTextSelectionStyle::create(graphic))
{
    m_style->setUndoManagerSource([graphic] { return graphic->undoManager(); });
    m_style->addListener(this);
}

GraphicTextStyle::GraphicTextStyle(SolidGraphic *graphic, const GraphicTextStyle &other)
    : m_graphic(graphic), m_style(VSTextSelectionStyle::create(graphic)), m_pendingCascade(other.m_pendingCascade)
{
    for (const VSStyleAttribute *attribute : other.m_style->locallyDefinedAttributes())
        m_style->setValue(other.m_style->localValueForAttribute(attribute), attribute, false);
    m_style->setCascadeStyles(other.m_style->cascadeStyles());
    m_style->setUndoManagerSource([graphic] { return graphic->undoManager(); });
    m_style->addListener(this);
}

GraphicTextStyle::~GraphicTextStyle()
{
    // Whoever still holds the style holds it without the graphic.
    m_style->setUndoManagerSource({});
    static_cast<VSTextSelectionStyle &>(*m_style).setOwner(nullptr);
    m_style->removeListener(this);
}

void GraphicTextStyle::configureWithStyleContext(const VSStyleContext &context)
{
    QStringList missing;
    std::vector<VSStylePtr> cascade;
    if (!m_pendingCascade.isEmpty()) {
        cascade = context.resolveCascade(m_pendingCascade);
    } else {
        for (const VSStylePtr &parent : m_style->cascadeStyles()) {
            const auto *named = dynamic_cast<const VSNamedStyle *>(parent.get());
            VSStylePtr bound = named ? context.namedStyleWithIdentifier(named->identifier()) : parent;
            if (!bound && named)
                bound = context.namedStyleWithName(named->name());
            if (bound)
                cascade.push_back(std::move(bound));
        }
    }
    m_pendingCascade.clear();
    withoutFollowing([&] { m_style->setCascadeStyles(std::move(cascade)); });
}

void GraphicTextStyle::cascadeOnNamedStyles(const QStringList &names, const VSStyleContext &context)
{
    std::vector<VSStylePtr> cascade;
    for (const QString &name : names) {
        VSStylePtr named = context.namedStyleWithName(name);
        if (named && std::find(cascade.begin(), cascade.end(), named) == cascade.end())
            cascade.push_back(std::move(named));
    }
    if (cascade.empty())
        return;
    m_pendingCascade.clear();
    withoutFollowing([&] { m_style->setCascadeStyles(std::move(cascade)); });
}

QStringList GraphicTextStyle::cascadeIdentifiers() const
{
    if (!m_pendingCascade.isEmpty())
        return m_pendingCascade;
    QStringList identifiers;
    for (const VSStylePtr &parent : m_style->cascadeStyles()) {
        if (const auto *named = dynamic_cast<const VSNamedStyle *>(parent.get()))
            identifiers.append(named->identifier());
    }
    return identifiers;
}

void GraphicTextStyle::styleWillChange(VSStyle &)
{
    m_before.push_back(m_style->textAttributes());
}

void GraphicTextStyle::styleDidChange(VSStyle &)
{
    if (m_before.empty())
        return;
    const TextAttributes before = m_before.back();
    m_before.pop_back();
    if (m_suspended > 0)
        return;
    const UndoManager *manager = m_graphic->undoManager();
    if (manager && (manager->isUndoing() || manager->isRedoing()))
        return;
    m_graphic->followTextStyle(before);
    // Instances of the graphic (and graphics following it as a theme's) follow it too.
    m_graphic->passTextStyleChangeToInstances(before, m_style->textAttributes());
}

AttributedString GraphicTextStyle::restyled(const AttributedString &text, const TextAttributes &before,
                                            const TextAttributes &after)
{
    std::vector<const VSStyleAttribute *> changed;
    for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes()) {
        if (attribute->valueIn(before) != attribute->valueIn(after))
            changed.push_back(attribute);
    }
    if (changed.empty())
        return text;
    AttributedString result = text;
    for (const CharacterRun &run : text.characterRuns()) {
        TextAttributes attributes {run.value, {}};
        bool differs = false;
        for (const VSStyleAttribute *attribute : changed) {
            if (!attribute->isParagraphAttribute() && attribute->valueIn(attributes) == attribute->valueIn(before)) {
                attribute->applyTo(attributes, attribute->valueIn(after));
                differs = true;
            }
        }
        if (differs)
            result.setCharacterAttributes(run.start, run.length, attributes.character);
    }
    for (const ParagraphRun &run : text.paragraphRuns()) {
        TextAttributes attributes {{}, run.value};
        bool differs = false;
        for (const VSStyleAttribute *attribute : changed) {
            if (attribute->isParagraphAttribute() && attribute->valueIn(attributes) == attribute->valueIn(before)) {
                attribute->applyTo(attributes, attribute->valueIn(after));
                differs = true;
            }
        }
        if (differs)
            result.setParagraphAttributes(run.start, run.length, attributes.paragraph);
    }
    return result;
}
