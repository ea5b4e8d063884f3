#pragma once
// A palette group in a compact column: a drag strip for the whole group on top and a square
// button per visible palette below it. A button opens its palette in a popover beside the column
// (towards the canvas); palettes dropped on a button become tabs of the group at its place. The
// strip drags all of the group's palettes, hidden ones included, and let go where nothing takes
// them they open in a new floating palette window.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class PaletteTabButton;
class PalettePopoverButton;

class TAVLOUI_EXPORT PaletteColumnHeader : public QWidget
{
    Q_OBJECT

public:
    PaletteColumnHeader(const PaletteGroupPtr &group, const PaletteContainerPtr &container, qsizetype cellIndex,
                        const PaletteEnvironment &environment, QWidget *parent = nullptr);
    /// The titles of all the group's palettes, joined by ", ".
    static QString title(const PaletteGroup &group);
    PaletteTabButton *button() const { return m_button; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaletteTabButton *m_button = nullptr;
};

class TAVLOUI_EXPORT PaletteColumnView : public QWidget
{
    Q_OBJECT

public:
    /// The width (and height) of a palette button.
    static constexpr int columnWidth = 32;

    PaletteColumnView(const PaletteGroupPtr &group, const PaletteContainerPtr &container, qsizetype cellIndex,
                      const PaletteEnvironment &environment, QWidget *parent = nullptr);
    /// The edge a button's popover opens at: towards the canvas from a right sidebar, to the
    /// right from every other place.
    static Qt::Edge popoverEdge(const PaletteContainer &container);
    QList<PalettePopoverButton *> buttons() const;
};
