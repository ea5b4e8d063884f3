#pragma once
// The body of one palette column: how its visible groups are laid out. The first rule that
// applies decides: the tool palette's column shows its tool list; a compact column shows its
// palettes as icons; two or more groups of which one stretches make a split view; with automatic
// collapse off, groups of fixed height stack in a scroll view; otherwise they share the height.
// Every form but the split view shows the drop bar at its bottom while the column is targeted.

#include "PaletteContainer.h"
#include "PaletteRecordView.h"

#include <TavloUI/PaletteChrome/PaletteLayoutCore.h>

#include <TavloUI/TavloUIExport.h>

class TAVLOUI_EXPORT PaletteSidebarContainer : public PaletteRecordView
{
    Q_OBJECT

public:
    enum class Form { empty, tool, compact, split, scroll, layout };

    PaletteSidebarContainer(const PaletteContainerPtr &container, const PaletteEnvironment &environment,
                            QWidget *parent = nullptr);

    /// The form the column's content takes now.
    static Form formFor(const PaletteContainer &container, bool autoCollapsePalettes);
    /// What a group tells the column layout: its selected palette's kind and mode, whether it is
    /// collapsed, takes spare height or neither, and its priority.
    static LayoutSubview layoutValues(const PaletteGroup &group);
    Form form() const { return m_form; }
    /// Shows the drop bar (the enclosing column's drop target is over it).
    void setDropTargeted(bool targeted);
    bool dropTargeted() const { return m_dropTargeted; }

protected:
    void build() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *groupView(const PaletteGroupPtr &group);

    PaletteContainerPtr m_container;
    Form m_form = Form::empty;
    bool m_dropTargeted = false;
};
