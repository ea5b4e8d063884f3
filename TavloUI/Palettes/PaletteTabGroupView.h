#pragma once
// One tab group of a column: a strip of tabs, one per visible palette, over the selected
// palette's content. A click selects a tab (and expands the group), a double click collapses or
// expands the group, and a tab dragged away carries its palette to a palette drop target; let go
// where nothing takes it, it opens in a floating palette window.

#include "PaletteContainer.h"
#include "PaletteRecordView.h"

#include <TavloUI/TavloUIExport.h>

class TAVLOUI_EXPORT PaletteTabGroupView : public PaletteRecordView
{
    Q_OBJECT

public:
    PaletteTabGroupView(const PaletteGroupPtr &group, const PaletteContainerPtr &container, qsizetype cellIndex,
                        const PaletteEnvironment &environment, QWidget *parent = nullptr);
    const PaletteGroupPtr &group() const { return m_group; }
    qsizetype cellIndex() const { return m_cellIndex; }

protected:
    void build() override;

private:
    PaletteGroupPtr m_group;
    PaletteContainerPtr m_container;
    qsizetype m_cellIndex;
};

class PaletteModel;
/// Opens `palettes` in a new floating palette window at `screenPoint` and takes them out of the
/// group and column they came from.
TAVLOUI_EXPORT void detachPalettesToWindow(const PaletteList &palettes, PaletteModel &model, const QUuid &fromGroup,
                                           const QUuid &fromContainer, const QPointF &screenPoint,
                                           const PaletteEnvironment &environment);
