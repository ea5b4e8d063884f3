#pragma once
// A scrolling area showing one stencil canvas as wide as the area: the content scaled down
// when the area is narrower, at full size and centred when it is wider, and as tall as that
// needs (scrolled vertically when taller than the area).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QScrollArea>

class StencilPaletteView;
class VTModel;

class VANTATAVLOAPP_EXPORT StencilCanvasArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit StencilCanvasArea(VTModel *model, QWidget *parent = nullptr);

    StencilPaletteView *view() const { return m_view; }
    /// Sizes the view to the area's width and the height its content needs there.
    void fitViewToWidth();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    StencilPaletteView *m_view = nullptr;
};
