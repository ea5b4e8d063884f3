#pragma once
// A layer of a canvas: an ordered list of top-level graphics (front-most first) with
// visibility, printing and locking. Setters register undo and post
// LayerDidChangeInModelNotification from the canvas.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

#include <memory>

class QColor;
class VTModel;
class VTLayer;
using VTLayerPtr = std::shared_ptr<VTLayer>;

class TAVLOSHAPES_EXPORT VTLayer : public std::enable_shared_from_this<VTLayer>
{
public:
    /// A layer of `model`, or a free-standing one when `model` is null.
    explicit VTLayer(VTModel *model = nullptr);
    virtual ~VTLayer();

    VTModel *model() const { return m_model; }
    void setModel(VTModel *model) { m_model = model; }
    /// Position among the canvas's own layers (0 = top), or -1.
    int layerIndex() const;
    /// A stable identifier within the document, used to refer to layers in property lists.
    int identifier() const { return m_identifier; }
    void setIdentifier(int identifier) { m_identifier = identifier; }

    QString name() const { return m_name; }
    void setName(const QString &name); // W
    QString displayName() const;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible); // W
    bool isPrintable() const { return m_printable; }
    void setPrintable(bool printable); // W
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked); // W
    bool isVisibleAndUnlocked() const { return m_visible && !m_locked; }
    /// Whether shapes made from an outline may go onto the layer: it shows and is unlocked.
    bool isAvailableForOutlining() const { return isVisibleAndUnlocked(); }
    bool isArtboardLayer() const { return m_artboard; }
    /// Sets the flag as files and new layers need it: no undo, no notice.
    void setIsArtboardLayer(bool artboard) { m_artboard = artboard; }
    /// Sets the flag as an edit does. W
    void setArtboardLayer(bool artboard);
    /// The colour graphics on artboard layers are highlighted in.
    static QColor artboardLayerColor();
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity); // W

    /// The layer's top-level graphics, front-most first.
    const GraphicList &graphics() const { return m_graphics; }
    qsizetype graphicCount() const { return qsizetype(m_graphics.size()); }
    /// Index of `graphic` among the layer's graphics, or -1.
    qsizetype indexOfGraphic(const Graphic *graphic) const;

    // Structural edits without undo or notices; the canvas's insert and remove calls wrap them.
    void insertGraphicRaw(const GraphicPtr &graphic, qsizetype index);
    GraphicPtr removeGraphicRaw(qsizetype index);

    /// A shared layer shown on other canvases through clones (see VTLayerClone).
    virtual bool isClone() const { return false; }

private:
    void changed(bool visibilityChanged);

    VTModel *m_model = nullptr;
    int m_identifier = 0;
    QString m_name;
    bool m_visible = true;
    bool m_printable = true;
    bool m_locked = false;
    bool m_artboard = false;
    double m_opacity = 1.0;
    GraphicList m_graphics;
};

Q_DECLARE_METATYPE(VTLayer *)
