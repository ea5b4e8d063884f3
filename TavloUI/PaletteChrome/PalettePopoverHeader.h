#pragma once
// The thin header over a palette popover: the palette's icon and title, a menu for its display
// mode and for moving it into a floating window, and a close button while popovers do not close
// themselves on an outside click.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT PalettePopoverHeaderView : public QWidget
{
    Q_OBJECT

public:
    PalettePopoverHeaderView(const PalettePtr &palette, const PaletteContainerPtr &container,
                             const PaletteEnvironment &environment, bool showsCloseButton, QWidget *parent = nullptr);
    /// Fills the palette menu.
    void fillMenu(class QMenu &menu) const;

private:
    PalettePtr m_palette;
    PaletteContainerPtr m_container;
    PaletteEnvironment m_environment;
};
