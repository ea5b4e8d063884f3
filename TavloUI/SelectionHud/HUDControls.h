#pragma once
// The controls the selection HUD's bar is made of, all 30 points square with a 22-point hover
// circle: a palette button showing a live preview of its palette's value, and a menu button
// whose face is a glyph (its items are also its context menu).

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/TavloUIExport.h>

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>

class QMenu;
class QPainter;
class TavloViewModel;

/// The side of every control of the bar (HUDConstants::HUDControlHeight), of its hover circle
/// (HUDConstants::HUDSmallControlHeight) and of a preview glyph.
inline constexpr int HUDButtonSize = int(HUDConstants::HUDControlHeight);
inline constexpr int HUDHighlightSize = int(HUDConstants::HUDSmallControlHeight);
inline constexpr int HUDGlyphSize = 14;

/// The glyph of a palette button: the colour, the stroke, the shape's silhouette, or the
/// palette's own picture; it only reads the window's inspector view models.
namespace HUDButtonPreview {

/// What the glyph shows, for tests: "color", "pattern", "mixed", "none", "stroke", "no stroke",
/// "shape", "image".
TAVLOUI_EXPORT QString kind(PaletteType palette, const TavloViewModel &viewModel);
TAVLOUI_EXPORT void paint(QPainter &painter, const QRectF &frame, PaletteType palette, const TavloViewModel &viewModel,
                          const QPalette &colours);

} // namespace HUDButtonPreview

/// The 22-point circle under the pointer.
TAVLOUI_EXPORT void paintHUDHighlight(QPainter &painter, const QRect &square, const QPalette &colours);

class TAVLOUI_EXPORT HUDButton : public QAbstractButton
{
    Q_OBJECT

public:
    /// `viewModel` null: a button showing the palette's own picture (the unlock button).
    HUDButton(PaletteType type, std::weak_ptr<TavloViewModel> viewModel, QWidget *parent = nullptr);
    PaletteType type() const { return m_type; }
    QSize sizeHint() const override { return {HUDButtonSize, HUDButtonSize}; }
    bool showsHover() const { return m_hover; }
    /// The values the button previews were refreshed: once the refreshes of this turn are
    /// over, it repaints when its picture differs from the one it shows (moving a large
    /// selection changes none of them). A button showing a fixed picture never repaints for it.
    void previewMayHaveChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    /// The picture of the palette's values, the size of the button, on a clear ground.
    QImage renderPreview() const;
    /// Whether the picture shown is drawn for the button's size, pixel ratio and colours; a
    /// repaint (the bar moved with the selection, a hover) draws it again only if not.
    bool previewFits() const;

    PaletteType m_type;
    std::weak_ptr<TavloViewModel> m_viewModel;
    bool m_hover = false;
    QImage m_shownPreview;
    bool m_previewColoursChanged = false;
    bool m_previewCheckQueued = false;
};

/// A pull-down menu button without an arrow, showing `label`; `fill` fills the menu each time
/// it opens, and a right click shows the same items.
class TAVLOUI_EXPORT HUDMenuButton : public QToolButton
{
    Q_OBJECT

public:
    HUDMenuButton(const QIcon &label, std::function<void(QMenu &)> fill, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {HUDButtonSize, HUDButtonSize}; }
    QMenu *hudMenu() const { return m_menu; }
    /// Fills the menu as when it opens.
    void refillMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QIcon m_label;
    std::function<void(QMenu &)> m_fill;
    QMenu *m_menu;
    bool m_hover = false;
};
