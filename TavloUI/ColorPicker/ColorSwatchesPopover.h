#pragma once
// The swatches popover: a quick pick from a named colour list. A pull-down chooses the list
// (remembered per purpose), a grid shows its colours as chits 40 by 20 points, 1 point apart,
// eight to a row; a click on a chit sets the colour and closes the popover. The bottom row holds
// the quick colours (clear, white, black), the opacity slider and the eyedropper, which leave the
// popover open. The clear button runs the clear action of the control that opened the popover.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Styles/StyleType.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class AlphaPicker;
class ColorInspectorViewModel;
class ColorList;
class ColorPickerViewState;
class ColorQuickShotButtons;
class QLabel;
class QToolButton;
class TavloViewModel;

class QFrame;

namespace ColorSwatchesPopover {
/// Opens the swatches popover below `anchor` over `color`; a chit closes it. Any control can
/// offer its colour's swatches this way (the colour well's swatch area does).
TAVLOUI_EXPORT QFrame *open(QWidget *anchor, const ControlBinding<std::optional<VTColor>> &color, StyleTypeMask purpose,
                            TavloViewModel *viewModel, std::function<void()> didClose = {});
} // namespace ColorSwatchesPopover

/// The chits of one list.
class TAVLOUI_EXPORT ColorSwatchesPopoverGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int chitWidth = 40;
    static constexpr int chitHeight = 20;
    static constexpr int spacing = 1;
    static constexpr int columns = 8;
    static constexpr int gridWidth = 328;

    using ColorBinding = ControlBinding<std::optional<VTColor>>;
    ColorSwatchesPopoverGrid(std::shared_ptr<ColorList> list, ColorBinding selectedColor, std::function<void()> chosen,
                             QWidget *parent = nullptr);

    const std::shared_ptr<ColorList> &list() const { return m_list; }
    /// The chit of key index `index`, in the grid's coordinates.
    QRect chitRect(int index) const;
    /// The key index under `point`, or -1.
    int chitAt(const QPoint &point) const;
    /// Whether the chit of `index` wears the selection ring.
    bool isChitSelected(int index) const;
    /// A click on the chit of `index`.
    void chooseChit(int index);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::shared_ptr<ColorList> m_list;
    QStringList m_keys;
    ColorBinding m_selectedColor;
    std::function<void()> m_chosen;
    NotificationToken m_listToken;
    NotificationToken m_colorToken;
};

/// The popover's content. Its chooser offers the favourites, the list of the colour's purpose,
/// then every available list.
class TAVLOUI_EXPORT ColorSwatchesPopoverContent : public QWidget
{
    Q_OBJECT

public:
    using ColorBinding = ControlBinding<std::optional<VTColor>>;
    /// `closePopover` is what choosing a chit does after setting the colour.
    ColorSwatchesPopoverContent(ColorBinding color, std::function<void()> closePopover, StyleTypeMask purpose,
                                TavloViewModel *viewModel, bool forHUD = false, QWidget *parent = nullptr);
    ~ColorSwatchesPopoverContent() override;

    ColorPickerViewState &viewState() const { return *m_viewState; }
    /// The list the grid shows: the remembered one, else the first available; may be null.
    std::shared_ptr<ColorList> shownList() const;
    /// The chooser's items, in order.
    std::vector<std::shared_ptr<ColorList>> chooserLists() const;
    void chooseList(const std::shared_ptr<ColorList> &list);
    ColorSwatchesPopoverGrid *grid() const { return m_grid; }
    QToolButton *chooser() const { return m_chooser; }
    /// The eyedropper's result: a colour sets it, nothing (cancelled) changes nothing.
    void applySampledColor(const std::optional<VTColor> &color);

    ColorQuickShotButtons *quickShotButtons() const { return m_quickShots; }
    AlphaPicker *alphaPicker() const { return m_alpha; }
    QToolButton *eyedropper() const { return m_eyedropper; }

private:
    void rebuild();
    QToolButton *makePickerButton();
    std::shared_ptr<ColorInspectorViewModel> colorViewModel() const;
    std::shared_ptr<ColorList> favoritesList() const;
    /// The list kept for the colour's purpose (fill, stroke...), if any.
    std::shared_ptr<ColorList> purposeList() const;

    ColorBinding m_color;
    std::function<void()> m_closePopover;
    StyleTypeMask m_purpose;
    TavloViewModel *m_viewModel;
    std::unique_ptr<ColorPickerViewState> m_viewState;
    QToolButton *m_chooser = nullptr;
    QWidget *m_gridArea = nullptr;
    ColorSwatchesPopoverGrid *m_grid = nullptr;
    QLabel *m_problems = nullptr;
    ColorQuickShotButtons *m_quickShots = nullptr;
    AlphaPicker *m_alpha = nullptr;
    QToolButton *m_eyedropper = nullptr;
};
