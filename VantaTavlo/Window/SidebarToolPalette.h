#pragma once
// The tool palette as the palettes show it in a sidebar column or a floating palette window:
// the window's tools as a column of buttons, the current one checked, a click choosing one.

#include "Tools/ToolBar.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

struct PaletteEnvironment;
class TavloViewModel;

class VANTATAVLOAPP_EXPORT SidebarToolPalette : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarToolPalette(const PaletteEnvironment &environment, QWidget *parent = nullptr);

    /// Makes the palettes show this column for the tool palette.
    static void registerContent();

    /// The buttons, once the window's tools are there (null before, and after they went).
    ToolBar *toolBar() const { return m_bar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void attach();

    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime; // the palette can outlive the view model
    QPointer<ToolBar> m_bar;
};
