#pragma once
// Names and user-info keys of the notifications the document model posts through the
// foundation's NotificationCenter. All are posted synchronously on the main thread.
// Strings quoted by callers outside the model are fixed; the rest use the constant's name.

namespace ModelNotifications {

// Sender: the portfolio. User info: GraphicKey (one graphic) or GraphicsKey (list), ChangeKindKey,
// and TranslatedKey (true) when every change it holds was a translation (GraphicTranslation).
inline constexpr const char *GraphicsDidChangeNotification = "GraphicsDidChangeNotification";
// Sender: a graphic whose changes were held while the portfolio accumulated them.
inline constexpr const char *AccumulatedGraphicChangeNotification = "AccumulatedGraphicChangeNotification";
// Sender: the selection.
inline constexpr const char *GraphicsSelectionWillChangeNotification = "GraphicsSelectionWillChangeNotification";
inline constexpr const char *GraphicsSelectionDidChangeNotification = "VTGraphicSelectionDidChange";
// Sender: the canvas. User info: GraphicKey/GraphicsKey and DrawingBoundsKey (list of QRectF).
inline constexpr const char *GraphicsInvalidationNotification = "GraphicsInvalidationNotification";
// Sender: the canvas. User info may hold ModelDidChangeCanvasSizeNotification (presence = size change),
// ModelViewSettingChangeKey and ModelWYSIWYGChangeKey.
inline constexpr const char *ModelDidChangeNotification = "ModelDidChangeNotification";
inline constexpr const char *ModelDidChangeCanvasSizeNotification = "ModelDidChangeCanvasSizeNotification";
inline constexpr const char *ModelAddedGraphicsNotification = "ModelAddedGraphicsNotification";
inline constexpr const char *ModelRemovedGraphicsNotification = "ModelRemovedGraphicsNotification";
inline constexpr const char *StructuralChangeNotification = "StructuralChangeNotification";
// Sender: the canvas. User info: LayerKey (the layer), LayerVisibilityKey (true when visibility changed).
inline constexpr const char *LayerDidChangeInModelNotification = "LayerDidChangeInModelNotification";
// Sender: the canvas. User info: this notification's own name -> the new layer clone.
inline constexpr const char *ModelDidAddLayerCloneNotification = "ModelDidAddLayerCloneNotification";
inline constexpr const char *ActiveLayerDidChangeNotification = "ActiveLayerDidChangeNotification";
// Sender: the group.
inline constexpr const char *GroupDidSetGraphicsNotification = "GroupDidSetGraphicsNotification";
// Sender: the canvas.
inline constexpr const char *ThemeDidChangeNotification = "ThemeDidChangeNotification";
// Sender: the portfolio. User info: PreviousModelsKey, PreviousMasterModelsKey.
inline constexpr const char *DocumentDidChangeNotification = "DocumentDidChangeNotification";
inline constexpr const char *PortfolioDidBeginEditingTextAreaNotification = "PortfolioDidBeginEditingTextAreaNotification";
inline constexpr const char *TextAreaTextDidChangeNotification = "TextAreaTextDidChangeNotification";
inline constexpr const char *TextAreaDidChangeSelectionNotification = "TextAreaDidChangeSelectionNotification";
// Sender: a tool's prototype graphic (a graphic without a layer).
inline constexpr const char *ToolGraphicDidChangeNotification = "ToolGraphicDidChangeNotification";
inline constexpr const char *VTModelLayoutStatusChangeNotification = "VTModelLayoutStatusChangeNotification";
// Sender: the canvas, after a layout moved graphics. User info: GraphicsKey, StartFramesKey and
// EndFramesKey (the frames before and after, one per graphic). Views may show the moves.
inline constexpr const char *VTModelGraphicsDidMoveNotification = "VTModelGraphicsDidMoveNotification";
inline constexpr const char *CanvasAppearanceSettingsDidChange = "CanvasAppearanceSettingsDidChange";
inline constexpr const char *StylesDidChange = "StylesDidChange";
inline constexpr const char *VTManualGuideWillChangeNotification = "VTManualGuideWillChangeNotification";

// User-info keys.
inline constexpr const char *GraphicKey = "graphic";
inline constexpr const char *GraphicsKey = "graphics";
inline constexpr const char *DrawingBoundsKey = "drawingBounds";
inline constexpr const char *StartFramesKey = "startFrames";
inline constexpr const char *EndFramesKey = "endFrames";
inline constexpr const char *ChangeKindKey = "kind";
inline constexpr const char *TranslatedKey = "translated";
inline constexpr const char *VTNotificationUserInfoDictionaryLayerKey = "VTNotificationUserInfoDictionaryLayerKey";
inline constexpr const char *VTNotificationUserInfoDictionaryLayerVisibilityKey = "VTNotificationUserInfoDictionaryLayerVisibilityKey";
inline constexpr const char *ModelViewSettingChangeKey = "ModelViewSettingChangeKey";
inline constexpr const char *ModelWYSIWYGChangeKey = "ModelWYSIWYGChangeKey";
inline constexpr const char *SelectionHadNoActualChangeKey = "SelectionHadNoActualChangeKey";
inline constexpr const char *GraphicSelectionChangeIsSimilarToCache = "GraphicSelectionChangeIsSimilarToCache";
inline constexpr const char *PreviousModelsKey = "GraphDocument: Previous Models";
inline constexpr const char *PreviousMasterModelsKey = "GraphDocument: Previous Master Models";
inline constexpr const char *TextAreaKey = "TextArea";

} // namespace ModelNotifications

/// What a graphic change touched; carried under ChangeKindKey so observers can filter.
enum class GraphicChangeKind : unsigned {
    RedrawOnly = 0,
    Geometry = 1 << 0,
    Style = 1 << 1,
    Text = 1 << 2,
    Structure = 1 << 3,
    Data = 1 << 4,
};
constexpr GraphicChangeKind operator|(GraphicChangeKind a, GraphicChangeKind b)
{
    return GraphicChangeKind(unsigned(a) | unsigned(b));
}
constexpr bool operator&(GraphicChangeKind a, GraphicChangeKind b) { return (unsigned(a) & unsigned(b)) != 0; }
