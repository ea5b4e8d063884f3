#pragma once
// The icon button of one palette where palettes show as icons (compact columns and the like). A
// click opens the palette in a popover beside the button; a drag carries the palette to the
// palette drop targets, and let go where none takes it, it peels off into a floating window. A
// popover can also be asked for by setting the palette model's popoverPalette to the kind: a
// button of that kind then opens its popover once, as if clicked.

#include "PaletteContainer.h"
#include "PaletteEnvironment.h"

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QToolButton>

#include <functional>
#include <optional>

/// The palette popovers of a window (a frameless popup holding the palette's content).
namespace PalettePopovers {
/// Shows `palette` in a popover anchored at `anchor`, preferring the given side.
TAVLOUI_EXPORT QWidget *popover(const PalettePtr &palette, const PaletteContainerPtr &container,
                                const PaletteEnvironment &environment, QWidget *anchor, Qt::Edge edge,
                                std::function<void()> didClose = {});
/// Closes the palette popovers of `window` (all of them; `palette` is for the detached panels).
TAVLOUI_EXPORT void closePalettePopovers(QWidget *window, const PalettePtr &palette = nullptr);
/// The popovers open now.
TAVLOUI_EXPORT QList<QWidget *> openPopovers();
} // namespace PalettePopovers

class TAVLOUI_EXPORT PalettePopoverButton : public QToolButton
{
    Q_OBJECT

public:
    PalettePopoverButton(const PalettePtr &palette, const PaletteContainerPtr &container,
                         const PaletteEnvironment &environment, Qt::Edge edge,
                         std::function<std::optional<QByteArray>()> onDrag = {},
                         std::function<void(const QPointF &)> onPeelOff = {}, QWidget *parent = nullptr);

    const PalettePtr &palette() const { return m_palette; }
    /// What a click does: closes the window's other palette popovers unless they close
    /// themselves, then opens this palette's popover.
    void tap();
    QWidget *lastPopover() const { return m_popover.data(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startDrag();

    PalettePtr m_palette;
    PaletteContainerPtr m_container;
    PaletteEnvironment m_environment;
    Qt::Edge m_edge;
    std::function<std::optional<QByteArray>()> m_onDrag;
    std::function<void(const QPointF &)> m_onPeelOff;
    QPoint m_pressPoint;
    bool m_tracking = false;
    bool m_dragged = false;
    QPointer<QWidget> m_popover;
    NotificationToken m_requestToken;
    NotificationToken m_selectionToken;
};
