#pragma once
// The user's saved styles: named style graphics in three ordered lists (shape, line and text
// styles), shared by every window. A style graphic is a free-standing copy of the graphic the
// style was saved from, named by its graphicName(). Observers hear of every change once,
// synchronously. Main thread only.

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Scale/ChangeObserverList.h>
#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QHash>
#include <QtGui/QImage>

class TAVLOSHAPES_EXPORT StylesManager
{
public:
    enum class Kind { Shape, Line, Text };
    using ChangeObserver = ChangeObserverList<StylesManager>::Observer;

    StylesManager();
    StylesManager(const StylesManager &) = delete;
    StylesManager &operator=(const StylesManager &) = delete;

    static StylesManager &shared();
    static StylesManager &sharedStylesManager() { return shared(); }

    const GraphicList &styles(Kind kind) const;
    const GraphicList &shapeStyles() const { return styles(Kind::Shape); }
    const GraphicList &lineStyles() const { return styles(Kind::Line); }
    const GraphicList &textStyles() const { return styles(Kind::Text); }
    /// Replaces a whole list (reordering, loading); null entries are left out.
    void setStyles(Kind kind, GraphicList styles);
    void setShapeStyles(GraphicList styles) { setStyles(Kind::Shape, std::move(styles)); }
    void setLineStyles(GraphicList styles) { setStyles(Kind::Line, std::move(styles)); }
    void setTextStyles(GraphicList styles) { setStyles(Kind::Text, std::move(styles)); }

    /// Saves a copy of `graphic` under `name` as a shape style (a line style for lines). A
    /// style of that kind and name is replaced in its place. Answers the saved style graphic.
    GraphicPtr copyStyleFrom(const Graphic &graphic, const QString &name);
    /// The same as a text style.
    GraphicPtr copyTextStyleFrom(const Graphic &graphic, const QString &name);
    /// The first style of the kind with that name, or null.
    GraphicPtr styleNamed(Kind kind, const QString &name) const;
    /// Whether the style was among the saved ones (its preview image goes with it).
    bool removeStyle(const Graphic *style);
    void removeAllStyles(Kind kind);

    /// Gives `target` every style kind of `style` it carries (the graphic's own undo and
    /// notices). Answers false when the target takes none of them.
    bool applyStyle(const Graphic &style, Graphic &target) const;

    /// Previews drawn by the interface; a style without one has none yet (a null image).
    QImage previewImage(const Graphic *style) const { return m_previews.value(style); }
    void setPreviewImage(const Graphic *style, const QImage &image);
    const QHash<const Graphic *, QImage> &previewImages() const { return m_previews; }

    int addChangeObserver(ChangeObserver observer) { return m_observers.add(std::move(observer)); }
    void removeChangeObserver(int id) { m_observers.remove(id); }

private:
    GraphicList &list(Kind kind);
    GraphicPtr save(Kind kind, const Graphic &graphic, const QString &name);
    void changed() const { m_observers.notify(*this); }

    GraphicList m_shapeStyles;
    GraphicList m_lineStyles;
    GraphicList m_textStyles;
    QHash<const Graphic *, QImage> m_previews;
    ChangeObserverList<StylesManager> m_observers;
};
