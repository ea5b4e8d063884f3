#pragma once
// The shadow palette's view model: type, blur, colour and offset of the inspected graphics'
// shadows (groups through their members). The offset is offered as its two components and as
// a point for the palette's drag square.
//
// Every edit rebuilds each editable graphic's shadow element from that graphic's own one and
// stores it with setShadowStyle(), which registers the undo: a horizontal offset written to
// several graphics keeps each one's vertical offset. A drag of the offset square writes on
// every move; dragOffset() between beginOffsetDrag() and endOffsetDrag() makes the whole drag
// one undo step. Blurs and offsets that are not finite, negative blurs and huge ones write
// nothing.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/VTColorHash.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Styles/StyleEnums.h>

#include <QtCore/QPointF>

/// Offsets gathered over a selection are told apart by their components.
template<>
struct MultipleValuesHasher<QPointF>
{
    std::size_t operator()(const QPointF &point) const { return qHashMulti(0, point.x(), point.y()); }
};

class UndoManager;

class TAVLOUI_EXPORT ShadowViewModel : public GraphicInspectorViewModel
{
public:
    explicit ShadowViewModel(TavloViewModel *viewModel);
    ~ShadowViewModel() override;

    void updatePalette() override;
    /// Moves, resizes and turns change nothing it shows.
    bool showsChangesOf(GraphicChangeKind kinds) const override { return changesMoreThanGeometry(kinds); }

    /// The stored type, whether or not the shadow draws.
    ViewModelInspectedValue<Graphic, VTShadowType> &shadowType() { return m_shadowType; }
    /// The blur, in points.
    ViewModelInspectedValue<Graphic, double> &fuzziness() { return m_fuzziness; }
    /// The clear colour for a shadow that does not draw. Writing turns such a shadow on (type
    /// 1), a fully clear colour then made opaque.
    ViewModelInspectedValue<Graphic, VTColor> &shadowColor() { return m_shadowColor; }
    /// The offset's components and the offset as a whole, in points.
    ViewModelInspectedValue<Graphic, double> &xOffset() { return m_xOffset; }
    ViewModelInspectedValue<Graphic, double> &yOffset() { return m_yOffset; }
    ViewModelInspectedValue<Graphic, QPointF> &shadowOffset() { return m_shadowOffset; }

    /// Whether a shadow shows: false when nothing is inspected or a gathered type is None.
    bool hasShadow() const;

    /// Stops every editable graphic's shadow drawing; its other settings stay.
    void clearShadow();

    /// The largest offset a drag sets, either way, in points.
    static constexpr double maxDraggableOffset = 10.0;
    /// A drag of the offset square: every move sets the offset (limited to the draggable
    /// range) of the editable graphics; all the moves of one drag are one undo step.
    void beginOffsetDrag();
    void dragOffset(QPointF offset);
    void endOffsetDrag();
    bool isDraggingOffset() const { return m_dragging; }


private:
    ViewModelInspectedValue<Graphic, VTShadowType> m_shadowType;
    ViewModelInspectedValue<Graphic, double> m_fuzziness;
    ViewModelInspectedValue<Graphic, VTColor> m_shadowColor;
    ViewModelInspectedValue<Graphic, double> m_xOffset;
    ViewModelInspectedValue<Graphic, double> m_yOffset;
    ViewModelInspectedValue<Graphic, QPointF> m_shadowOffset;
    UndoManager *m_dragUndo = nullptr; ///< holds the drag's open group
    bool m_dragging = false;
    bool m_dragGroupOpen = false;
};
