#pragma once
// Diagramming by direction: select the nearest graphic left of, above, right of or below the
// selection, and add a copy of each selected graphic beside it in a direction, optionally
// joined to it by a new line in the line tool's style. Typing goes along: the found graphic or
// the copy takes over the text being typed. Directions: 0 left, 1 up, 2 right, 3 down (y grows
// downwards).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

class EditingHost;

class VANTATAVLOAPP_EXPORT DirectionalCommands
{
public:
    enum Direction : unsigned { Left = 0, Up = 1, Right = 2, Down = 3 };

    explicit DirectionalCommands(EditingHost &host) : m_host(host) {}

    /// The nearest visible, unlocked shape in `direction` from the last selected graphic (the
    /// graphic being typed in when none is selected), no farther than the canvas's diagonal;
    /// on a tie the later in the canvas's list.
    GraphicPtr graphicInDirection(unsigned direction) const;
    /// Selects it, typing on in it when text was being typed; beeps when there is none. Nothing
    /// happens while the canvas is presented.
    void selectGraphicInDirection(unsigned direction);

    /// A copy of every selected graphic beside it; with `connected`, each joined to its
    /// original by a new line. Beeps when nothing was copied. A single copy takes the typing
    /// (or starts it). Answers the copies.
    GraphicList addGraphicsInDirection(unsigned direction, bool connected);
    /// A new line from `tail` to `head` in the line tool's style, on the tail's canvas (the
    /// head's when the tail has none).
    static GraphicPtr addLineBetween(const GraphicPtr &tail, const GraphicPtr &head);
    /// Moves `graphic` beside `reference` in `direction`, one canvas spacing apart.
    static void offsetGraphic(Graphic &graphic, const Graphic &reference, unsigned direction, double rowSpacing,
                              double columnSpacing);

    /// One copy of `old` beside it (solid graphics, groups and lines only; null otherwise),
    /// joined to it by a new line from `old` with `connected`. Not selected. The copy stays
    /// on `old`'s layer when that lies on another canvas, or when the canvas adds graphics to
    /// a shared layer other than `old`'s.
    GraphicPtr addGraphicInDirection(unsigned direction, const GraphicPtr &old, bool connected);
    /// Whether addGraphicInDirection() copies `graphic`: a solid graphic, a group or a line.
    static bool canCopy(const Graphic *graphic);
    /// The text of `copy` at the place `text` has among the texts of `old`; null when `text`
    /// is not one of them.
    static GraphicPtr textAtTheSamePlace(const GraphicPtr &old, const GraphicPtr &copy, const GraphicPtr &text);

private:
    EditingHost &m_host;
};
