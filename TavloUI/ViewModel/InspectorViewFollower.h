#pragma once
// Tells inspector view models whether a view that shows their values is on screen: the
// window's graphic-palette refreshes pass by view models whose views are all hidden (a
// collapsed section, another sidebar tab, a closed popover) and bring them up to date as one
// of their views is shown again. Main thread only.
//
//     InspectorViewFollower::follow(palette, {window->fillStyleViewModel.get()});

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QObject>

#include <memory>
#include <vector>

class InspectorViewModel;
class QWidget;

/// Counts as one more following view of each view model, never shown, for as long as it lives:
/// a window whose palettes are the only views of its inspectors holds one, so that an inspector
/// none of its palettes shows (or that no palette of its layout holds) is not refreshed either.
class TAVLOUI_EXPORT InspectorViewsPlaced
{
public:
    explicit InspectorViewsPlaced(const std::vector<std::shared_ptr<InspectorViewModel>> &viewModels);
    ~InspectorViewsPlaced();
    InspectorViewsPlaced(const InspectorViewsPlaced &) = delete;
    InspectorViewsPlaced &operator=(const InspectorViewsPlaced &) = delete;

private:
    std::vector<std::weak_ptr<InspectorViewModel>> m_viewModels;
};

class TAVLOUI_EXPORT InspectorViewFollower : public QObject
{
public:
    /// Makes `view` follow the view models (null ones are left out) for as long as it lives.
    static void follow(QWidget *view, const std::vector<std::shared_ptr<InspectorViewModel>> &viewModels);
    ~InspectorViewFollower() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InspectorViewFollower(QWidget *view, std::vector<std::weak_ptr<InspectorViewModel>> viewModels);
    void setShown(bool shown);

    QWidget *m_view;
    std::vector<std::weak_ptr<InspectorViewModel>> m_viewModels;
    bool m_shown = false;
};
