#pragma once
// The rows of the sidebar trees: a graphic (groups included) and a layer in the layers list, an
// outline node in the outline tab. Each row is a line of an icon, the item's name field and
// the item's controls; the pointer over a row shows its controls. The coordinators make them as
// the rows' views of their outline.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <functional>

class CanvasIcon;
class GraphicRowControls;
class PaletteNSOutlineView;
class PaletteOutlineRowTextView;
class QHBoxLayout;
class QLabel;
class TavloViewModel;
class VTOutlineNode;

namespace PaletteOutlineRowMetrics {
/// The height of a graphic or node row without its margins.
inline constexpr int graphicRowHeight = 20;
/// The layer row metric (the layers list adds its margins).
inline constexpr int layerRowSize = 24;
/// The side of a layer row's leading square: 28 with "LayerViewDisplayThumbnails", else 16.
TAVLOUI_EXPORT int layerThumbnailSide();
} // namespace PaletteOutlineRowMetrics

/// The common line of the three rows: 6 points between the elements, controls shown while the
/// pointer is over the row.
class TAVLOUI_EXPORT PaletteOutlineRow : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteOutlineRow(TavloViewModel *viewModel, QWidget *parent = nullptr);

    bool displayControls() const { return m_displayControls; }
    PaletteOutlineRowTextView *nameField() const { return m_name; }

    /// Reads the item again (after a change elsewhere); the name is left alone while edited.
    virtual void refresh();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    /// The glyphs are drawn again in a new palette's colours.
    void changeEvent(QEvent *event) override;
    /// Whether the pointer may show the controls (the graphic and node rows: only while the
    /// row's controls are live).
    virtual bool hoverAllowed() const;
    /// Why the row's eye and padlock are inert now (a read-only document, symbols being
    /// edited), or empty while they act.
    QString inertReason() const;
    virtual void displayControlsChanged() {}
    void setDisplayControls(bool display);
    QHBoxLayout *line() const { return m_line; }
    void setNameField(PaletteOutlineRowTextView *field);
    TavloViewModel *viewModel() const { return m_viewModel; }

private:
    /// The window's document became read-only or writable: the name and the eye and padlock
    /// follow at once.
    void readOnlyChanged();

    TavloViewModel *m_viewModel;
    QHBoxLayout *m_line;
    PaletteOutlineRowTextView *m_name = nullptr;
    bool m_displayControls = false;
    NotificationToken m_readOnlyToken;
};

class TAVLOUI_EXPORT PaletteGraphicOutlineRow : public PaletteOutlineRow
{
    Q_OBJECT

public:
    PaletteGraphicOutlineRow(TavloViewModel *viewModel, GraphicPtr graphic, PaletteNSOutlineView *outlineView,
                             QWidget *parent = nullptr);

    /// The name the row shows for `graphic`.
    static QString nameOf(const Graphic &graphic);
    /// The icon of a graphic's row (also a node's): a symbol for references and groups, else
    /// the graphic's chit (GraphicChit); null for none.
    static QIcon iconOf(const Graphic &graphic, const QPalette &palette);

    GraphicRowControls *controls() const { return m_controls; }
    QLabel *identifierLabel() const { return m_identifier; }
    int leadingPadding() const;
    void refresh() override;

protected:
    void displayControlsChanged() override;

private:
    std::weak_ptr<Graphic> m_graphic;
    QLabel *m_icon = nullptr;
    QLabel *m_identifier = nullptr;
    GraphicRowControls *m_controls = nullptr;
};

class TAVLOUI_EXPORT PaletteLayerOutlineRow : public PaletteOutlineRow
{
    Q_OBJECT

public:
    /// `rightControls` (the layer's own toggles) is left out in a read-only window or while
    /// reference graphics are edited; the row takes it over.
    PaletteLayerOutlineRow(TavloViewModel *viewModel, VTLayerPtr layer, CanvasIcon *canvasIconGenerator,
                           PaletteNSOutlineView *outlineView, QWidget *rightControls = nullptr,
                           QWidget *parent = nullptr);

    /// The glyph name of a layer's kind.
    static QString glyphOf(const VTLayer &layer);
    QLabel *leadingSquare() const { return m_square; }
    QWidget *rightControls() const { return m_rightControls; }
    void refresh() override;

protected:
    bool hoverAllowed() const override { return true; }

private:
    void updateThumbnailGenerator();
    std::weak_ptr<VTLayer> m_layer;
    CanvasIcon *m_generator;
    QLabel *m_square = nullptr;
    QWidget *m_rightControls = nullptr;
    NotificationToken m_thumbnailsToken;
};

class TAVLOUI_EXPORT PaletteNodeOutlineRow : public PaletteOutlineRow
{
    Q_OBJECT

public:
    using NewLineAction = std::function<void(VTOutlineNode *)>;

    PaletteNodeOutlineRow(TavloViewModel *viewModel, bool rowSelected, std::shared_ptr<VTOutlineNode> node,
                          NewLineAction newLineAction, QWidget *parent = nullptr);

    /// The text of a node whose graphic is a solid graphic (may be empty); none otherwise.
    static std::optional<QString> outlineNodeText(const VTOutlineNode &node);
    /// The title of a node by its graphic's kind: "<Blank>", "Subgraph", "Table", "Group" or its text.
    static QString outlineNodeLabel(const VTOutlineNode &node);

    GraphicRowControls *controls() const { return m_controls; }
    QLabel *identifierLabel() const { return m_identifier; }
    void refresh() override;

protected:
    void displayControlsChanged() override;

private:
    std::weak_ptr<VTOutlineNode> m_node;
    QLabel *m_icon = nullptr;
    QLabel *m_identifier = nullptr;
    GraphicRowControls *m_controls = nullptr;
};
