#pragma once
// The thin header over a palette popover: the palette's icon and title, a menu for its display
// mode and for moving it into a floating window, and a close button while popovers do not close
// themselves on an outside click. Dragging an attached popover's header tears the popover off
// into a floating panel; in such a panel the header moves the panel and always has a close
// button.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QMargins>
#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT PalettePopoverHeaderView : public QWidget
{
    Q_OBJECT

public:
    PalettePopoverHeaderView(const PalettePtr &palette, const PaletteContainerPtr &container,
                             const PaletteEnvironment &environment, bool showsCloseButton, QWidget *parent = nullptr,
                             bool detached = false);
    /// Fills the palette menu.
    void fillMenu(class QMenu &menu) const;
    bool isDetached() const { return m_detached; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PalettePtr m_palette;
    PaletteContainerPtr m_container;
    PaletteEnvironment m_environment;
    bool m_detached;
    QPoint m_pressPoint;
    QPoint m_windowStart;
    bool m_pressed = false;
    NotificationToken m_autoCloseToken;
};

/// What a palette popover and a detached panel show: the header over the palette's view. The view
/// is at least 266 points wide and padded on the edges its kind asks for (a palette of flexible
/// height only at the bottom); a palette of fixed height whose kind has a compact form carries
/// the chevron that switches its form in the bottom trailing corner.
namespace PalettePopoverContent {
inline constexpr int paletteMinimumWidth = 300 - 2 * 17;
/// The content; `paletteView`, when given, receives the palette's own view.
TAVLOUI_EXPORT QWidget *make(const PalettePtr &palette, const PaletteContainerPtr &container,
                             const PaletteEnvironment &environment, bool detached, bool showsCloseButton,
                             QWidget **paletteView = nullptr);
/// The padding of the palette's view: left, top, right, bottom.
TAVLOUI_EXPORT QMargins paletteMargins(const Palette &palette);
} // namespace PalettePopoverContent
