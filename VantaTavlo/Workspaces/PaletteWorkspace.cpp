/*
 * Converts a palette workspace to and from JSON, compares workspaces by value, and keeps a list of
 * them in one preference. Writing goes from the storage write through encodeList to toJson for
 * each record; reading goes back through decodeList to fromJson. Decoding errors travel as
 * PaletteDecodeError up to decodeList, which turns them into an empty result and a message. Absent
 * optional parts stay absent in both directions, so a round trip does not turn them into empty
 * ones.
 */
#include "PaletteWorkspace.h"

#include <TavloUI/Palettes/PaletteJson.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

Q_LOGGING_CATEGORY(workspacesLog, "vantatavlo.workspaces", QtWarningMsg)

namespace {

// Compares contents, not addresses, because a decoded record holds its own group objects. Two
// absent groups are equal; an absent group never equals a present one, even an empty one.
bool sameGroup(const PaletteContainerGroupPtr &a, const PaletteContainerGroupPtr &b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

bool sameSettings(const std::shared_ptr<ToolPaletteViewModel> &a, const std::shared_ptr<ToolPaletteViewModel> &b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

/// A present, non-null member; absent otherwise.
std::optional<QJsonValue> member(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing key and an explicit null count alike, so "rulerBar": null leaves the part absent
    // instead of reaching the group decoder, which could throw.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

} // namespace

bool PaletteWorkspace::operator==(const PaletteWorkspace &other) const
{
    // Removing, renaming and reselecting a workspace all find it through this comparison, so a new
    // field belongs here too. The optionals compare with their presence: no window list differs
    // from an empty one, and no collapse flag differs from false.
    return id == other.id && name == other.name && editable == other.editable
           && sameGroup(rightSidebar, other.rightSidebar) && sameGroup(leftSidebar, other.leftSidebar)
           && sameGroup(rulerBar, other.rulerBar) && windows == other.windows
           && sameSettings(canvasToolPalette, other.canvasToolPalette) && autocollapse == other.autocollapse;
}

QByteArray PaletteWorkspace::toJson() const
{
    // Each pair is a plain key and a value already encoded as JSON text.
    QList<std::pair<QByteArray, QByteArray>> members = {
        {"id", PaletteJson::uuid(id)},
        {"name", PaletteJson::string(name)},
        {"editable", PaletteJson::boolean(editable)},
    };
    if (rightSidebar)
        members.append({"rightSidebar", rightSidebar->toJson()});
    if (leftSidebar)
        members.append({"leftSidebar", leftSidebar->toJson()});
    if (rulerBar)
        members.append({"rulerBar", rulerBar->toJson()});
    // Tests presence, not content: a present list without records is still written, as an empty
    // array.
    if (windows) {
        QList<QByteArray> records;
        for (const PaletteWindowData &record : *windows)
            records.append(record.toJson());
        members.append({"windows", PaletteJson::array(records)});
    }
    if (canvasToolPalette)
        members.append({"canvasToolPalette", canvasToolPalette->toJson()});
    // Also a presence test, so a stored false is written out and only an absent flag is skipped.
    if (autocollapse)
        members.append({"autocollapse", PaletteJson::boolean(*autocollapse)});
    return PaletteJson::object(members);
}

PaletteWorkspace PaletteWorkspace::fromJson(const QJsonValue &value)
{
    const QJsonObject object = PaletteJson::asObject(value, "workspace");
    // Filled locally and returned at the end, so a throw halfway leaves the caller no partly read
    // workspace.
    PaletteWorkspace workspace;
    workspace.id = PaletteJson::requireUuid(object, "id");
    workspace.name = PaletteJson::requireString(object, "name");
    workspace.editable = PaletteJson::requireBool(object, "editable");
    if (const auto group = member(object, "rightSidebar"))
        workspace.rightSidebar = PaletteContainerGroup::fromJson(*group);
    if (const auto group = member(object, "leftSidebar"))
        workspace.leftSidebar = PaletteContainerGroup::fromJson(*group);
    if (const auto group = member(object, "rulerBar"))
        workspace.rulerBar = PaletteContainerGroup::fromJson(*group);
    if (const auto records = member(object, "windows")) {
        QList<PaletteWindowData> windows;
        for (const QJsonValue &record : PaletteJson::asArray(*records, "windows"))
            windows.append(PaletteWindowData::fromJson(record));
        workspace.windows = windows;
    }
    if (const auto settings = member(object, "canvasToolPalette"))
        workspace.canvasToolPalette = ToolPaletteViewModel::fromJson(*settings);
    if (const auto flag = member(object, "autocollapse")) {
        // Checked by hand because toBool() gives false for a number or a string, which would hide
        // a damaged entry.
        if (!flag->isBool())
            throw PaletteDecodeError {QStringLiteral("\"autocollapse\" is not a boolean")};
        workspace.autocollapse = flag->toBool();
    }
    return workspace;
}

QByteArray PaletteWorkspace::encodeList(const QList<PaletteWorkspace> &workspaces)
{
    QList<QByteArray> elements;
    for (const PaletteWorkspace &workspace : workspaces)
        elements.append(workspace.toJson());
    return PaletteJson::array(elements);
}

std::optional<QList<PaletteWorkspace>> PaletteWorkspace::decodeList(const QByteArray &data, QString *problem)
{
    try {
        QList<PaletteWorkspace> workspaces;
        // The first throw leaves the loop and discards the workspaces already decoded.
        for (const QJsonValue &element : PaletteJson::asArray(PaletteJson::parse(data), "workspaces"))
            workspaces.append(fromJson(element));
        return workspaces;
    } catch (const PaletteDecodeError &error) {
        if (problem)
            *problem = error.message;
        return std::nullopt;
    }
}

namespace PaletteWorkspaceStorage {

void registerDefault()
{
    // The default is encoded like a stored list, so it passes the byte array check in read() and
    // decodes to no workspaces.
    VFPreference::registerDefaults({{PaletteWorkspacesKey, PaletteWorkspace::encodeList({})}});
}

std::optional<QList<PaletteWorkspace>> read(VFPreference *preference, PaletteWorkspaceProblem *problem)
{
    const QVariant value = preference->objectValue();
    // The exact type is required; toByteArray() alone would also convert a string or a number.
    if (value.typeId() != QMetaType::QByteArray) {
        qCDebug(workspacesLog) << "palettes window preference is empty";
        if (problem)
            *problem = {PaletteWorkspaceError::preferenceRead, QStringLiteral("no workspace data")};
        return std::nullopt;
    }
    QString message;
    std::optional<QList<PaletteWorkspace>> workspaces = PaletteWorkspace::decodeList(value.toByteArray(), &message);
    // On success `problem` is left untouched, so callers have to test the returned optional.
    if (!workspaces && problem)
        *problem = {PaletteWorkspaceError::dataDecode, message};
    return workspaces;
}

void write(VFPreference *preference, const QList<PaletteWorkspace> &workspaces)
{
    preference->setObjectValue(PaletteWorkspace::encodeList(workspaces));
}

} // namespace PaletteWorkspaceStorage
