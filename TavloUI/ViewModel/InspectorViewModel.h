#pragma once
// The bases of every inspector view model: which objects a palette inspects, which of them it
// may edit, and whether its controls are disabled.
//
//   InspectorViewModel               the root: the window's selection, canvases, knobs, guides
//   GraphicInspectorViewModel        graphics, falling back to the current tool's prototype when
//                                    nothing is selected, or the theme editor's style graphic
//   Solid/LineGraphicInspectorViewModel  accept only a solid, or only a line, prototype
//   ModelInspectorViewModel          writes to the selected canvases
//
// An inspector view model refers to its window's view model weakly: the view model clears the
// link when it goes, and invalidate() clears it before. Without it every list is empty. Nothing
// here registers undo: the model's setters do; performEdit() makes one user edit, however many
// objects it changes, one undo step. Main thread only.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/ObservableValue.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <any>
#include <memory>
#include <vector>

class TavloViewModel;
class VTManualGuide;
struct PrintInfo;
struct VTKnob;

/// An object inspected values may write to: a GraphicPtr, a VTModelPtr, or a shared pointer of
/// another inspected class (guides, knobs' graphics).
using InspectedObject = std::any;

class TAVLOUI_EXPORT InspectorViewModel : public std::enable_shared_from_this<InspectorViewModel>
{
public:
    explicit InspectorViewModel(TavloViewModel *viewModel);
    virtual ~InspectorViewModel();
    InspectorViewModel(const InspectorViewModel &) = delete;
    InspectorViewModel &operator=(const InspectorViewModel &) = delete;

    /// The window whose selection is inspected; null after invalidate() or once it went.
    TavloViewModel *viewModel() const { return m_viewModel.get(); }
    /// Observers hear only of another object.
    virtual void setViewModel(TavloViewModel *viewModel) { m_viewModel.set(viewModel); }
    [[nodiscard]] NotificationToken observeViewModel(std::function<void(TavloViewModel *)> observer)
    {
        return m_viewModel.observe(std::move(observer));
    }
    /// Whether the palette's controls are disabled; true until the first refresh.
    bool disabled() const { return current(m_disabled).get(); }
    virtual void setDisabled(bool disabled) { m_disabled.set(disabled); }
    [[nodiscard]] NotificationToken observeDisabled(std::function<void(bool)> observer)
    {
        return m_disabled.observe(std::move(observer));
    }

    /// Told after each refresh of an inspector whose refresh ends with didRefresh(); the count
    /// of refreshes so far.
    [[nodiscard]] NotificationToken observeRefresh(std::function<void(int)> observer)
    {
        return m_refreshes.observe(std::move(observer));
    }
    /// Runs `edit` as one step of the window's undo, apart from the changes made before and
    /// after it in the same event; an edit that changes nothing leaves no step.
    virtual void performEdit(const std::function<void()> &edit) const;

    /// Views that show the view model's values follow it (InspectorViewFollower). Once it was
    /// refreshed, while views follow it and none of them is shown, the window's graphic-palette
    /// refreshes pass it by and leave it stale; it refreshes as one of them is shown again, or
    /// as a value is read (refreshIfStale()).
    void addFollowingView() { ++m_followingViews; }
    void removeFollowingView() { --m_followingViews; }
    void viewShown();
    void viewHidden() { --m_shownViews; }
    bool mayPassBy() const { return m_refreshedBefore && m_followingViews > 0 && m_shownViews == 0; }
    /// A refresh passed the view model by.
    void markStale() { m_stale = true; }
    bool isStale() const { return m_stale; }
    /// Refreshes now when a refresh passed the view model by; a read of its values calls it.
    void refreshIfStale() const;

    /// Whether a change of these kinds to inspected graphics may alter what the view model
    /// shows. A graphic-palette refresh asked for by such changes alone passes the others by
    /// and leaves them as they are, up to date (not stale). Any kind here.
    virtual bool showsChangesOf(GraphicChangeKind kinds) const
    {
        (void)kinds;
        return true;
    }
    /// Whether moving the inspected graphics by one offset, each as a whole and nothing else
    /// changing (GraphicsDidChangeOnlyByTranslation), may alter what the view model shows: where
    /// they are. A refresh asked for by such moves alone passes the others by, up to date.
    virtual bool showsTranslations() const { return true; }

    /// Drops the link to the window: from then on nothing is inspected or written.
    virtual void invalidate();
    /// The base refresh: disabled when nothing is editable or every editable graphic is locked.
    /// Subclasses call it first, then re-read their inspected values.
    virtual void updatePalette();

    /// The canvases selected in the window's canvas list.
    virtual std::vector<VTModelPtr> inspectedModels() const;
    /// Whether a selected group is inspected through its members (true here).
    virtual bool shouldSelectionRecurseIntoGroupContents() const { return true; }
    /// The selected graphics in selection order; groups replaced by their flattened members
    /// when recursing into groups.
    virtual GraphicList inspectedGraphics() const;
    /// The inspected graphics that are unlocked on an unlocked layer; none in a read-only
    /// document. A graphic without a layer (a tool's prototype) is never editable here.
    virtual GraphicList editableGraphics() const;
    /// The selected knobs of the current selection.
    virtual std::vector<VTKnob> inspectedKnobs() const;
    /// The page setup of the window's document, or null.
    virtual const PrintInfo *printInfo() const;
    /// What the inspected values write to. Inspectors that write override it; the base is not
    /// meant to be asked (a programming error: asserted in debug builds, empty otherwise).
    virtual std::vector<InspectedObject> editableObjects() const;

    std::vector<std::shared_ptr<VTManualGuide>> inspectedGuides() const;
    std::vector<std::shared_ptr<VTManualGuide>> inspectedVerticalGuides() const;
    std::vector<std::shared_ptr<VTManualGuide>> inspectedHorizontalGuides() const;
    bool isInspectingGuides() const;
    /// Whether one canvas is inspected and every inspected graphic is an artboard.
    bool isInspectingArtboards() const;

protected:
    /// State a refresh makes, as of now: a view model a refresh passed by catches up first.
    /// Every getter that answers from such state reads it through here, so that a command, a
    /// menu's validation or another view model never sees the selection of an earlier refresh.
    template<typename State>
    const State &current(const State &state) const
    {
        refreshIfStale();
        return state;
    }
    /// Tells the refresh observers; the last step of a subclass's updatePalette().
    void didRefresh() { m_refreshes.set(m_refreshes.get() + 1); }
    /// showsChangesOf() of a view model that shows the inspected graphics' styles, text or
    /// data but nothing of where they are, how large or how turned.
    static bool changesMoreThanGeometry(GraphicChangeKind kinds)
    {
        return (unsigned(kinds) & ~unsigned(GraphicChangeKind::Geometry)) != 0;
    }

private:
    ObservableValue<TavloViewModel *> m_viewModel;
    ObservableValue<bool> m_disabled {true};
    ObservableValue<int> m_refreshes {0};
    int m_followingViews = 0;
    int m_shownViews = 0;
    bool m_refreshedBefore = false;
    mutable bool m_stale = false;
};

class TAVLOUI_EXPORT GraphicInspectorViewModel : public InspectorViewModel
{
public:
    using InspectorViewModel::InspectorViewModel;

    /// The window's inspector source; the canvas selection without a window.
    virtual GraphicInspectorSource effectiveInspectorSource() const;
    /// The current tool's prototype graphic in the current canvas (at most one).
    virtual GraphicList toolPrototypeGraphics() const;
    /// The prototypes this inspector accepts: all of them here.
    virtual GraphicList inspectablePrototypeGraphics() const { return toolPrototypeGraphics(); }
    /// The theme editor's selected style graphics, when the source is the theme editor.
    virtual GraphicList themeStyleGraphics() const;

    /// The selection, else the accepted prototype; or the theme editor's style graphics.
    GraphicList inspectedGraphics() const override;
    /// The editable selected graphics followed by the accepted prototype (edits style the next
    /// graphic drawn too); or the theme editor's style graphics, unfiltered.
    GraphicList editableGraphics() const override;
    std::vector<InspectedObject> editableObjects() const override;
};

class TAVLOUI_EXPORT SolidGraphicInspectorViewModel : public GraphicInspectorViewModel
{
public:
    using GraphicInspectorViewModel::GraphicInspectorViewModel;
    /// The prototype only when it is a solid graphic.
    GraphicList inspectablePrototypeGraphics() const override;
};

class TAVLOUI_EXPORT LineGraphicInspectorViewModel : public GraphicInspectorViewModel
{
public:
    using GraphicInspectorViewModel::GraphicInspectorViewModel;
    /// The prototype only when it is a line.
    GraphicList inspectablePrototypeGraphics() const override;
};

class TAVLOUI_EXPORT ModelInspectorViewModel : public InspectorViewModel
{
public:
    using InspectorViewModel::InspectorViewModel;
    /// The inspected canvases.
    std::vector<InspectedObject> editableObjects() const override;
};
