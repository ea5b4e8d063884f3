#pragma once
// The views a document window shows its palette sidebars with: one PaletteContainerView per
// column of a sidebar's place, which shows the column as a rounded sidebar (the tool column's
// kind for a column of the tool palette alone), and PaletteEmptyContainerView for a place
// without columns, a drop area ("Drop palettes") that turns palettes dropped onto it into a new
// column.

#include "PaletteContainerGroup.h"
#include "PaletteEnvironment.h"

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class RoundedPaletteSidebar;

class TAVLOUI_EXPORT PaletteContainerView : public QWidget
{
    Q_OBJECT

public:
    /// The column at `containerIndex` of the environment's group.
    PaletteContainerView(qint64 containerIndex, const PaletteEnvironment &environment, QWidget *parent = nullptr);

    /// The column shown; a new empty column (every call) when the index is past the end.
    PaletteContainerPtr container() const;
    /// Whether the column shows only the tool palette.
    bool isToolContainer() const { return isToolContainer(*container()); }
    /// Whether `container` is such a column: one group whose selected palette is the tool list.
    static bool isToolContainer(const PaletteContainer &container);
    qint64 containerIndex() const { return m_containerIndex; }
    RoundedPaletteSidebar *sidebar() const { return m_sidebar; }

private:
    PaletteEnvironment m_environment;
    qint64 m_containerIndex;
    RoundedPaletteSidebar *m_sidebar = nullptr;
};

class TAVLOUI_EXPORT PaletteEmptyContainerView : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteEmptyContainerView(const PaletteEnvironment &environment, QWidget *parent = nullptr);
    /// "Drop palettes" in the user's language.
    static QString dropPalettesText();
};
