#pragma once
// The application's palette workspaces: the five built-in ones and the user's own ("custom"),
// kept in "PaletteWorkspaces" after every change of the custom list. Applying a workspace lays
// it out in the palette preferences ("Palettes", "Palettes-Windows") and in every open document
// window; a new workspace is made from the current palette layout. Problems go to the debug log
// only. Main thread only; the Palettes menu controller owns the one instance.
//
// A stored list that cannot be read leaves the custom list empty and is kept as it is; before a
// later change replaces it, the unreadable value is copied to "PaletteWorkspaces-Unreadable".

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "PaletteWorkspace.h"

#include <Vanta/CallbackList.h>

#include <QtCore/QPointer>

#include <functional>
#include <optional>

class DocumentWindows;
class VFPreference;

class VANTATAVLOAPP_EXPORT PaletteWorkspaceModel
{
public:
    /// Registers the default of "PaletteWorkspaces" and reads the custom workspaces.
    PaletteWorkspaceModel();
    PaletteWorkspaceModel(const PaletteWorkspaceModel &) = delete;
    PaletteWorkspaceModel &operator=(const PaletteWorkspaceModel &) = delete;

    const QList<PaletteWorkspace> &builtin() const { return m_builtin; }
    const QList<PaletteWorkspace> &custom() const { return m_custom; }
    /// Replaces the custom list (one change: stored, observers told).
    void setCustom(const QList<PaletteWorkspace> &workspaces);
    /// Removes the first custom workspace equal to `workspace`; false when there is none.
    bool removeCustom(const PaletteWorkspace &workspace);
    /// Runs after every change of the custom list until the token goes.
    [[nodiscard]] NotificationToken observeCustom(std::function<void()> observer)
    {
        return m_customObservers.add(std::move(observer));
    }

    VFPreference *palettePreference() const { return m_palettePreference; }
    VFPreference *paletteWindowPreference() const { return m_paletteWindowPreference; }
    VFPreference *paletteWorkspacesPreference() const { return m_paletteWorkspacesPreference; }

    /// The document windows a workspace is laid out in (none: only the preferences change).
    void setDocumentWindows(DocumentWindows *windows);

    /// Lays the workspace out: closes the floating palette windows, rewrites "Palettes" (exactly
    /// five entries) and "Palettes-Windows", and has every document window take the layout up.
    void apply(const PaletteWorkspace &workspace);
    /// A new, editable workspace from the current palette preferences (not stored); none with
    /// the problem when "Palettes" or "Palettes-Windows" hold nothing, or an entry does not read.
    std::optional<PaletteWorkspace> snapshot(PaletteWorkspaceProblem *problem = nullptr) const;
    /// snapshot(), appended to the custom list; none (nothing added) when it fails.
    std::optional<PaletteWorkspace> takeSnapshot();
    /// Renames the first custom workspace equal to `workspace` (every field) to `name`, taken
    /// as it is; a workspace not found changes nothing.
    void rename(const PaletteWorkspace &workspace, const QString &name);

    /// The name of a new workspace after the custom names: "Workspace", or "Workspace" and one
    /// more than the greatest trailing number of the names that contain "Workspace".
    static QString newWorkspaceName(const QList<PaletteWorkspace> &custom);
    /// The five built-in workspaces, with new identities.
    static QList<PaletteWorkspace> makeBuiltin();

private:
    void customChanged();

    QList<PaletteWorkspace> m_builtin;
    QList<PaletteWorkspace> m_custom;
    bool m_ignoreCustomChanges = false;
    /// The stored list did not read: it is kept aside before it is first replaced.
    bool m_storedListUnreadable = false;
    VFPreference *m_palettePreference;
    VFPreference *m_paletteWindowPreference;
    VFPreference *m_paletteWorkspacesPreference = nullptr;
    /// The DocumentWindows (a QObject: the pointer clears when it goes).
    QPointer<QObject> m_windows;
    CallbackList<> m_customObservers;
};
