#pragma once
// Which graphics a drag of the selection moves when artboards are among them. An artboard
// (a graphic on an artboard layer) carries the unlocked graphics lying inside it; with the
// Meta key (the Control key of other desktops) held it moves alone and its contents go back
// to where they started. Pressing or releasing the key during the drag switches at once.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointF>

#include <optional>
#include <unordered_map>

class VTModel;

class VANTATAVLOAPP_EXPORT ArtboardMoves
{
public:
    /// The moved graphics with the contents of the artboards among them added (each once).
    static GraphicList withArtboardContents(const VTModel &canvas, const GraphicList &moved);
    /// The record of one drag of `moved` (contents included); none when nothing moves.
    static std::optional<ArtboardMoves> start(const VTModel &canvas, const GraphicList &moved);

    bool hasArtboards() const { return !m_contents.empty(); }
    /// The graphics to move in this pass: artboards and loose graphics, with the artboards'
    /// contents unless `artboardsAlone`. Contents are put back (alone) or caught up with their
    /// artboard (not alone) first; the caller then moves what this answers by the step.
    const GraphicList &pass(bool artboardsAlone, bool modifiersChanged);
    /// Every graphic the drag may have moved.
    const GraphicList &allGraphics() const { return m_all; }
    /// Where `graphic`'s frame began (its geometric bounds' origin).
    QPointF startOf(const Graphic &graphic) const;

private:
    struct Contents
    {
        GraphicPtr artboard;
        GraphicList graphics;
    };
    std::unordered_map<const Graphic *, QPointF> m_starts;
    std::vector<Contents> m_contents;
    GraphicList m_contentsList;  // every graphic inside a moved artboard, once
    GraphicList m_boardsAndLoose; // the artboards, then graphics neither inside one nor one
    GraphicList m_all;
    GraphicList m_current;
};
