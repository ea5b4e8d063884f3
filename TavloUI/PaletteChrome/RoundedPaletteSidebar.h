#pragma once
// One column of a document window's palette sidebar in the rounded style. It hosts the column's
// content (tool list, compact icons, split view or cards) with thin drop strips around it: above
// the column, at its leading edge and, on the last column only, at its trailing edge. The whole
// column takes dropped palettes as a new last group. Its width follows its kind: a compact or
// tool-only column has a fixed width, a full one is at least as wide as its tab strips and its
// widest palette need. Once the window has restored its palette state, a column whose saved
// compact state differs is switched.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteRecordView.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>

class PaletteSidebarContainer;

class TAVLOUI_EXPORT RoundedPaletteSidebar : public PaletteRecordView
{
    Q_OBJECT

public:
    static constexpr const char *paletteSidebarSpace = "PaletteSidebarSpace";
    /// The thickness of the drop strips of a rounded sidebar.
    static constexpr double roundedDropViewDrawingSize = 8;
    /// The corner radius of the rounded tab shapes.
    static constexpr double cornerRadius = 20;

    /// `toolColumn`: the variant for a column that holds only the tool palette.
    RoundedPaletteSidebar(const PaletteContainerPtr &container, bool toolColumn, const PaletteEnvironment &environment,
                          QWidget *parent = nullptr);

    const PaletteContainerPtr &container() const { return m_container; }
    bool isToolColumn() const { return m_toolColumn; }
    static double minimumWidth(const PaletteContainer &container, const PaletteContainerGroup &group);
    /// Positive infinity for a full column.
    static double maximumWidth(const PaletteContainer &container, const PaletteContainerGroup &group);
    /// Switches the column when its saved compact state differs from its present one.
    void restoreCompactState();

protected:
    void build() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PaletteContainerPtr m_container;
    bool m_toolColumn;
    bool m_lastRestorationFinished = false;
    QPointer<PaletteSidebarContainer> m_content;
    QPointer<class PaletteDropTarget> m_columnTarget;
};
