#pragma once
// The stencil outline of a window's stencil browser: the sidebar tree over its coordinator.
// The browser shows beside it the stencils whose rows are selected (selectedStencilsChanged).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "PaletteStencilOutlineViewCoordinator.h"

#include <QtWidgets/QWidget>

#include <limits>
#include <memory>

class PaletteNSOutlineView;
class PaletteOutlineView;
class StencilFloatingSectionHeader;
class StencilViewDataSource;
class TavloViewModel;

class VANTATAVLOAPP_EXPORT StencilOutlineView : public QWidget
{
    Q_OBJECT

public:
    StencilOutlineView(const std::shared_ptr<TavloViewModel> &viewModel,
                       const std::shared_ptr<StencilViewDataSource> &dataSource, QWidget *parent = nullptr);
    ~StencilOutlineView() override;

    PaletteStencilOutlineViewCoordinator &coordinator() const { return *m_coordinator; }
    PaletteNSOutlineView *outlineView() const;
    /// The height that shows every row the outline has open, once it is laid out; counting stops
    /// past `atMost` (a library of thousands of open rows would take long to measure).
    int rowsHeight(int atMost = std::numeric_limits<int>::max()) const;
    /// The header pinned at the top while its section scrolls under it.
    StencilFloatingSectionHeader *floatingHeader() const { return m_floatingHeader; }
    /// Renaming asked for by views that do not hold the coordinator.
    PaletteStencilOutlineViewCoordinatorProxy &proxy() { return m_proxy; }

private:
    PaletteStencilOutlineViewCoordinator *m_coordinator;
    PaletteOutlineView *m_host;
    StencilFloatingSectionHeader *m_floatingHeader;
    PaletteStencilOutlineViewCoordinatorProxy m_proxy;
};
