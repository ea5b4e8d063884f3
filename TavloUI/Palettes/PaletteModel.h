#pragma once
// The palette layout of one document window: the container groups of its right sidebar, left
// sidebar and ruler bar, the canvas tool palette's settings, the kinds the context palette may
// show, and the per-window view states of the palette chrome.
//
// The model keeps no layout of its own on disk: it starts from the built-in layouts, takes over
// the layout stored in "Palettes" (shared by every window) and re-reads it whenever it changes;
// it writes the whole value after each change of its own layout. Floating palette windows are
// records of one application-wide list, stored in "Palettes-Windows" and read when the first
// model of the run is made. Changes of places are reported to the delegate (the window controller). Main thread only.

#include "PaletteContainerGroup.h"
#include "PaletteDragData.h"
#include "PaletteObservable.h"
#include "PaletteWindowData.h"
#include "ToolPaletteViewModel.h"

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtCore/QHash>
#include <QtCore/QMarginsF>
#include <QtCore/QPointF>
#include <QtCore/QSet>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class PaletteModel;
class TavloViewModelInterface;
class QWidget;
class VFPreference;
struct PaletteEnvironment;

/// Where the user wants the tool palette.
enum class PaletteToolSetting { sidebar, canvas, floating };

/// What the window controller hears of its palette model.
class TAVLOUI_EXPORT PaletteModelChange
{
public:
    virtual ~PaletteModelChange();
    /// The places, the tool setting, the canvas tool palette's on-canvas flag or the automatic
    /// collapse changed: rebuild the sidebars, the canvas tool view and the ruler accessory.
    virtual void paletteContainersChanged(PaletteModel &model) = 0;
    /// A stored canvas tool palette that differs replaced the model's: rebuild the canvas tool view.
    virtual void onCanvasToolPaletteChanged(PaletteModel &model) = 0;
};

/// Opens and finds floating palette windows for the model (installed by the window layer).
class TAVLOUI_EXPORT PaletteWindowPresenter
{
public:
    virtual ~PaletteWindowPresenter();
    virtual void openWindow(const PaletteWindowData &record, PaletteModel &model, TavloViewModelInterface *viewModel,
                            std::optional<QPointF> startPoint) = 0;
    /// Closes the open floating window that shows the container group `groupId`, if any.
    virtual void closeWindowShowing(const QUuid &groupId) = 0;
};

class TAVLOUI_EXPORT PaletteModel : public PaletteObservable
{
public:
    static constexpr const char *PalettesKey = "Palettes";
    static constexpr const char *PalettesWindowsKey = "Palettes-Windows";
    static constexpr const char *PalettesRightSidebarKey = "RightSidebar";
    static constexpr const char *PalettesLeftSidebarKey = "LeftSidebar";
    static constexpr const char *PalettesRulerbarKey = "Rulerbar";
    static constexpr const char *CanvasToolPalette = "CanvasToolPalette";
    static constexpr const char *AutoCollapsePalettesKey = "AutoCollapsePalettes";
    static constexpr const char *EnabledSmartPalettes = "EnabledSmartPalettes";
    static constexpr const char *ToolSettingKey = "ToolSetting";
    static constexpr const char *DefaultWorkspaceKey = "VTDefaultWorkspace";
    static constexpr const char *AutoClosePopoverPalettesKey = "AutoClosePopoverPalettes";

    /// A model over the two stored values; null preferences mean the user's "Palettes" and
    /// "Palettes-Windows". Builds the defaults, takes over the stored layout, reads the stored
    /// window list unless a model of this run has, and starts watching "Palettes".
    explicit PaletteModel(VFPreference *palettesPreference = nullptr, VFPreference *windowsPreference = nullptr);
    ~PaletteModel();
    PaletteModel(const PaletteModel &) = delete;
    PaletteModel &operator=(const PaletteModel &) = delete;

    VFPreference *palettePreference() const { return m_palettePreference; }
    VFPreference *paletteWindowPreference() const { return m_paletteWindowPreference; }

    /// Not owned; the owner clears it before it goes.
    PaletteModelChange *delegate() const { return m_delegate; }
    void setDelegate(PaletteModelChange *delegate);

    const PaletteContainerGroupPtr &rightSidebar() const { return m_rightSidebar; }
    const PaletteContainerGroupPtr &leftSidebar() const { return m_leftSidebar; }
    const PaletteContainerGroupPtr &rulerBar() const { return m_rulerBar; }
    /// Each makes the model the new group's delegate.
    void setRightSidebar(const PaletteContainerGroupPtr &group) { setPlace(m_rightSidebar, group); }
    void setLeftSidebar(const PaletteContainerGroupPtr &group) { setPlace(m_leftSidebar, group); }
    void setRulerBar(const PaletteContainerGroupPtr &group) { setPlace(m_rulerBar, group); }

    /// Called after the canvas tool palette's display mode or orientation changed.
    std::function<void()> expansionAction = [] {};
    const std::shared_ptr<ToolPaletteViewModel> &canvasToolPalette() const { return m_canvasToolPalette; }
    void setCanvasToolPalette(const std::shared_ptr<ToolPaletteViewModel> &palette);
    bool autoCollapsePalettes() const { return m_autoCollapsePalettes; }
    void setAutoCollapsePalettes(bool value) { store(m_autoCollapsePalettes, value); }
    PaletteToolSetting toolSetting() const { return m_toolSetting; }
    /// Stores the setting and brings the canvas tool palette in line (also for an equal value).
    void setToolSetting(PaletteToolSetting setting);
    const QSet<PaletteType> &enabledSmartPaletteTypes() const { return m_enabledSmartPaletteTypes; }
    void setEnabledSmartPaletteTypes(const QSet<PaletteType> &types) { store(m_enabledSmartPaletteTypes, types); }
    bool hasReadPaletteStorage() const { return m_hasReadPaletteStorage; }
    bool viewRestorationFinished() const { return m_viewRestorationFinished; }
    void setViewRestorationFinished(bool finished) { store(m_viewRestorationFinished, finished); }

    // Per-window view states (restored by the window controller).
    const QHash<QUuid, QString> &groupSelectedPaletteType() const { return m_groupSelectedPaletteType; }
    void setGroupSelectedPaletteType(const QHash<QUuid, QString> &types) { store(m_groupSelectedPaletteType, types); }
    const QHash<QUuid, bool> &containerCompactState() const { return m_containerCompactState; }
    void setContainerCompactState(const QHash<QUuid, bool> &state) { store(m_containerCompactState, state); }
    void setContainerCompactState(const QUuid &container, bool compact);
    const QList<QUuid> &groupsCollapsed() const { return m_groupsCollapsed; }
    void setGroupsCollapsed(const QList<QUuid> &ids) { store(m_groupsCollapsed, ids); }
    /// Brings `palette` forward in `group` of `container` as a click on its tab does: the group
    /// shows it, opened when it was collapsed, and the window's view state keeps the choice (a
    /// group made again shows the palette last chosen).
    void selectInGroup(PaletteContainer &container, const PaletteGroupPtr &group, const Palette &palette);
    /// The kind the chrome highlights, and the kind whose popover is requested; none for none.
    Property<PaletteType> highlightedPalette{PaletteType::none};
    Property<PaletteType> popoverPalette{PaletteType::none};

    /// The view the window shows above the canvas rulers: the ruler bar's palettes, or an empty
    /// view of zero size without a ruler bar. The caller owns, sizes and installs it.
    QWidget *rulerAccessoryHostingView(TavloViewModelInterface *viewModel, const PaletteEnvironment &environment);

    /// Sets the canvas tool palette's on-canvas flag, saves, tells the delegate.
    void updateCanvasToolSetting(bool onCanvas);

    // Built-in layouts: every call builds new objects with new identities.
    static PaletteContainerGroupPtr rightSidebarDefault();
    static PaletteContainerGroupPtr leftSidebarDefault();
    static PaletteContainerGroupPtr minibarDefault();
    static PaletteContainerGroupPtr rightSidebarOldDefault();
    static PaletteContainerGroupPtr leftSidebarWindowDefault();
    static PaletteContainerGroupPtr rightSidebarWindowDefault();
    static PaletteContainerGroupPtr toolWindowDefault();
    /// A workspace that replaces the two sidebar defaults: a dictionary of strings to data
    /// ("RightSidebar", "LeftSidebar"); none restores the built-in layouts.
    static void setDefaultWorkspace(const std::optional<QVariantMap> &workspace);
    static const std::optional<QVariantMap> &defaultWorkspace();

    // Storage.
    /// Registers the defaults of "Palettes", "Palettes-Windows" and "AutoClosePopoverPalettes".
    static void registerDefaults();
    void readPaletteStorage();
    void writePaletteStorage();
    void writeWindowPaletteStorage();
    static void writeWindowPaletteStorage(VFPreference *preference);
    /// Replaces the window list by the stored one (and counts it as read in this run).
    static void readWindowPaletteStorage(VFPreference *preference);
    /// The floating window list, then "Palettes": the save step of every layout change.
    void writeAppropriateStorage();

    // Layout operations (palette groups and columns are addressed by their identifiers).
    /// The right sidebar, left sidebar, ruler bar (when present), then every window record's group.
    QList<PaletteContainerGroupPtr> containerGroups() const;
    PaletteContainerPtr container(const QUuid &id) const;
    void addContainer(const PaletteContainerGroupPtr &group, const PaletteGroupPtr &paletteGroup);
    void addContainerLeft(const PaletteContainer &container, const PaletteGroupPtr &paletteGroup);
    void addContainerRight(const PaletteContainer &container, const PaletteGroupPtr &paletteGroup);
    void remove(const PaletteDragData &drag);
    void remove(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container);
    void hide(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container);
    void show(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container);
    /// Takes the palettes out and keeps them in a new closed floating window record.
    void close(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container);
    /// Adds to the first tab group of the first column of the container group `containerGroup`.
    void addToContainerGroup(const PaletteList &palettes, const QUuid &containerGroup, const QUuid &container);
    PaletteList add(const PaletteList &palettes, const QUuid &paletteGroup, const QUuid &container, qsizetype index);
    void updateAutoCollapsePalettes(bool value);
    void toolExpansionAction();
    void toolOrientationAction();
    bool toolPaletteOnCavas() const { return m_canvasToolPalette->onCanvas; }
    bool toolPaletteInRightSidebar() const;
    /// The margins of a sidebar column: 8 all round, no left margin but for the first column.
    static QMarginsF insets(int columnIndex, PaletteContainerGroupType type);
    /// Removes and closes the window record of a floating window group left without visible columns.
    static void closeEmptyPaletteWindow(const PaletteContainerGroup &group);

    // Floating windows.
    /// Whether the stored floating windows have been opened in this run (by any window).
    static bool PaletteWindowsCreated;
    static void setWindowPresenter(PaletteWindowPresenter *presenter);
    static PaletteWindowPresenter *windowPresenter();
    PaletteWindowData windowData(const PaletteGroupPtr &palettes);
    void makeWindows(TavloViewModelInterface *viewModel);
    void makeAndOpenAllWindows(TavloViewModelInterface *viewModel);
    void makeAndOpenToolWindow(TavloViewModelInterface *viewModel);

    /// A container reports a change of its own groups.
    void paletteChanged(PaletteContainer &container);
    /// Makes the model the delegate of `group`'s columns: their changes are saved (a floating
    /// window's group is adopted by the model whose palettes the window shows).
    void adoptPlace(const PaletteContainerGroupPtr &group);

private:
    class ChangeRelay;

    void setPlace(PaletteContainerGroupPtr &field, const PaletteContainerGroupPtr &group);
    void toolSettingDidChange();
    void tellDelegate();
    bool takeOver(PaletteContainerGroupPtr &current, const PaletteContainerGroupPtr &stored);

    VFPreference *m_palettePreference;
    VFPreference *m_paletteWindowPreference;
    std::shared_ptr<ChangeRelay> m_changeRelay;
    PaletteModelChange *m_delegate = nullptr;
    PaletteContainerGroupPtr m_rightSidebar;
    PaletteContainerGroupPtr m_leftSidebar;
    PaletteContainerGroupPtr m_rulerBar;
    std::shared_ptr<ToolPaletteViewModel> m_canvasToolPalette = std::make_shared<ToolPaletteViewModel>();
    bool m_autoCollapsePalettes = true;
    PaletteToolSetting m_toolSetting = PaletteToolSetting::sidebar;
    QSet<PaletteType> m_enabledSmartPaletteTypes;
    bool m_hasReadPaletteStorage = false;
    bool m_viewRestorationFinished = false;
    QHash<QUuid, QString> m_groupSelectedPaletteType;
    QHash<QUuid, bool> m_containerCompactState;
    QList<QUuid> m_groupsCollapsed;
    NotificationToken m_preferenceToken;
};
