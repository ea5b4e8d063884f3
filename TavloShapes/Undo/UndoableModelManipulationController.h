#pragma once
// Turns a manipulation made of many small steps (a drag that moves, resizes or rotates
// graphics) into one undoable change. beginChange() records the geometry of the graphics
// (members of groups included) and switches undo registration off; the steps then change
// the graphics freely; endChange() switches registration back on, puts the recorded
// geometry back without undo and applies the final geometry through the setters inside one
// undo group. A manipulation that ends where it started registers nothing.
//
// Geometry means bounds, rotation and flips; a group's bounds follow its members.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <memory>
#include <vector>

class UndoManager;

class TAVLOSHAPES_EXPORT UndoableModelManipulationController
{
public:
    /// Starts a manipulation of `graphics` (kind `type`; 0 = geometry). Nested calls for
    /// other graphics are allowed; each is ended by the matching end call.
    static void beginChangeType(int type, const GraphicList &graphics);
    /// Ends the manipulation started for the same graphics; answers whether an undoable
    /// change was registered.
    static bool endChangeWithAppropriateUndoManager(const GraphicList &graphics, const QString &actionName = {});

    explicit UndoableModelManipulationController(const GraphicList &graphics);
    ~UndoableModelManipulationController();
    UndoableModelManipulationController(const UndoableModelManipulationController &) = delete;
    UndoableModelManipulationController &operator=(const UndoableModelManipulationController &) = delete;

    /// Ends the manipulation (see above); later calls and the destructor do nothing.
    bool commit(const QString &actionName = {});
    /// Ends the manipulation by putting the recorded geometry back; registers nothing.
    void cancel();

private:
    struct Geometry
    {
        QRectF bounds;
        double rotation = 0;
        bool flippedHorizontally = false;
        bool flippedVertically = false;
        bool operator==(const Geometry &) const = default;
    };
    struct Entry
    {
        GraphicPtr graphic;
        Geometry start;
    };
    static Geometry geometryOf(const Graphic &graphic);
    static void apply(Graphic &graphic, const Geometry &geometry);
    /// Puts every graphic at its start geometry, or at `finals` when `final`.
    void applyAll(bool final, const std::vector<Geometry> &finals = {});
    void finish();

    GraphicList m_graphics;
    std::vector<Entry> m_entries; // members before their groups
    UndoManager *m_undoManager = nullptr;
    bool m_active = false;
};
