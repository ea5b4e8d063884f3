#pragma once
// The view model of reference graphics and their instances: the common name of the selected
// graphics (groups as one graphic), which attributes the first of them overrides and which it
// inherits, and the actions on instances: reset one attribute or all, break the link, open the
// reference graphic, update it from an instance. Both the reference palette and the floating
// bar over the selection use it, so there is one reset for each.
//
// Every change goes to the editable graphics only (unlocked, on unlocked layers, in a writable
// document); each is an undoable edit of its graphic.

#include <TavloUI/ViewModel/InspectorViewModel.h>

#include <TavloShapes/Themes/StyleOverride.h>

#include <optional>
#include <vector>

class TAVLOUI_EXPORT ReferenceViewModel : public InspectorViewModel
{
public:
    using InspectorViewModel::InspectorViewModel;

    /// Keeps the title and attributes of the graphics; without graphics, those of the last ones.
    void updatePalette() override;
    bool showsTranslations() const override { return false; }
    bool shouldSelectionRecurseIntoGroupContents() const override { return false; }

    /// The graphics' common name (a graphic without one counts by its description); empty when
    /// the names differ.
    QString title() const { return m_cachedTitle.value_or(QString()); }
    /// Names the editable reference graphics `title`; instances keep their names.
    void setTitle(const QString &title);
    /// What the first graphic overrides, sorted by name.
    std::vector<StyleOverride> overriddenAttributes() const;
    /// Every other attribute, sorted by name.
    std::vector<StyleOverride> inheritedAttributes() const;

    /// Makes the editable graphics take `attribute` from their reference again, then applies
    /// their canvas's theme to them (the window's display theme on the reference canvas).
    void resetOverride(StyleOverride attribute);
    /// Drops every override of the editable instances.
    void resetInheritance();
    /// Makes the editable instances keep their look as their own.
    void breakReferenceLink();
    /// Opens the reference graphic of the first inspected instance that has one.
    void editReferenceGraphic();
    /// Asks the window to update the reference from the selected instance, when one is selected.
    void updateReferenceFromInstance();


private:
    std::optional<QString> m_cachedTitle;
    std::optional<StyleOverrideMask> m_cachedOverriddenAttributes;
};
