/*
 * Keeps three lists of style graphics and a table of preview images keyed by each graphic's
 * address. Saving copies a graphic, names the copy and puts it in one list; applying goes the
 * other way, through a dictionary of style properties that the target takes up. The list edits
 * shown here end in changed(), so observers run synchronously and see the finished list. Because
 * previews are keyed by address, a style that leaves its list must lose its preview too.
 */
#include "StylesManager.h"

#include <algorithm>

StylesManager::StylesManager() = default;

StylesManager &StylesManager::shared()
{
    static StylesManager manager;
    return manager;
}

// Shape leaves the switch by break and shares the final return, so every path answers a list.
const GraphicList &StylesManager::styles(Kind kind) const
{
    switch (kind) {
    case Kind::Line:
        return m_lineStyles;
    case Kind::Text:
        return m_textStyles;
    case Kind::Shape:
        break;
    }
    return m_shapeStyles;
}

// Reuses the const lookup; the const_cast only takes off the const that as_const added, as list()
// is itself non-const.
GraphicList &StylesManager::list(Kind kind) { return const_cast<GraphicList &>(std::as_const(*this).styles(kind)); }

void StylesManager::setStyles(Kind kind, GraphicList styles)
{
    // Nulls must go because save() and styleNamed() dereference every entry.
    std::erase(styles, nullptr);
    GraphicList &target = list(kind);
    // Runs while the old list still holds its graphics: going from {A, B} to {B, C} drops A's
    // preview and keeps B's. A preview left behind could later turn up for a new graphic allocated
    // at A's address.
    for (const GraphicPtr &old : target) {
        if (std::find(styles.begin(), styles.end(), old) == styles.end())
            m_previews.remove(old.get());
    }
    target = std::move(styles);
    changed();
}

GraphicPtr StylesManager::save(Kind kind, const Graphic &graphic, const QString &name)
{
    GraphicPtr style = graphic.copy();
    // Naming the copy is part of saving it, so it is done with the copy's notifications off.
    style->disallowNotifications();
    style->setGraphicName(name);
    style->allowNotifications();
    GraphicList &styles = list(kind);
    // Only the first style with this name is replaced. renameStyle() doesn't check for duplicates,
    // so a list can hold two of the same name.
    auto same = std::find_if(styles.begin(), styles.end(), [&](const GraphicPtr &g) { return g->graphicName() == name; });
    if (same != styles.end()) {
        m_previews.remove(same->get());
        *same = style;
    } else {
        styles.push_back(style);
    }
    changed();
    return style;
}

GraphicPtr StylesManager::copyStyleFrom(const Graphic &graphic, const QString &name)
{
    return save(graphic.isConsideredALine() ? Kind::Line : Kind::Shape, graphic, name);
}

GraphicPtr StylesManager::copyTextStyleFrom(const Graphic &graphic, const QString &name)
{
    return save(Kind::Text, graphic, name);
}

GraphicPtr StylesManager::styleNamed(Kind kind, const QString &name) const
{
    const GraphicList &list = styles(kind);
    auto it = std::find_if(list.begin(), list.end(), [&](const GraphicPtr &g) { return g->graphicName() == name; });
    return it == list.end() ? nullptr : *it;
}

bool StylesManager::removeStyle(const Graphic *style)
{
    for (Kind kind : {Kind::Shape, Kind::Line, Kind::Text}) {
        GraphicList &styles = list(kind);
        // Compares addresses only, so `style` is not dereferenced; the copy in the list is meant,
        // not a graphic that looks the same.
        auto it = std::find_if(styles.begin(), styles.end(), [style](const GraphicPtr &g) { return g.get() == style; });
        if (it != styles.end()) {
            // Goes before the erase, which may release the last reference to the graphic.
            m_previews.remove(style);
            styles.erase(it);
            changed();
            return true;
        }
    }
    return false;
}

void StylesManager::renameStyle(Graphic &style, const QString &name)
{
    style.setGraphicName(name);
    changed();
}

void StylesManager::removeAllStyles(Kind kind)
{
    GraphicList &styles = list(kind);
    // An already empty list changes nothing, so observers are not called.
    if (styles.empty())
        return;
    for (const GraphicPtr &style : styles)
        m_previews.remove(style.get());
    styles.clear();
    changed();
}

bool StylesManager::applyStyle(const Graphic &style, Graphic &target) const
{
    PlistDictionary dictionary;
    style.addStyle(StyleType::All, dictionary);
    // Asked before anything is applied, so a refused style leaves the target untouched. The saved
    // lists don't change either way, hence no changed().
    if (!target.canApplyStyle(dictionary))
        return false;
    target.applyStyle(dictionary);
    return true;
}

void StylesManager::setPreviewImage(const Graphic *style, const QImage &image)
{
    // A null image clears the entry, so previewImages() holds only styles that have a picture.
    if (image.isNull())
        m_previews.remove(style);
    else
        m_previews.insert(style, image);
    changed();
}
