#pragma once
// A palette workspace: one named arrangement of a document window's palettes (the right and
// left sidebars, the ruler bar, the floating palette windows, the canvas tool palette's settings
// and automatic collapsing), its JSON form, and the stored list of the user's own workspaces in
// "PaletteWorkspaces" (a JSON array, in list order; built-in workspaces are never stored).
// Absent parts say nothing about that part of the layout. The groups and settings are shared
// by reference between copies of a record and never changed once it is made.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteWindowData.h>
#include <TavloUI/Palettes/ToolPaletteViewModel.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <memory>
#include <optional>

class QJsonValue;
class VFPreference;

/// What goes wrong in reading, keeping and opening palette workspaces, at debug level (warnings
/// only show).
Q_DECLARE_LOGGING_CATEGORY(workspacesLog)

/// What went wrong with the palette preferences; the code of each case is its position.
enum class PaletteWorkspaceError {
    dataDecode,     ///< never raised: decoding failures carry the decoder's own message
    dataEncode,     ///< never raised
    nilPreference,  ///< "Palettes" holds no dictionary, or "Palettes-Windows" no data
    preferenceRead, ///< "PaletteWorkspaces" holds no data
};

/// A failed read: the case, and the reader's own message for a value that did not decode.
struct PaletteWorkspaceProblem
{
    PaletteWorkspaceError error = PaletteWorkspaceError::dataDecode;
    QString message;
};

struct VANTATAVLOAPP_EXPORT PaletteWorkspace
{
    QUuid id;
    /// Shown as it is; neither unique nor necessarily non-empty.
    QString name;
    /// False for the built-in workspaces.
    bool editable = false;
    PaletteContainerGroupPtr rightSidebar;
    PaletteContainerGroupPtr leftSidebar;
    PaletteContainerGroupPtr rulerBar;
    std::optional<QList<PaletteWindowData>> windows;
    std::shared_ptr<ToolPaletteViewModel> canvasToolPalette;
    std::optional<bool> autocollapse;

    /// Every field, in declaration order (groups and settings by their own equality).
    bool operator==(const PaletteWorkspace &other) const;

    /// "id", "name", "editable" always, then each present part under its field name.
    QByteArray toJson() const;
    /// Throws PaletteDecodeError when "id", "name" or "editable" is missing or mistyped, or a
    /// present part does not read; other keys are ignored.
    static PaletteWorkspace fromJson(const QJsonValue &value);

    static QByteArray encodeList(const QList<PaletteWorkspace> &workspaces);
    /// The list, or none with the reason in `problem`: one workspace that does not read fails
    /// the whole list.
    static std::optional<QList<PaletteWorkspace>> decodeList(const QByteArray &data, QString *problem);
};

/// Only the identity counts, so records with one id and different contents hash alike.
inline size_t qHash(const PaletteWorkspace &workspace, size_t seed = 0)
{
    return qHash(workspace.id, seed);
}

namespace PaletteWorkspaceStorage {

inline const QString PaletteWorkspacesKey = QStringLiteral("PaletteWorkspaces");
/// Where an unreadable stored list is kept before a new list replaces it.
inline const QString UnreadableWorkspacesKey = QStringLiteral("PaletteWorkspaces-Unreadable");

/// Registers the empty list as the default of "PaletteWorkspaces".
VANTATAVLOAPP_EXPORT void registerDefault();
/// The stored custom workspaces; none with the problem when the preference holds no data or
/// the data does not read.
VANTATAVLOAPP_EXPORT std::optional<QList<PaletteWorkspace>> read(VFPreference *preference,
                                                                 PaletteWorkspaceProblem *problem);
/// Stores the whole list.
VANTATAVLOAPP_EXPORT void write(VFPreference *preference, const QList<PaletteWorkspace> &workspaces);

} // namespace PaletteWorkspaceStorage
