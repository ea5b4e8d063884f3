#pragma once
// A scrollable picture of the current canvas on which the target of a jump into a canvas is
// picked: the object to highlight, the point to centre on, or the rectangle to zoom to (the
// older jump kinds). Its creator hands it the bindings the pick is written to; the action
// palette does not place it.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/DrawingViews/CanvasSelectionView.h>
#include <TavloUI/PaletteControls/ControlBinding.h>

#include <TavloShapes/Actions/DocumentJump.h>

#include <QtWidgets/QScrollArea>

#include <optional>

class TavloViewModel;

/// Writes the picture's pick into the binding of the kind of jump edited.
class TAVLOUI_EXPORT CanvasJumpSelectionCoordinator : public CanvasSelectionViewDelegate
{
public:
    struct Bindings
    {
        ControlBinding<VTModel *> targetModel;
        ControlBinding<DocumentJumpType> type;
        ControlBinding<GraphicPtr> selectGraphicTarget;
        ControlBinding<std::optional<QPointF>> centerAtPointTarget;
        ControlBinding<std::optional<QRectF>> zoomRectTarget;
    };
    explicit CanvasJumpSelectionCoordinator(Bindings bindings) : m_bindings(std::move(bindings)) {}
    const Bindings &bindings() const { return m_bindings; }
    void canvasSelectionDidChange(CanvasSelectionView &view) override;

private:
    Bindings m_bindings;
};

class TAVLOUI_EXPORT CanvasJumpSelectionView : public QScrollArea
{
    Q_OBJECT

public:
    /// Shows `dataSource`'s current canvas with the bound pick, when its action view model
    /// inspects something; an empty picture otherwise. `canvasZoomLevel` must be positive.
    CanvasJumpSelectionView(TavloViewModel *dataSource, CanvasJumpSelectionCoordinator::Bindings bindings,
                            ControlBinding<double> canvasZoomLevel, QWidget *parent = nullptr);
    /// Shows `canvas` (none: an empty picture) with the bound pick.
    CanvasJumpSelectionView(VTModel *canvas, CanvasJumpSelectionCoordinator::Bindings bindings,
                            ControlBinding<double> canvasZoomLevel, QWidget *parent = nullptr);
    /// The canvas `dataSource` lets the view show: its current one while its action view
    /// model inspects something.
    static VTModel *shownCanvas(TavloViewModel *dataSource);
    CanvasSelectionView *picture() const { return m_picture; }
    CanvasJumpSelectionCoordinator &coordinator() { return m_coordinator; }
    /// Sizes the picture by the zoom level and scrolls the pick into the middle.
    void updateView();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CanvasJumpSelectionCoordinator m_coordinator;
    ControlBinding<double> m_zoomLevel;
    CanvasSelectionView *m_picture;
};
