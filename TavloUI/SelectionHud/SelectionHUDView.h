#pragma once
// The selection HUD's bar: one 30-point control per palette kind its host lists, on a rounded
// background with a shadow. A palette button opens its palette at HUD size in a popover; its
// right-click menu opens the related palettes at full size there. For text being edited the
// bar shows menus of fonts, emphasis (with the full Font palette) and paragraph alignment
// (with the full Position palette) and the text flow picker; for symbols a menu of their
// commands; for locked graphics an unlock button. One record says which popover is open:
// opening one closes any other, and closing one gives the keyboard back to text editing.

#include <TavloUI/SelectionHud/HUDPopoverData.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <map>
#include <memory>

class QHBoxLayout;
class QMenu;
class SelectionHUDViewControllerProtocol;
class TavloViewModel;

class TAVLOUI_EXPORT SelectionHUDView : public QWidget
{
    Q_OBJECT

public:
    /// Room around the rounded bar for its shadow.
    static constexpr int shadowMargin = 6;

    SelectionHUDView(SelectionHUDViewControllerProtocol *host, std::weak_ptr<TavloViewModel> viewModel, QWidget *parent = nullptr);
    ~SelectionHUDView() override;

    /// Makes the controls for the host's kinds again (no bar for none).
    void rebuild();
    /// The control of `kind`, or null.
    QWidget *control(PaletteType kind) const;

    const HUDPopoverData &shownPopover() const { return m_shownPopover; }
    /// Opens a popover: replaces the record and shows what it names.
    void showPopover(PaletteType type, DisplayMode mode, std::optional<PaletteType> presentedBy);
    /// Closes the open popover, as a click outside it does.
    void closePopover();
    /// The popover open now, or null.
    QWidget *openPopover() const { return m_popover.data(); }
    /// The control the open popover hangs at, or null.
    QWidget *popoverAnchor() const;

    /// The palettes the menus of `kind`'s control offer.
    QList<PaletteType> relatedPaletteTypes(PaletteType kind) const;
    /// The right-click menu of the palette button of `kind`.
    void fillContextMenu(QMenu &menu, PaletteType kind);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QWidget *makeControl(PaletteType kind);
    QWidget *paletteButton(PaletteType kind);
    QWidget *unlockButton();
    QWidget *fontMenu();
    QWidget *emphasisMenu();
    QWidget *alignmentMenu();
    QWidget *symbolMenu();
    void addPaletteItems(QMenu &menu, PaletteType kind);
    void addStylesSection(QMenu &menu);
    void popoverClosed(int generation);

    SelectionHUDViewControllerProtocol *m_host;
    std::weak_ptr<TavloViewModel> m_viewModel;
    QHBoxLayout *m_row = nullptr;
    std::map<PaletteType, QWidget *> m_controls;
    HUDPopoverData m_shownPopover;
    QPointer<QWidget> m_popover;
    QPointer<QWidget> m_tip;
    int m_generation = 0;
};
