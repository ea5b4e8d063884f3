#include "VSStyle.h"

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QVarLengthArray>

#include <algorithm>
#include <mutex>

// Passes the changes of the styles a style cascades on to that style's own listeners.
class VSStyle::CascadeRelay : public VSStyleListener
{
public:
    explicit CascadeRelay(VSStyle *owner) : m_owner(owner) {}
    void styleWillChange(VSStyle &) override { m_owner->notifyWillChange(); }
    void styleDidChange(VSStyle &) override { m_owner->notifyDidChange(); }

private:
    VSStyle *m_owner;
};

// The styles one lookup has asked. Most cascades are short: those are kept in place, without
// an allocation for every attribute looked up; a long one moves to a hash set, so lookups stay
// linear in the styles.
class VSStyle::VisitedStyles
{
public:
    explicit VisitedStyles(const VSStyle *first) { m_few.push_back(first); }

    /// Adds `style`; false when it was there already.
    bool insert(const VSStyle *style)
    {
        if (m_many.isEmpty()) {
            if (std::find(m_few.begin(), m_few.end(), style) != m_few.end())
                return false;
            if (m_few.size() < FewStyles) {
                m_few.push_back(style);
                return true;
            }
            for (const VSStyle *few : m_few)
                m_many.insert(few);
        }
        if (m_many.contains(style))
            return false;
        m_many.insert(style);
        return true;
    }

private:
    static constexpr qsizetype FewStyles = 16;
    QVarLengthArray<const VSStyle *, FewStyles> m_few;
    QSet<const VSStyle *> m_many;
};

namespace {

/// Guards every style's list of listeners and every listener's list of styles: graphics are
/// copied, and their copies dropped, on several threads at once (renderings), and the copies
/// of a document's graphics listen to the document's named styles.
std::recursive_mutex &listenersLock()
{
    static std::recursive_mutex lock;
    return lock;
}

/// A style's listeners as they are now, to be told of a change one after another.
std::vector<VSStyleListener *> copied(const std::vector<VSStyleListener *> &listeners)
{
    const std::lock_guard<std::recursive_mutex> hold(listenersLock());
    return listeners;
}

} // namespace

VSStyleListener::~VSStyleListener()
{
    std::vector<std::weak_ptr<VSStyle>> styles;
    {
        const std::lock_guard<std::recursive_mutex> hold(listenersLock());
        styles = std::move(m_styles);
    }
    for (const std::weak_ptr<VSStyle> &weak : styles) {
        if (const VSStylePtr style = weak.lock())
            style->removeListener(this);
    }
}

VSStyle::VSStyle() : m_relay(std::make_unique<CascadeRelay>(this)) {}

VSStyle::~VSStyle()
{
    for (const VSStylePtr &parent : m_cascade)
        parent->removeListener(m_relay.get());
}

VSStylePtr VSStyle::create()
{
    return VSStylePtr(new VSStyle);
}

QVariant VSStyle::lookUp(const VSStyleAttribute *attribute, int depth, VisitedStyles *visited) const
{
    if (const auto it = m_values.find(attribute); it != m_values.end())
        return it->second;
    if (depth >= maximumCascadeDepth)
        return {};
    // A style reached twice (through two cascades) answers the same the second time, so each is
    // asked once: lookups stay linear in the styles however the cascades share them.
    for (const VSStylePtr &parent : m_cascade) {
        if (!visited->insert(parent.get()))
            continue;
        const QVariant value = parent->lookUp(attribute, depth + 1, visited);
        if (value.isValid())
            return value;
    }
    return {};
}

QVariant VSStyle::inheritedValue(const VSStyleAttribute *attribute) const
{
    VisitedStyles visited(this);
    for (const VSStylePtr &parent : m_cascade) {
        if (!visited.insert(parent.get()))
            continue;
        const QVariant value = parent->lookUp(attribute, 1, &visited);
        if (value.isValid())
            return value;
    }
    return attribute->defaultValue();
}

QVariant VSStyle::valueForAttribute(const VSStyleAttribute *attribute) const
{
    if (!attribute)
        return {};
    if (const auto it = m_values.find(attribute); it != m_values.end())
        return it->second;
    return inheritedValue(attribute);
}

QVariant VSStyle::localValueForAttribute(const VSStyleAttribute *attribute) const
{
    const auto it = m_values.find(attribute);
    return it == m_values.end() ? QVariant() : it->second;
}

bool VSStyle::definesAttributeLocally(const VSStyleAttribute *attribute) const
{
    return m_values.count(attribute) != 0;
}

void VSStyle::setValue(const QVariant &value, const VSStyleAttribute *attribute, bool isExplicitUserAction)
{
    if (!attribute)
        return;
    const QVariant usable = attribute->normalized(value);
    if (value.isValid() && !usable.isValid())
        return;
    const QVariant old = localValueForAttribute(attribute);
    if (old == usable && old.isValid() == usable.isValid())
        return;
    notifyWillChange();
    if (usable.isValid())
        m_values[attribute] = usable;
    else
        m_values.erase(attribute);
    if (isExplicitUserAction)
        registerUndo([old, attribute](VSStyle &style) { style.setValue(old, attribute, true); });
    notifyDidChange();
}

QList<const VSStyleAttribute *> VSStyle::locallyDefinedAttributes() const
{
    QList<const VSStyleAttribute *> result;
    for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes()) {
        if (definesAttributeLocally(attribute))
            result.append(attribute);
    }
    return result;
}

void VSStyle::removeLocallyDefinedAttributes(bool isExplicitUserAction)
{
    replaceValues({}, isExplicitUserAction);
}

void VSStyle::replaceValues(std::map<const VSStyleAttribute *, QVariant> values, bool isExplicitUserAction)
{
    if (values == m_values)
        return;
    notifyWillChange();
    std::map<const VSStyleAttribute *, QVariant> old = std::exchange(m_values, std::move(values));
    if (isExplicitUserAction)
        registerUndo([old = std::move(old)](VSStyle &style) { style.replaceValues(old, true); });
    notifyDidChange();
}

bool VSStyle::cascadesOn(const VSStyle *style) const
{
    if (style == this)
        return true;
    // Cascades are kept free of loops, so the walk ends; the depth bound guards it all the same.
    std::vector<std::pair<const VSStyle *, int>> pending = {{this, 0}};
    QSet<const VSStyle *> seen {this};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (current == style)
            return true;
        if (depth >= maximumCascadeDepth)
            continue;
        for (const VSStylePtr &parent : current->m_cascade) {
            if (!seen.contains(parent.get())) {
                seen.insert(parent.get());
                pending.emplace_back(parent.get(), depth + 1);
            }
        }
    }
    return false;
}

bool VSStyle::setCascadeStyles(std::vector<VSStylePtr> styles, bool isExplicitUserAction)
{
    std::erase(styles, nullptr);
    for (const VSStylePtr &style : styles) {
        if (style->cascadesOn(this))
            return false;
    }
    if (styles == m_cascade)
        return true;
    notifyWillChange();
    for (const VSStylePtr &parent : m_cascade)
        parent->removeListener(m_relay.get());
    std::vector<VSStylePtr> old = std::exchange(m_cascade, std::move(styles));
    for (const VSStylePtr &parent : m_cascade)
        parent->addListener(m_relay.get());
    if (isExplicitUserAction)
        registerUndo([old](VSStyle &style) { style.setCascadeStyles(old, true); });
    notifyDidChange();
    return true;
}

VAFontDescriptor VSStyle::fontDescriptor() const
{
    return VAFontDescriptor::withAttributes(textAttributes().character);
}

void VSStyle::setFontDescriptor(const VAFontDescriptor &descriptor, const QSet<QString> &allowedRedundantAttributeKeys,
                                bool isExplicitUserAction)
{
    const std::pair<const VSStyleAttribute *, QVariant> values[] = {
        {VSStyleAttribute::fontFamilyName(), descriptor.family()},
        {VSStyleAttribute::fontStyle(), descriptor.faceName()},
        {VSStyleAttribute::fontSize(), double(descriptor.size())},
        {VSStyleAttribute::fontWeight(), double(descriptor.weight())},
        {VSStyleAttribute::fontItalic(), descriptor.italic()},
    };
    for (const auto &[attribute, value] : values) {
        const bool redundant = attribute->normalized(value) == inheritedValue(attribute);
        if (redundant && !allowedRedundantAttributeKeys.contains(attribute->key()))
            setValue(QVariant(), attribute, isExplicitUserAction);
        else
            setValue(value, attribute, isExplicitUserAction);
    }
}

void VSStyle::convertToFace(const QString &faceName, bool isExplicitUserAction)
{
    setValue(faceName, VSStyleAttribute::fontStyle(), isExplicitUserAction);
}

void VSStyle::applyTo(TextAttributes &attributes) const
{
    for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes())
        attribute->applyTo(attributes, valueForAttribute(attribute));
}

TextAttributes VSStyle::textAttributes() const
{
    TextAttributes attributes = defaultTextAttributes();
    applyTo(attributes);
    return attributes;
}

VSStylePtr VSStyle::flattenedCopy() const
{
    VSStylePtr flat = create();
    for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes()) {
        const QVariant value = valueForAttribute(attribute);
        if (value.isValid())
            flat->m_values[attribute] = value;
    }
    return flat;
}

VSStylePtr VSStyle::copy() const
{
    VSStylePtr result = create();
    result->m_values = m_values;
    result->setCascadeStyles(m_cascade);
    return result;
}

void VSStyle::addListener(VSStyleListener *listener)
{
    const std::lock_guard<std::recursive_mutex> hold(listenersLock());
    if (!listener || hasListener(listener))
        return;
    m_listeners.push_back(listener);
    listener->m_styles.push_back(weak_from_this());
}

void VSStyle::removeListener(VSStyleListener *listener)
{
    const std::lock_guard<std::recursive_mutex> hold(listenersLock());
    std::erase(m_listeners, listener);
    if (listener) {
        std::erase_if(listener->m_styles, [this](const std::weak_ptr<VSStyle> &weak) {
            const VSStylePtr style = weak.lock();
            return !style || style.get() == this;
        });
    }
}

bool VSStyle::hasListener(const VSStyleListener *listener) const
{
    const std::lock_guard<std::recursive_mutex> hold(listenersLock());
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

bool VSStyleHasListener(const VSStyle &style, const VSStyleListener *listener)
{
    return style.hasListener(listener);
}

void VSStyle::notifyWillChange()
{
    const std::vector<VSStyleListener *> listeners = copied(m_listeners);
    for (VSStyleListener *listener : listeners) {
        if (hasListener(listener))
            listener->styleWillChange(*this);
    }
}

void VSStyle::notifyDidChange()
{
    const VSStylePtr keepAlive = weak_from_this().lock();
    const std::vector<VSStyleListener *> listeners = copied(m_listeners);
    for (VSStyleListener *listener : listeners) {
        if (hasListener(listener))
            listener->styleDidChange(*this);
    }
}

void VSStyle::registerUndo(std::function<void(VSStyle &)> undo)
{
    UndoManager *manager = undoManager();
    if (!manager)
        return;
    // The text style of a read-only document's graphic, or a named style of its own, keeps
    // what it had, even while registration is off (a live preview).
    if (ReadOnlyRule::takeBack(manager, [&] { undo(*this); }))
        return;
    const std::weak_ptr<VSStyle> weak = weak_from_this();
    manager->registerUndo(this, [weak, undo = std::move(undo)] {
        if (const VSStylePtr style = weak.lock())
            undo(*style);
    });
    if (!manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(UndoStrings::tr("Change Text Style"));
}

void VSStyle::changeStyles(const std::vector<VSStylePtr> &styles, const QString &fontFamily)
{
    for (const VSStylePtr &style : styles) {
        if (style)
            style->setValue(fontFamily, VSStyleAttribute::fontFamilyName(), true);
    }
}

void VSStyle::changeFont(const std::vector<VSStylePtr> &styles, const VAFontDescriptor &font)
{
    for (const VSStylePtr &style : styles) {
        if (style)
            style->setFontDescriptor(font, {}, true);
    }
}

void VSStyle::changeAttributes(const std::vector<VSStylePtr> &styles,
                               const std::map<const VSStyleAttribute *, QVariant> &values)
{
    for (const VSStylePtr &style : styles) {
        if (!style)
            continue;
        for (const auto &[attribute, value] : values)
            style->setValue(value, attribute, true);
    }
}
