#pragma once
// The view models of the shape palette.
//
// ShapeViewModel offers the shapes a solid graphic can take, in four lists (common,
// adjustable, uncommon, and the document's own shapes), draws their previews, combines and
// uncombines the selected shapes, and shows whether lines may connect to the selection. It
// owns FlattenedShapeViewModel (the shape and corner radius of the shaped graphics, through
// groups) and MagnetViewModel (the magnet sets of the magnetic graphics).

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Shapes/Shape.h>

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <map>
#include <memory>
#include <vector>

class VTMagneticGraphic;

/// A shape as the palette compares it: by kind, name, geometry and parameters.
struct InspectedShape
{
    ShapePtr shape;
    bool operator==(const InspectedShape &other) const
    {
        return shape && other.shape ? *shape == *other.shape : shape == other.shape;
    }
};

TAVLOUI_EXPORT size_t qHash(const InspectedShape &shape, size_t seed = 0);

using ShapeList = std::vector<ShapePtr>;

/// Whether `shape` is made of several outlines that uncombining takes apart, or drawn freely:
/// the shapes the palette calls custom.
TAVLOUI_EXPORT bool isCustomShape(const Shape &shape);

class TAVLOUI_EXPORT FlattenedShapeViewModel : public SolidGraphicInspectorViewModel
{
public:
    explicit FlattenedShapeViewModel(TavloViewModel *viewModel);

    ViewModelInspectedValue<Graphic, InspectedShape> &shape() { return m_shape; }
    ViewModelInspectedValue<Graphic, double> &radius() { return m_radius; }

    /// The shaped graphics of the inspection, the members of selected groups included.
    GraphicList inspectedGraphics() const override;
    void updatePalette() override;

private:
    ViewModelInspectedValue<Graphic, double> m_radius;
    ViewModelInspectedValue<Graphic, InspectedShape> m_shape;
};

class TAVLOUI_EXPORT MagnetViewModel : public SolidGraphicInspectorViewModel
{
public:
    explicit MagnetViewModel(TavloViewModel *viewModel);

    /// The magnet-set code of the magnetic graphics (none when any inspected graphic is not
    /// one); a group whose members take lines shows none. Writing a code to a group makes it
    /// take lines itself.
    ViewModelInspectedValue<Graphic, int> &magnetSet() { return m_magnetSet; }
    /// What the custom-magnets question starts with: the last number assigned in this run.
    static int defaultNumberOfMagnets();
    /// Gives every inspected magnetic graphic `count` magnets per side (0 to 20; other numbers
    /// are refused) as one undo step, and remembers the number; nothing when any inspected
    /// graphic is not a magnetic graphic.
    bool assignMagnetsPerSide(int count);
    /// Asks for the number of magnets per side over `parent`'s window and assigns it.
    void runCustomMagnetsAlert(QWidget *parent);

    bool shouldSelectionRecurseIntoGroupContents() const override { return false; }
    void updatePalette() override;

private:
    ViewModelInspectedValue<Graphic, int> m_magnetSet;
};

class TAVLOUI_EXPORT ShapeViewModel : public SolidGraphicInspectorViewModel
{
public:
    static constexpr int previewSize = 16;
    static constexpr int largePreviewSize = 32;

    explicit ShapeViewModel(TavloViewModel *viewModel);
    void invalidate() override;

    const ShapeList &commonShapes() const { return current(m_common); }
    const ShapeList &adjustableShapes() const { return current(m_adjustable); }
    const ShapeList &uncommonShapes() const { return current(m_uncommon); }
    /// The built-in shapes that belong with the document's, then the free-form and library
    /// shapes the document's graphics use, each once; worked out again when first asked for
    /// after a refresh, as it walks every graphic of the document.
    const ShapeList &documentShapes() const;
    const ShapeList &allShapes() const;
    /// Marks the document's shapes for working out again.
    void updateDocumentShapes() { m_documentShapesStale = true; }

    const std::shared_ptr<FlattenedShapeViewModel> &flattened() const { return m_flattened; }
    const std::shared_ptr<MagnetViewModel> &magnetModel() const { return m_magnets; }
    /// The inspected graphics that have magnets.
    std::vector<VTMagneticGraphic *> inspectedMagneticGraphics() const;
    ViewModelInspectedValue<Graphic, bool> &objectAllowsConnections() { return m_allowsConnections; }
    ViewModelInspectedValue<Graphic, bool> &connectToMembers() { return m_connectToMembers; }

    /// The canvas's shape commands on the window's selection; nothing without one.
    void unionShapes();
    void intersectShapes();
    void subtractShapes();
    void uncombineShapes();
    /// Two or more inspected graphics and no group among them.
    bool canCombineShapes() const;
    /// An editable shaped graphic made of several outlines.
    bool hasCombinedShapes() const;
    /// Every editable graphic is a group (also when there is none).
    bool editableGraphicsAreAllGroups() const;

    /// `shape` drawn in a square of `size` points: its outline in the text colour (or the
    /// selected-text colour), filled unless `hollow`. Cached by shape, size, look and colours,
    /// so that a change between light and dark draws it again.
    QImage renderPreview(const Shape &shape, bool selected, bool hollow, int size) const;
    QImage preview(const Shape &shape) const;
    QImage largePreview(const Shape &shape, bool selected) const;
    /// The current shape's picture for the selection's bar, or a null image.
    QImage hudPreview() const;
    void resetPreviews() const { m_previews.clear(); }

    bool shouldSelectionRecurseIntoGroupContents() const override { return false; }
    void updatePalette() override;
    /// Shapes, corner radii, magnets and connections: nothing of where the graphics are.
    bool showsTranslations() const override { return false; }

private:
    void sortBuiltInShapes();
    void workOutDocumentShapes() const;
    void runOnSelection(bool (VTModel::*command)(VTSelection &));

    ShapeList m_common, m_adjustable, m_uncommon, m_builtInDocument;
    mutable ShapeList m_document, m_all;
    mutable bool m_documentShapesStale = true;
    std::shared_ptr<FlattenedShapeViewModel> m_flattened;
    std::shared_ptr<MagnetViewModel> m_magnets;
    ViewModelInspectedValue<Graphic, bool> m_connectToMembers;
    ViewModelInspectedValue<Graphic, bool> m_allowsConnections;
    mutable std::map<QString, QImage> m_previews;
};
