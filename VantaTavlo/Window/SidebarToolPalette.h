#pragma once
// The tool palette as the palettes show it in a sidebar column or a floating palette window:
// the window's tools as a column of equal cells, the current one checked, a click choosing one,
// then a divider and the "…" button with the tool palette's menu. The tools the column's height
// does not hold become the hidden tools of the window's tool palette record, which the menu
// offers instead; they are worked out again whenever the column's height changes. A
// right click on a tool's button chooses the tool, empties the selection and opens the tool's
// options: the context palette in a popover beside the button.

#include "Tools/ToolBar.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Palettes/PaletteEnvironment.h>

#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QWidget>

#include <memory>

class CustomizePaletteToolsButton;
class QToolButton;
class TavloViewModel;
class ToolPaletteViewModel;

class VANTATAVLOAPP_EXPORT SidebarToolPalette : public QWidget
{
    Q_OBJECT

public:
    /// The column of the tool palette `paletteId` among the palettes of `environment`'s place;
    /// its group's column header stands above the tools when the place holds it.
    explicit SidebarToolPalette(const PaletteEnvironment &environment, const QUuid &paletteId = {},
                                QWidget *parent = nullptr);

    /// Makes the palettes show this column for the tool palette.
    static void registerContent();

    /// The tools' actions, once the window's tools are there (null before, and after they went).
    ToolBar *toolBar() const { return m_bar; }
    /// The buttons of the column, in tool order.
    QList<QToolButton *> toolButtons() const;
    /// Chooses the tool of `button`, empties the selection and opens the options popover beside
    /// the button; answers the popover (null for a button of no tool).
    QWidget *openToolOptions(QWidget *button);
    /// The "…" button below the tools.
    CustomizePaletteToolsButton *customizeButton() const { return m_customize; }
    /// The header above the column, which drags the palette's group (null outside a place).
    QWidget *columnHeader() const { return m_header; }

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    /// Makes a button for each of the tool bar's actions.
    void fillColumn();
    void queueFill();
    /// Follows the window's current record (the palette model may replace it).
    void observeRecord();
    /// The window's tool palette record, or null without a palette model.
    ToolPaletteViewModel *toolPaletteViewModel() const;
    /// Hides the tools that do not fit into `height` points.
    void fitTools(double height);

    PaletteEnvironment m_environment;
    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime; // the palette can outlive the view model
    QPointer<ToolBar> m_bar;
    QPointer<QWidget> m_column;
    CustomizePaletteToolsButton *m_customize = nullptr;
    QWidget *m_header = nullptr;
    bool m_fillQueued = false;
    /// The height the tools were last fitted into; none before the column's first size.
    double m_fittedHeight = -1;
    std::weak_ptr<ToolPaletteViewModel> m_observedRecord;
    NotificationToken m_recordToken;
};
