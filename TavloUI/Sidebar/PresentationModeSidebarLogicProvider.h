#pragma once
// The sidebar logic of the outline of canvases and their visible artboards: the frames that
// presentation mode steps through. It answers how many children an item of that outline has.

#include <TavloUI/Sidebar/SidebarLogicProvider.h>

#include <QtCore/QVariant>

class TAVLOUI_EXPORT PresentationModeSidebarLogicProvider : public SidebarLogicProvider
{
public:
    explicit PresentationModeSidebarLogicProvider(std::vector<VTModel *> models);

    /// The outline's root (an invalid item): the number of canvases; a canvas (a `VTModel *`):
    /// the number of its visible artboards; any other item: 0.
    int numberOfChildrenOfItem(const QVariant &item) const;
};

/// The sidebar logic of the guides outline: the base's, nothing of its own.
class TAVLOUI_EXPORT GuidesSidebarLogicProvider : public SidebarLogicProvider
{
public:
    explicit GuidesSidebarLogicProvider(std::vector<VTModel *> models);
};
