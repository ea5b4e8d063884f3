#pragma once
// A style chit: a small button standing for one kind of style (StyleType bit) of one graphic,
// or for all kinds at once. It shows a preview image, describes the style in words for its
// tool tip, and turns itself into a style property list and back (the form in which chits are
// dragged and stored on the style shelf).
//
// A chit holds its graphic strongly. A chit rebuilt from a property list owns a prototype
// graphic of no canvas.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <QtGui/QImage>

#include <optional>

class QPainter;

class TAVLOUI_EXPORT VTStyleCell
{
public:
    /// Keys of a style property list besides the model's style attributes.
    static constexpr const char *GraphicTypeKey = "GraphicType";
    static constexpr const char *StyleTypeKey = "StyleType";
    static constexpr const char *TableStyleKey = "TableStyle";
    static constexpr const char *RowCountKey = "RowCount";
    static constexpr const char *ColumnCountKey = "ColumnCount";
    /// A style property list names at most this many rows, columns and cells; a table style
    /// beyond them rebuilds a plain rectangle.
    static constexpr qint64 MaximumTableSide = 1000;
    static constexpr qint64 MaximumTableCells = 10000;

    /// An empty chit carrying every kind (cellStyle -1).
    VTStyleCell();
    virtual ~VTStyleCell();

    /// Adds the chit's style to `dictionary`: the graphic's attributes of the chit's kinds,
    /// "GraphicType" unless present, and the chit's bits ORed into "StyleType". Nothing
    /// without a graphic.
    void addPropertyListRepresentation(PlistDictionary &dictionary) const;
    /// "Autosizing", "Offset", "Centered" or placement and alignment ("Top-Left", "Right"),
    /// with ", Rotated" for turned text.
    static QString shortHumanReadableTextDescription(const Graphic &graphic);
    const GraphicPtr &graphic() const { return m_graphic; }
    /// The title of one kind of style of the chit's graphic; none where the kind has no title
    /// (the text kind of a graphic without text area).
    std::optional<QString> titleForStyle(int style) const;
    /// The titles of the kinds the chit carries, one a line; none when no kind has a title.
    std::optional<QString> toolTipString() const;
    /// Stores the kinds and the graphic and refreshes the preview image.
    void setCellStyle(qint64 cellStyle, const GraphicPtr &graphic);
    qint64 cellStyle() const { return m_cellStyle; }
    void setTitleAsTooltip(bool titleAsTooltip) { m_titleAsTooltip = titleAsTooltip; }
    bool titleAsTooltip() const { return m_titleAsTooltip; }
    /// Rebuilds the chit from a style property list: a prototype shape, line or table of the
    /// named type takes the whole dictionary as its style. Missing or wrong-typed keys take
    /// their defaults (type "ShapedGraphic", every kind).
    void setPropertyListRepresentation(const PlistDictionary &dictionary);

    // The button part ----------------------------------------------------------------------
    /// The preview image (null for an empty chit).
    const QImage &image() const { return m_image; }
    /// On (selected) or off.
    bool state() const { return m_state; }
    void setState(bool on) { m_state = on; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered) { m_bordered = bordered; }
    /// A transparent chit draws nothing.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    /// Draws the chit into `frame`: the selection backdrop when on, the border when bordered,
    /// and the image centred.
    virtual void draw(QPainter &painter, const QRectF &frame) const;

private:
    GraphicPtr m_graphic;
    qint64 m_cellStyle = -1;
    bool m_titleAsTooltip = false;
    QImage m_image;
    bool m_state = false;
    bool m_highlighted = false;
    bool m_bordered = true;
    bool m_transparent = false;
};
