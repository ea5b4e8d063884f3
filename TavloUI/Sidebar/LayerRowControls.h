#pragma once
// The controls of a layer row in the sidebar: on the left the place of the active layer's mark
// (drawn by the row behind), on the right the print, visibility and lock toggles. A toggle shows only while the layer differs
// from the ordinary (printing, visible, unlocked) there, unless the row shows all its
// controls; clear placeholders keep the columns in place. A click inverts the toggle's own
// setting; with Alt held it inverts the other two instead. Read-only documents and the editing
// of reference graphics leave the toggles inert.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QToolButton;
class TavloViewModel;
class VTLayer;

/// Which of the three columns show their button or a placeholder.
struct TAVLOUI_EXPORT LayerRowColumns
{
    enum Cell { Nothing, Button, Placeholder };
    Cell print = Nothing;
    Cell visibility = Nothing;
    Cell lock = Nothing;

    static LayerRowColumns forLayer(const VTLayer &layer, bool display);
    bool operator==(const LayerRowColumns &) const = default;
};

/// The settings a click changes.
namespace LayerRowToggles {
enum class Toggle { print, visibility, lock };
/// Inverts `toggle` of the layer, or with `alternate` the two others, as one undo step.
TAVLOUI_EXPORT void click(VTLayer &layer, Toggle toggle, bool alternate);
/// Whether the layer's toggles may change it (a writable document, no reference editing).
TAVLOUI_EXPORT bool isEditable(const VTLayer &layer, const TavloViewModel *viewModel);
} // namespace LayerRowToggles

class TAVLOUI_EXPORT LayerRowLeftControls : public QWidget
{
    Q_OBJECT

public:
    LayerRowLeftControls(std::shared_ptr<VTLayer> layer, TavloViewModel *viewModel, QWidget *parent = nullptr);

private:
    std::weak_ptr<VTLayer> m_layer;
    TavloViewModel *m_viewModel;
    QLabel *m_mark;
};

class TAVLOUI_EXPORT LayerRowRightControls : public QWidget
{
    Q_OBJECT

public:
    LayerRowRightControls(std::shared_ptr<VTLayer> layer, TavloViewModel *viewModel, QWidget *parent = nullptr);

    /// Whether all three toggles show (the row is hovered or selected).
    void setDisplay(bool display);
    bool display() const { return m_display; }
    LayerRowColumns columns() const;
    QToolButton *button(LayerRowToggles::Toggle toggle) const;

protected:
    /// In a row, the pointer over the row shows all the toggles.
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void clicked(LayerRowToggles::Toggle toggle);

    std::weak_ptr<VTLayer> m_layer;
    TavloViewModel *m_viewModel;
    bool m_display = false;
    QToolButton *m_print;
    QToolButton *m_visibility;
    QToolButton *m_lock;
    QWidget *m_visibilityPlaceholder;
    QWidget *m_lockPlaceholder;
    NotificationToken m_token;
    NotificationToken m_readOnlyToken;
};
