#pragma once
// One palette column with the drop targets around it: thin strips at its left edge, at its right
// edge (only the last visible column has one) and at its top (in a floating window; elsewhere the
// collapse row stands there), and the whole column, which adds dropped palettes below its last
// group. Its width follows its kind: a compact or tool column is as wide as the tool palette, a
// full column at least as wide as its widest palette. Once the window has restored its palette
// state, a column whose saved compact state differs is switched.

#include "PaletteContainerGroup.h"
#include "PaletteRecordView.h"

#include <TavloUI/TavloUIExport.h>

class PaletteDropTarget;
class PaletteSidebarContainer;

class TAVLOUI_EXPORT PaletteSidebar : public PaletteRecordView
{
    Q_OBJECT

public:
    static constexpr const char *paletteSidebarSpace = "PaletteSidebarSpace";
    /// The thickness of a drop strip.
    static constexpr double dropViewDrawingSize = 2;

    PaletteSidebar(const PaletteContainerPtr &container, const PaletteEnvironment &environment, QWidget *parent = nullptr);

    const PaletteContainerPtr &container() const { return m_container; }
    /// The width of a compact or tool-palette column: the tool palette with a drop strip on its
    /// left, and on its right too for the last visible column.
    static double narrowColumnWidth(bool last);
    /// A compact or tool column is as wide as the tool palette with a drop strip at its left,
    /// and one at its right as well when it is the last column that shows.
    static double minimumWidth(const PaletteContainer &container, const PaletteContainerGroup &group);
    /// Positive infinity for a full column.
    static double maximumWidth(const PaletteContainer &container, const PaletteContainerGroup &group);
    /// The arrow of the collapse button: it points to the outer edge while the column is full.
    static QString arrowImageName(const PaletteContainer &container);

    /// The collapse button's action: closes the window's popovers, switches the column between
    /// compact and full, saves, and records the new state for the window.
    void toggleCollapse();
    /// "Hide Column": the window collapses the sidebar item that shows the column.
    void hideColumn();
    void restoreCompactState();
    /// Switches `container` when the window's saved compact state for it differs from its own.
    static void applySavedCompactState(PaletteContainer &container, const PaletteEnvironment &environment);

protected:
    void build() override;

private:
    PaletteContainerPtr m_container;
    PaletteSidebarContainer *m_content = nullptr;
    bool m_lastRestorationFinished = false;
};

/// The content of a floating palette window: its columns side by side (in a split view when
/// there are two or more), telling every palette inside that it is in a palette window.
class TAVLOUI_EXPORT PaletteWindowContainerView : public PaletteRecordView
{
    Q_OBJECT

public:
    explicit PaletteWindowContainerView(const PaletteEnvironment &environment, QWidget *parent = nullptr);
    const PaletteContainerGroupPtr &group() const { return environment().group; }
    /// The window takes its content's height unless a palette stretches or it holds the tool palette.
    bool fitsVertically() const;

protected:
    void build() override;
    void paintEvent(QPaintEvent *event) override;
};
