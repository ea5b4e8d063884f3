#pragma once
// The commands of the sidebar's layers list: what a command acts on (the row a context menu
// opened on alone when it lies outside the selection, else the selection's items of the kind
// the command takes), whether it is available and what check mark it shows, and the commands
// themselves. They change the document through the canvas's own operations and the window's
// canvas commands (each one undo step of theirs); the Delete key and the list's paste come
// here too. Main thread only.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

class PaletteOutlineViewCoordinator;
class QAction;
class QMimeData;
class TavloViewModel;
class VTModel;
class VTSelection;
class WindowControllerInterface;

class TAVLOUI_EXPORT LayersSidebarCommands
{
    Q_DECLARE_TR_FUNCTIONS(LayersSidebarCommands)

public:
    // The commands, by the names their menu items carry (QAction::objectName).
    // Layers and the canvas.
    static inline const QString NewLayerAtLayer = QStringLiteral("newLayerAtLayer:");
    static inline const QString NewSharedLayerAtLayer = QStringLiteral("newSharedLayerAtLayer:");
    static inline const QString CutLayers = QStringLiteral("cutLayers:");
    static inline const QString CopyLayers = QStringLiteral("copyLayers:");
    static inline const QString PasteLayers = QStringLiteral("pasteLayers:");
    static inline const QString DuplicateLayers = QStringLiteral("duplicateLayers:");
    static inline const QString DeleteLayers = QStringLiteral("deleteLayers:");
    static inline const QString DeleteClonedLayers = QStringLiteral("deleteClonedLayers:");
    static inline const QString DeleteAllClonedLayers = QStringLiteral("deleteAllClonedLayers:");
    static inline const QString SelectAllInLayer = QStringLiteral("selectAllInLayer:");
    static inline const QString MoveSelectedGraphicsToLayer = QStringLiteral("moveSelectedGraphicsToLayer:");
    static inline const QString MergeLayerDown = QStringLiteral("mergeLayerDown:");
    static inline const QString ToggleLayerVisible = QStringLiteral("toggleLayerVisible:");
    static inline const QString ToggleLayerPrint = QStringLiteral("toggleLayerPrint:");
    static inline const QString ToggleLayerLocked = QStringLiteral("toggleLayerLocked:");
    static inline const QString ToggleLayerShared = QStringLiteral("toggleLayerShared:");
    static inline const QString ToggleLayerArtboard = QStringLiteral("toggleLayerArtboard:");
    static inline const QString ActiveLayer = QStringLiteral("activeLayer:");
    static inline const QString DisplayThumbnails = QStringLiteral("displayThumbnails:");
    static inline const QString RevealCanvasSelection = QStringLiteral("revealCanvasSelection:");
    // Graphics.
    static inline const QString CutGraphics = QStringLiteral("cutGraphics:");
    static inline const QString CopyGraphics = QStringLiteral("copyGraphics:");
    static inline const QString CopyAsPDF = QStringLiteral("copyAsPDF:");
    static inline const QString CopyAsPNG = QStringLiteral("copyAsPNG:");
    static inline const QString CopyAsTIFF = QStringLiteral("copyAsTIFF:");
    static inline const QString CopyAsSVG = QStringLiteral("copyAsSVG:");
    static inline const QString CopyAsVantaLink = QStringLiteral("copyAsVantaLink:");
    static inline const QString PasteGraphicsAbove = QStringLiteral("pasteGraphicsAbove:");
    static inline const QString DuplicateGraphics = QStringLiteral("duplicateGraphics:");
    static inline const QString DeleteGraphics = QStringLiteral("deleteGraphics:");
    static inline const QString CopyObjectStyle = QStringLiteral("copyObjectStyle:");
    static inline const QString PasteObjectStyle = QStringLiteral("pasteObjectStyle:");
    static inline const QString SaveObjectStyle = QStringLiteral("saveObjectStyle:");
    static inline const QString SaveTextStyle = QStringLiteral("saveTextStyle:");
    static inline const QString SaveLineStyle = QStringLiteral("saveLineStyle:");
    static inline const QString SetThemeStyleToBase = QStringLiteral("setThemeStyleToBase:");
    static inline const QString SetThemeStyleToVariant = QStringLiteral("setThemeStyleToVariant:");
    static inline const QString ClearTheme = QStringLiteral("clearTheme:");
    static inline const QString ClearLocalChanges = QStringLiteral("clearLocalChanges:");
    static inline const QString SelectSimilar = QStringLiteral("selectSimilar:");
    static inline const QString SelectConnected = QStringLiteral("selectConnected:");
    static inline const QString Unlock = QStringLiteral("unlock:");
    static inline const QString Lock = QStringLiteral("lock:");
    static inline const QString Hide = QStringLiteral("hide:");
    static inline const QString Show = QStringLiteral("show:");
    static inline const QString Group = QStringLiteral("group:");
    static inline const QString Ungroup = QStringLiteral("ungroup:");
    static inline const QString GroupAsTable = QStringLiteral("groupAsTable:");
    static inline const QString GroupAsSubgraph = QStringLiteral("groupAsSubgraph:");
    static inline const QString CollapseSubgraph = QStringLiteral("collapseSubgraph:");
    static inline const QString ExpandSubgraph = QStringLiteral("expandSubgraph:");
    static inline const QString MoveGraphicsToLayer = QStringLiteral("moveGraphicsToLayer:");
    static inline const QString NewLayerFromGraphics = QStringLiteral("newLayerFromGraphics:");
    static inline const QString MoveGraphicsToCanvas = QStringLiteral("moveGraphicsToCanvas:");
    static inline const QString NewCanvasFromGraphics = QStringLiteral("newCanvasFromGraphics:");
    static inline const QString CreateReferenceObjects = QStringLiteral("createReferenceObjects:");
    static inline const QString InspectGraphics = QStringLiteral("inspectGraphics:");
    static inline const QString RevealOnCanvas = QStringLiteral("revealOnCanvas:");
    static inline const QString ZoomToSelection = QStringLiteral("zoomToSelection:");
    static inline const QString NewLayer = QStringLiteral("newLayer:");
    static inline const QString NewSharedLayer = QStringLiteral("newSharedLayer:");

    /// The types a paste into the list takes as graphics, in order of preference.
    static QStringList pasteBoardTypes();

    explicit LayersSidebarCommands(PaletteOutlineViewCoordinator &coordinator);

    // What a command acts on, in row order ---------------------------------------------------------
    /// The context-clicked row alone when it is outside the selection (when it is of the kind),
    /// the selection's items of the kind when it is inside, none without a context click.
    std::vector<VTLayerPtr> targetLayers() const;
    GraphicList targetGraphics() const;
    std::vector<VTLayerPtr> selectedLayers() const;
    GraphicList selectedGraphics() const;
    std::vector<VTLayerPtr> selectedUnlockedLayers() const;
    /// The graphics neither locked nor geometry-locked, in order.
    static GraphicList editableGraphics(const GraphicList &graphics);

    /// Whether the command of `item` (its objectName; its data the layer, canvas or variant it
    /// names) is available; sets its check mark where the command shows one.
    bool validate(QAction &item) const;
    /// Runs the command of `item`.
    void perform(const QAction &item);
    void perform(const QString &command, const QVariant &argument = {});

    /// The Delete key: the selected unlocked layers (the canvas keeps a layer of its own), else
    /// the editable selected graphics; one undo step.
    void deleteSelection();
    /// The list's paste: layers onto the first target or active layer, else graphics above the
    /// targets; false (nothing pasted) when `data` holds neither.
    bool addItemsFromPasteboard(const QMimeData &data);

private:
    TavloViewModel *viewModel() const;
    VTModel *canvas() const;
    VTSelection *canvasSelection() const;
    WindowControllerInterface *windowController() const;
    bool writable() const;
    /// Rows of `clicked`-or-selection items, row order.
    std::vector<const void *> targetRows(bool layers) const;
    std::vector<const void *> selectedRows(bool layers) const;
    /// None for a command on graphics.
    std::optional<bool> validateLayerCommand(const QString &command, QAction &item) const;
    bool validateGraphicCommand(const QString &command, QAction &item) const;
    bool mayMoveSelectionTo(const VTLayer *target) const;
    void performLayerCommand(const QString &command, const QVariant &argument);
    void performGraphicCommand(const QString &command, const QVariant &argument);
    void newLayerNextTo(VTLayer *reference, bool shared, bool activate);
    void copyGraphicsAs(const GraphicList &graphics, const QStringList &types) const;
    void copyLayers(const std::vector<VTLayerPtr> &layers) const;
    void pasteLayers();
    /// Merges `layer` into the one below it, which becomes the active layer (one undo step).
    void mergeLayerDown(VTLayer &layer);
    void announceNewLayer(VTLayer *layer);

    PaletteOutlineViewCoordinator &m_coordinator;
};
