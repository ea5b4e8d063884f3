/*
 * Holds the font, colour, spacing, alignment and kerning of the current selection in one shared
 * object and announces changes through the notification center. Setters compare the incoming value
 * with the stored one, store it, and post last, so an observer that reads the manager finds the
 * new state. Font and attributes are also pushed to optional panel callbacks, while a colour
 * choice travels the other way, to the colour target, without touching the stored colour.
 */
#include "FontManager.h"

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QDebug>

#include <exception>

namespace {

bool isSimilar(const QColor &a, const QColor &b)
{
    const std::optional<VTColor> first = VTColor::fromQColor(a);
    const std::optional<VTColor> second = VTColor::fromQColor(b);
    // A colour that fails to convert counts as different, so the caller stores it and posts.
    return first && second && first->isSimilarToColor(*second);
}

} // namespace

FontManager &FontManager::sharedFontManager()
{
    static FontManager manager;
    return manager;
}

void FontManager::post(const QString &name) const
{
    NotificationCenter::defaultCenter().post(name, this);
}

void FontManager::setSelectedFont(const std::optional<QFont> &font, bool multiple, bool fromInspector)
{
    // With no font given, only losing a previously held font counts as a change; a different
    // multiple flag alone is stored but not announced.
    const bool changed = font ? (!m_selectedFont || *font != *m_selectedFont || multiple != m_multiple)
                              : m_selectedFont.has_value();
    m_selectedFont = font;
    m_multiple = multiple;
    if (m_panelSetter) {
        // A standard exception from the panel is logged and swallowed here, so the notification
        // below still goes out.
        try {
            m_panelSetter(font, multiple);
        } catch (const std::exception &exception) {
            qWarning().noquote() << QStringLiteral("Error setting the font for the font panel %1")
                                        .arg(font ? font->toString() : QStringLiteral("(none)"))
                                 << exception.what();
        }
    }
    // An inspector change still updates the state and the panel; only the notification is held
    // back.
    if (changed && !fromInspector)
        post(FontDidChange);
}

void FontManager::setSelectedAttributes(const FontPanelAttributes &attributes, bool multiple)
{
    const bool changed = attributes != m_attributes || multiple != m_attributesMultiple;
    m_attributes = attributes;
    m_attributesMultiple = multiple;
    if (m_panelAttributesSetter)
        m_panelAttributesSetter(attributes, multiple);
    if (changed)
        post(AttributesDidChange);
}

void FontManager::setFontColor(const std::optional<QColor> &color)
{
    // A similar colour leaves the old one stored, so a run of tiny steps is measured against the
    // last accepted colour, not the previous call.
    if (color && m_fontColor && isSimilar(*color, *m_fontColor))
        return;
    m_fontColor = color;
    post(FontColorDidChange);
}

void FontManager::setInterLineSpacing(double spacing, bool multiple)
{
    if (spacing == m_interLineSpacing && multiple == m_interLineSpacingMultiple)
        return;
    m_interLineSpacing = spacing;
    m_interLineSpacingMultiple = multiple;
    post(InterLineSpacingDidChange);
}

void FontManager::setAlignment(int alignment, bool multiple)
{
    if (alignment == m_alignment && multiple == m_alignmentMultiple)
        return;
    m_alignment = alignment;
    m_alignmentMultiple = multiple;
    post(AlignmentDidChange);
}

void FontManager::setKerningStates(const std::optional<QSet<int>> &states)
{
    // No states is stored as an empty set, so the first such call after a reset posts, and a
    // second one does not.
    const QSet<int> set = states.value_or(QSet<int>());
    if (m_kerningStates && *m_kerningStates == set)
        return;
    m_kerningStates = set;
    post(KerningDidChange);
}

void FontManager::sendChangeColor(const QColor &color)
{
    if (m_colorTarget)
        m_colorTarget(color);
}

void FontManager::reset()
{
    // Clears the state silently: nothing is posted and the panel callbacks are not called, though
    // they stay installed.
    m_selectedFont.reset();
    m_multiple = false;
    m_fontColor.reset();
    m_interLineSpacing = 0;
    m_interLineSpacingMultiple = false;
    m_alignment = 0;
    m_alignmentMultiple = false;
    m_kerningStates.reset();
    m_attributes = {};
    m_attributesMultiple = false;
}
