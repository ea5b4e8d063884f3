#pragma once
// The header of the section whose rows fill the top of the stencil outline, kept pinned there
// while the section scrolls under it (its own header row has gone up out of sight). It is a
// header like the row's own: its More menu and chevron work, and a line at its lower edge parts
// it from the rows going by below. The next section's header pushes it up and out.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Stencils/Library/StencilDomain.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class PaletteNSOutlineView;
class PaletteOutlineHeader;
class PaletteStencilOutlineViewCoordinator;

class VANTATAVLOAPP_EXPORT StencilFloatingSectionHeader : public QWidget
{
    Q_OBJECT

public:
    StencilFloatingSectionHeader(PaletteNSOutlineView &outline, PaletteStencilOutlineViewCoordinator &coordinator);

    /// The section pinned at the top now; nothing while no header floats.
    std::optional<StencilDomain> section() const;
    PaletteOutlineHeader *header() const { return m_header; }
    /// Places (or hides) the pinned header for what the outline shows now.
    void follow();

private:
    void scheduleFollow();

    QPointer<PaletteNSOutlineView> m_outline;
    PaletteStencilOutlineViewCoordinator *m_coordinator;
    PaletteOutlineHeader *m_header = nullptr;
    bool m_scheduled = false;
};
