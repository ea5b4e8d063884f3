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

/// Where a palette shows as a popover: in one of a document window's attached popovers, in a
/// detached panel or floating palette window of its own, or nowhere.
enum class PalettePopoverVisibility { attached, detached, hidden };

/// The palette popovers of a window (a frameless popup holding the palette's content).
namespace PalettePopovers {
/// Shows `palette` in a popover anchored at `anchor`, preferring the given side.
TAVLOUI_EXPORT QWidget *popover(const PalettePtr &palette, const PaletteContainerPtr &container,
                                const PaletteEnvironment &environment, QWidget *anchor, Qt::Edge edge,
                                std::function<void()> didClose = {});
/// Closes the attached palette popovers of every window and, when `palette` is given, the
/// detached panel of its kind; other panels stay open. (`window` is the document window asking.)
TAVLOUI_EXPORT void closePalettePopovers(QWidget *window, const PalettePtr &palette = nullptr);
/// Where `palette`'s kind shows: an attached popover of `window` decides first (attached when
/// visible, hidden when not), then the application's panels and floating palette windows
/// (detached when visible, hidden when not).
TAVLOUI_EXPORT PalettePopoverVisibility visibility(QWidget *window, const Palette &palette);
/// Closes the other popovers (and a panel of the kind) first, then shows a new palette of `type`
/// alone in a popover at `anchor`.
TAVLOUI_EXPORT QWidget *present(PaletteType type, QWidget *anchor, const PaletteEnvironment &environment, Qt::Edge edge);
/// The popovers open now.
TAVLOUI_EXPORT QList<QWidget *> openPopovers();
} // namespace PalettePopovers

/// How a palette button tints its image: not at all, with the accent colour (the context
/// palette's buttons), or in the text colour while the window's column selection is the button's
/// palette and in "DisabledTextColor" otherwise (the compact column and ruler buttons).
enum class PaletteButtonTint { none, accent, columnSelection };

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
    void setTint(PaletteButtonTint tint);
    /// The colour the image is drawn in now; invalid for an untinted button.
    QColor tintColor() const;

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
    PaletteButtonTint m_tint = PaletteButtonTint::none;
    NotificationToken m_requestToken;
    NotificationToken m_selectionToken;
};
