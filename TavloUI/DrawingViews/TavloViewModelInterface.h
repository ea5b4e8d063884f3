#pragma once
// What a canvas view needs of its window's view model: the canvas shown, the selection, the
// graphics the window is focused on, and the centre the view model posts its notices to.
// The window's view model implements it; tests use a small stand-in.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

class NotificationCenter;
class TavloWindowCommands;
class VTModel;
class VTSelection;

class TAVLOUI_EXPORT TavloViewModelInterface
{
public:
    /// Posted by the view model (sender: the view model) before and after `currentModel` changes.
    static constexpr const char *CurrentModelWillChange = "TavloViewModel_CurrentModelWillChangeNotification";
    static constexpr const char *CurrentModelDidChange = "TavloViewModel_CurrentModelDidChangeNotification";

    virtual ~TavloViewModelInterface();

    /// The canvas shown, or null.
    virtual VTModel *currentModel() const = 0;
    /// Shows another canvas; posts CurrentModelWillChange before and CurrentModelDidChange after.
    virtual void setCurrentModel(VTModel *model) = 0;
    /// The selection of the canvas shown, or null.
    virtual VTSelection *currentSelection() const = 0;
    /// The graphics the window is focused on; empty when it is not focused.
    virtual GraphicList focusedGraphics() const { return {}; }
    /// The centre the view model's notices go to.
    virtual NotificationCenter &notificationCenter() const = 0;
    /// The window's controller, for the commands a canvas view forwards; null when there is none.
    virtual TavloWindowCommands *windowCommands() const { return nullptr; }

    /// `graphics` without those outside the focus (all of them when the window is not focused).
    GraphicList filteredFocusedGraphics(const GraphicList &graphics) const;
    /// The same, keeping the order of `graphics`.
    GraphicList intersectFocusedWith(const GraphicList &graphics) const { return filteredFocusedGraphics(graphics); }
    /// Whether `graphic` may be answered by hit tests: always when not focused.
    bool isInFocus(const Graphic *graphic) const;
};
