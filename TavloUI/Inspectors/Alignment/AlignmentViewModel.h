#pragma once
// The alignment palette's view model: the graphics of the current selection that can be moved
// into line, and the window's own align helper that the palette's buttons arrange them with.
// Beside it, the description of one palette button and the palette's rows of buttons.

#include <TavloUI/Inspectors/Alignment/AlignmentCommandTable.h>
#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ObservableValue.h>

#include <TavloShapes/Layout/AlignHelper.h>

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>
#include <vector>

/// One button of the alignment palette: its picture, what it arranges and its tool tip.
struct TAVLOUI_EXPORT ButtonDescription
{
    /// A new identity per description: two made alike are still two buttons.
    QUuid id = QUuid::createUuid();
    QString image;
    /// 0, 1 or 2: top, centre, bottom of a row; left, centre, right of a column.
    int alignment = 0;
    /// False: the graphics form a row; true: a column.
    bool vertical = false;
    /// False: the button aligns; true: it spaces.
    bool distribute = false;
    VTSpacingType spacingType = VTSpacingType::None;
    QString helpText;
    /// The Arrange menu's command that does the same.
    QString command;

    /// The button doing what the menu command `command` does.
    static ButtonDescription forCommand(const QString &command, const QString &image, const QString &helpText);
    friend bool operator==(const ButtonDescription &, const ButtonDescription &) = default;
};

using ButtonRow = std::vector<ButtonDescription>;

/// The rows of buttons, made anew (with new identities) on each call.
namespace AlignmentButtonRows {
TAVLOUI_EXPORT ButtonRow selection1();
TAVLOUI_EXPORT ButtonRow selection2();
TAVLOUI_EXPORT ButtonRow canvas1();
TAVLOUI_EXPORT ButtonRow canvas2();
TAVLOUI_EXPORT ButtonRow distribution1();
TAVLOUI_EXPORT ButtonRow distribution2();
TAVLOUI_EXPORT ButtonRow offset();
} // namespace AlignmentButtonRows

class TAVLOUI_EXPORT AlignmentViewModel : public GraphicInspectorViewModel
{
public:
    explicit AlignmentViewModel(TavloViewModel *viewModel);

    /// Gathers the alignable graphics of the current selection.
    void updatePalette() override;
    /// Which graphics may be aligned: that depends on their connections, not on where they are.
    bool showsTranslations() const override { return false; }

    const GraphicList &alignableGraphics() const { return current(m_alignable).get(); }
    [[nodiscard]] NotificationToken observeAlignableGraphics(std::function<void(const GraphicList &)> observer)
    {
        return m_alignable.observe(std::move(observer));
    }
    const AlignHelper &alignHelper() const { return current(m_alignHelper); }

    /// Whether the strip whose first button is `first` is disabled: aligning needs two graphics,
    /// spreading evenly three and offsetting two; against the canvas one does.
    bool isDisabled(const ButtonDescription *first) const;
    /// The selected graphics a button arranges: lines glued at an end follow their shapes.
    GraphicList arrangeableGraphics() const;
    /// What a button does, now: nothing without a canvas or in a read-only document. One undo step.
    void perform(const ButtonDescription &button) const;

    /// The largest spacing taken, in points.
    static constexpr double maximumSpacing = 1e7;

    /// The spacing of offset arrangements: the current canvas's, none without one.
    std::optional<double> rowSpacing() const;
    /// Sets the canvas's row and column spacing; non-finite or negative spacing is refused.
    void setRowSpacing(double points) const;
    /// Snaps the selected graphics' edges to the grid (positions, not sizes).
    void fitToGrid() const;
    /// Moves the selected graphics' centres onto the grid.
    void centerOnGrid() const;

private:
    VTModel *writableCanvas() const;
    GraphicList selectedGraphics() const;

    ObservableValue<GraphicList> m_alignable;
    AlignHelper m_alignHelper;
};
