#pragma once
// The user's saved styles: named style graphics in three ordered lists (shape, line and text
// styles), shared by every window. A style graphic is a free-standing copy of the graphic the
// style was saved from, named by its graphicName(). Observers hear of every change once,
// synchronously. Main thread only.

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>
#include <TavloShapes/Scale/ChangeObserverList.h>
#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QHash>
#include <QtGui/QImage>

#include <functional>
#include <memory>

class GraphDocument;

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
    /// Gives a saved style a new name, taken as typed; the change is announced like any other,
    /// so the styles document is written and every list shows it.
    void renameStyle(Graphic &style, const QString &name);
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

    // The styles document (StylesManagerDocument.cpp) ---------------------------------------
    /// The canvas of the styles document holding the styles of a kind.
    static QString canvasTitle(Kind kind);
    /// Gives a new styles document a canvas for each kind, holding the current styles.
    void prepareStylesDocument(GraphDocument &document);
    /// Takes `document` as where the styles live: the graphics of its canvases become the
    /// styles (front-most first), and StylesDidChange posted by it reloads them.
    void adoptStylesDocument(std::shared_ptr<GraphDocument> document);
    const std::shared_ptr<GraphDocument> &stylesDocument() const { return m_document; }
    /// Reads the changed file of the styles document anew; null keeps the open document.
    /// Without one the open document's canvases are read again.
    using DocumentReloader = std::function<std::shared_ptr<GraphDocument>(const GraphDocument &changed)>;
    void setDocumentReloader(DocumentReloader reloader) { m_reloader = std::move(reloader); }
    /// Writes the current styles into the adopted document's canvases (its owner saves it).
    void writeStylesToDocument();
    /// Whether the styles are being read from the styles document (changes then come from it).
    bool isReadingDocument() const { return m_readingDocument; }

private:
    void readStylesFromDocument();
    GraphicList &list(Kind kind);
    GraphicPtr save(Kind kind, const Graphic &graphic, const QString &name);
    void changed() const { m_observers.notify(*this); }

    GraphicList m_shapeStyles;
    GraphicList m_lineStyles;
    GraphicList m_textStyles;
    QHash<const Graphic *, QImage> m_previews;
    ChangeObserverList<StylesManager> m_observers;
    std::shared_ptr<GraphDocument> m_document;
    NotificationToken m_documentObserver;
    DocumentReloader m_reloader;
    bool m_readingDocument = false;
};
