#pragma once
// The row alignment of the context palette's geometry and font rows: a horizontal row whose
// children line up on a guide that each child may set. A child that sets none aligns on its
// bottom edge; the row's button sets its guide to its own vertical centre, and a palette beside
// it may put the guide on one of its lines, so that the button stands level with that line.

#include <TavloUI/TavloUIExport.h>

#include <TavloUI/PaletteControls/ItemListLayout.h>

#include <vector>

namespace SmartPaletteAlignment {
/// Puts `widget`'s guide `y` points below its top edge.
TAVLOUI_EXPORT void setGuide(QWidget *widget, int y);
/// Puts `widget`'s guide at its vertical centre, whatever its height.
TAVLOUI_EXPORT void setCentreGuide(QWidget *widget);
/// Where `widget`'s guide is, from its top edge, at `height`.
TAVLOUI_EXPORT int guide(const QWidget &widget, int height);
} // namespace SmartPaletteAlignment

/// Lays its widgets out left to right, the last one taking the width left over, all lined up on
/// their alignment guides.
class TAVLOUI_EXPORT SmartPaletteAlignmentRow : public ItemListLayout
{
    Q_OBJECT

public:
    explicit SmartPaletteAlignmentRow(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    /// Each item's top, from the row's top, and the row's height.
    std::vector<int> tops(int *height) const;
};
