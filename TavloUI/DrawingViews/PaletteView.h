#pragma once
// A canvas view that shows a canvas of its own rather than its window's current one (stencil
// palettes, canvas pickers). It draws no selection highlights.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/DrawingViews/TavloView.h>

class TAVLOUI_EXPORT PaletteView : public TavloView
{
    Q_OBJECT

public:
    explicit PaletteView(QWidget *parent = nullptr);
    ~PaletteView() override;

    VTModel *graphModel() const override { return m_model; }
    /// Shows `model` (not owned; the caller keeps it alive while it is shown).
    void setGraphModel(VTModel *model) override;
    bool shouldDrawSelectionHighlights() const override { return false; }
    Graphic *targetGraphic() const override { return m_target; }
    void setTargetGraphic(Graphic *graphic);

private:
    VTModel *m_model = nullptr;
    Graphic *m_target = nullptr;
};
