#pragma once
// The host of a sidebar tree: the outline view set up once for its coordinator, on the window's
// background, filling the host. Every list of the sidebar (canvases, layers, outline, stencils)
// is one of these with its own coordinator.

#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class TavloViewModel;

class TAVLOUI_EXPORT PaletteOutlineView : public QWidget
{
    Q_OBJECT

public:
    /// The identifier of the outline's one column.
    static const QString &dataColumn();

    /// `coordinator` must outlive the host, or be cleared from it first.
    PaletteOutlineView(TavloViewModel *viewModel, PaletteOutlineViewCoordinatorProtocol &coordinator,
                       QWidget *parent = nullptr);

    PaletteNSOutlineView *outlineView() const { return m_outline; }
    PaletteOutlineViewCoordinatorProtocol &coordinator() const { return m_coordinator; }

private:
    PaletteOutlineViewCoordinatorProtocol &m_coordinator;
    PaletteNSOutlineView *m_outline;
};
