#pragma once
// The colour well of the inspector palettes: a small rounded bar showing a colour of the
// selection. Its swatch area (left) opens the swatches popover for a quick pick from a colour
// list and drags the shown colour out; its button (right, 19 points wide) opens the full picker,
// from which the user can hand the editing to the shared colour panel. A colour dropped on the
// well becomes its colour. Whatever the road, the well writes one(colour) into its binding.
//
// The purpose of the colour (fill, stroke, ...) decides the swatches popover's own list and
// remembered list choice; palettes set it on the well or on a parent (ColorEnvironment).

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <optional>

class ColorPickerPopover;

class TavloViewModel;

class TAVLOUI_EXPORT ColorWell : public QWidget
{
    Q_OBJECT

public:
    using ColorBinding = ControlBinding<MultipleValues<VTColor>>;

    static constexpr double cornerRadius = 4;
    static constexpr int buttonWidth = 19;
    static constexpr int minimumWidth = 38;
    static constexpr int idealWidth = 60;

    /// `dataSource` is the window's view model (the holder of the colour-panel hand-off); it may
    /// be null, and the well then offers no panel. `fixedWidth` keeps the well 60 points wide.
    ColorWell(ColorBinding color, TavloViewModel *dataSource, bool fixedWidth = false, QWidget *parent = nullptr);
    ~ColorWell() override;

    const ColorBinding &color() const { return m_color; }

    /// The colour the swatches popover reads: none for a mixed value, the clear colour for none.
    std::optional<VTColor> swatchColor() const;
    /// A colour becomes one(colour); no colour changes nothing.
    void setSwatchColor(const std::optional<VTColor> &color);
    /// What a colour from the shared colour panel does.
    void applyPanelColor(const VTColor &color);

    /// The two parts, in the well's coordinates.
    QRect swatchRect() const;
    QRect buttonRect() const;

    bool isSwatchesPopoverShown() const { return bool(m_swatchesWindow); }
    bool isPickerPopoverShown() const;
    bool isSystemColorPanelTarget() const;
    /// The open popovers, for tests and screenshots.
    QFrame *swatchesPopover() const { return m_swatchesWindow; }
    ColorPickerPopover *pickerPopover() const { return m_picker; }

    /// What a click on each part does.
    void openSwatchesPopover();
    void clickButton();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void startDrag();
    void releasePanelHandOff();

    ColorBinding m_color;
    TavloViewModel *m_dataSource = nullptr;
    std::weak_ptr<const bool> m_dataSourceLifetime;
    bool m_fixedWidth = false;
    ColorPickerPopover *m_picker = nullptr;
    QPointer<QFrame> m_swatchesWindow;
    bool m_hovered = false;
    std::optional<QPoint> m_pressAt;
    bool m_pressOnSwatch = false;
    NotificationToken m_colorToken;
    NotificationToken m_pickerTokens[2];
};
