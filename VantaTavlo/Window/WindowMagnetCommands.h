#pragma once
// The Arrange menu's Magnets and Rank submenus of a document window. A magnet item gives every
// selected editable magnetic graphic one of the predefined magnet sets (the item's tag is the set's
// code), "Custom Magnets…" asks for a number of magnets per side; a rank item puts the selected
// shapes on the first, last, same or any rank of a hierarchical layout. Each item is checked
// when the selection already has its magnets or its rank, and shows a picture of them.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>
#include <QtGui/QIcon>

#include <vector>

class CommandRouter;
class QMainWindow;
class TavloWindowController;
class VTMagneticGraphic;

class VANTATAVLOAPP_EXPORT WindowMagnetCommands : public QObject
{
    Q_OBJECT

public:
    /// The rank tags of the Rank items, in menu order: any, first, last, same rank.
    static constexpr int AnyRank = -3;
    static constexpr int MinRank = -2;
    static constexpr int MaxRank = -1;
    static constexpr int SameRank = 0;

    explicit WindowMagnetCommands(TavloWindowController &controller);

    /// Adds the two submenus to the window's Arrange menu (made when missing).
    void installMenus(QMainWindow &window, CommandRouter &router);

    /// Gives the selected magnetic graphics the magnet set `tag` (one undo step).
    void setMagnetPosition(int tag);
    /// Asks (a sheet on the window) for a number of magnets per side, then gives them to the
    /// selected editable magnetic graphics: the shape palette's question.
    void runCustomMagnetsAlert();
    /// Sets the layout rank of the selected editable magnetic graphics from `tag`.
    void setObjectRank(int tag);

    /// The picture of magnet set `tag`: the set's magnets on a square; null for sets without one.
    static QIcon magnetImage(int tag);
    /// The picture of rank `tag` (-3 to 0); null for other tags.
    static QIcon rankImage(int tag);

private:
    void installCommands();
    bool editable() const;
    std::vector<std::pair<GraphicPtr, VTMagneticGraphic *>> selectedMagneticGraphics() const;

    TavloWindowController &m_controller;
};
