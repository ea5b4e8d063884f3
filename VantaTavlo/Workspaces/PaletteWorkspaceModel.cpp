/*
 * Holds the built-in and custom workspaces, captures the current palette layout as a new
 * workspace, and lays a chosen one out again. The layout passes through two preferences: apply()
 * writes them and then prompts the document windows, while snapshot() reads them back. Edits of
 * the custom list end in customChanged(), which stores the list first and notifies observers
 * afterwards. Custom entries are looked up by full equality, so a caller's copy stops matching
 * once the entry has changed.
 */
#include "PaletteWorkspaceModel.h"

#include "Window/DocumentWindows.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QDebug>
#include <QtCore/QJsonValue>

#include <algorithm>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Takes only what differs between the built-in layouts. Passing nullptr for a sidebar, or no
// window list, leaves that part absent, and apply() then lays it out empty.
PaletteWorkspace builtinWorkspace(const QString &name, PaletteContainerGroupPtr right, PaletteContainerGroupPtr left,
                                  std::optional<QList<PaletteWindowData>> windows)
{
    PaletteWorkspace workspace;
    // A new identity on each call: two makeBuiltin() results never compare equal, while the list
    // the model keeps stays comparable for the model's lifetime.
    workspace.id = QUuid::createUuid();
    workspace.name = name;
    workspace.editable = false;
    workspace.rightSidebar = std::move(right);
    workspace.leftSidebar = std::move(left);
    workspace.rulerBar = PaletteModel::minibarDefault();
    workspace.windows = std::move(windows);
    workspace.autocollapse = true;
    return workspace;
}

/// A present entry of the dictionary that holds data.
std::optional<QByteArray> dataEntry(const QVariantMap &dictionary, const char *name)
{
    const QVariant value = dictionary.value(key(name));
    // A missing key gives an invalid variant, which fails this check like a value of another type;
    // snapshot() then leaves that part absent or at its default.
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

/// The trailing run of ASCII digits of `text`, without leading zeros ("0" for zeros only).
QString trailingNumber(const QString &text)
{
    // Scans back from the end: "Workspace 007" stops after the space and yields "007", trimmed to
    // "7" below. "Workspace 7b" ends in a letter and yields nothing.
    qsizetype start = text.size();
    while (start > 0 && text.at(start - 1) >= QLatin1Char('0') && text.at(start - 1) <= QLatin1Char('9'))
        --start;
    QString digits = text.mid(start);
    if (digits.isEmpty())
        return {};
    // Stops at one digit, so "000" becomes "0" and not an empty string, which would mean no
    // number.
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    return digits;
}

/// Numeric order of two digit runs without leading zeros.
bool numericallyLess(const QString &a, const QString &b)
{
    // Without leading zeros the longer run is the larger number, so "9" sorts before "10". Runs of
    // equal length order the same as text and as numbers, as with "12" and "15".
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

/// One more than the decimal number `digits`, of any length.
QString incremented(QString digits)
{
    // Carries by hand from the last digit, so no integer type limits the length: "129" turns its 9
    // into 0, raises the 2 and returns "130".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    // Reached only when every digit was 9: "99" has become "00" by now and gets its leading 1,
    // giving "100".
    return QLatin1Char('1') + digits;
}

} // namespace

PaletteWorkspaceModel::PaletteWorkspaceModel()
    : m_builtin(makeBuiltin())
    , m_palettePreference(VFPreference::preferenceForKey(key(PaletteModel::PalettesKey)))
    , m_paletteWindowPreference(VFPreference::preferenceForKey(key(PaletteModel::PalettesWindowsKey)))
{
    // Comes before the read, so that a user without stored workspaces gets the registered empty
    // list and not a read failure.
    PaletteWorkspaceStorage::registerDefault();
    m_paletteWorkspacesPreference = VFPreference::preferenceForKey(PaletteWorkspaceStorage::PaletteWorkspacesKey);
    m_ignoreCustomChanges = true;
    PaletteWorkspaceProblem problem;
    if (const auto stored = PaletteWorkspaceStorage::read(m_paletteWorkspacesPreference, &problem)) {
        m_custom = *stored;
    } else {
        qCDebug(workspacesLog).noquote() << QStringLiteral("problem reading custom workspace preference: %1").arg(problem.message);
        // Set only when the user has a value of their own under the key; only such a value is
        // worth copying aside before the first overwrite.
        m_storedListUnreadable = m_paletteWorkspacesPreference->hasNonDefaultValue();
    }
    m_ignoreCustomChanges = false;
}

QList<PaletteWorkspace> PaletteWorkspaceModel::makeBuiltin()
{
    const auto window = [](const PaletteContainerGroupPtr &group) { return PaletteWindowData(group); };
    // The groups made compact here go to the "Compact" entry alone; the other entries ask
    // PaletteModel for their groups again.
    PaletteContainerGroupPtr compactRight = PaletteModel::rightSidebarDefault();
    for (const PaletteContainerPtr &container : compactRight->containers())
        container->setCompact(true);
    PaletteContainerGroupPtr compactLeft = PaletteModel::leftSidebarDefault();
    // The tool palette's container is passed over and keeps the state its default gives it.
    for (const PaletteContainerPtr &container : compactLeft->containers())
        if (!container->isToolPalette())
            container->setCompact(true);
    return {
        builtinWorkspace(QStringLiteral("Default"), PaletteModel::rightSidebarDefault(), PaletteModel::leftSidebarDefault(),
                         std::nullopt),
        builtinWorkspace(QStringLiteral("Old Default"), PaletteModel::rightSidebarOldDefault(),
                         PaletteModel::leftSidebarDefault(), std::nullopt),
        builtinWorkspace(QStringLiteral("All Windows"), nullptr, nullptr,
                         QList<PaletteWindowData> {window(PaletteModel::toolWindowDefault()),
                                                   window(PaletteModel::leftSidebarWindowDefault()),
                                                   window(PaletteModel::rightSidebarWindowDefault())}),
        builtinWorkspace(QStringLiteral("Mixed"), nullptr, PaletteModel::leftSidebarDefault(),
                         QList<PaletteWindowData> {window(PaletteModel::rightSidebarWindowDefault())}),
        builtinWorkspace(QStringLiteral("Compact"), compactRight, compactLeft, std::nullopt),
    };
}

void PaletteWorkspaceModel::setDocumentWindows(DocumentWindows *windows)
{
    m_windows = windows;
}

// An equal list is not filtered out: it is stored and announced like any other.
void PaletteWorkspaceModel::setCustom(const QList<PaletteWorkspace> &workspaces)
{
    m_custom = workspaces;
    customChanged();
}

bool PaletteWorkspaceModel::removeCustom(const PaletteWorkspace &workspace)
{
    // The search runs over custom workspaces only, so a built-in one passed in gives false and
    // changes nothing.
    const auto found = std::find(m_custom.begin(), m_custom.end(), workspace);
    if (found == m_custom.end())
        return false;
    m_custom.erase(found);
    customChanged();
    return true;
}

void PaletteWorkspaceModel::customChanged()
{
    if (!m_ignoreCustomChanges) {
        // Has to run before the write below, which replaces the very value being copied.
        if (m_storedListUnreadable) {
            // The list that did not read is the user's: it is kept aside, not lost.
            VFPreference::preferenceForKey(PaletteWorkspaceStorage::UnreadableWorkspacesKey)
                ->setObjectValue(m_paletteWorkspacesPreference->objectValue());
            qCDebug(workspacesLog).noquote() << QStringLiteral("custom workspaces that could not be read are kept in \"%1\"")
                                      .arg(PaletteWorkspaceStorage::UnreadableWorkspacesKey);
            // Cleared so the copy is made once; on a later change the preference already holds a
            // good list, and copying that would overwrite the kept data.
            m_storedListUnreadable = false;
        }
        PaletteWorkspaceStorage::write(m_paletteWorkspacesPreference, m_custom);
    }
    // Observers run last, when both custom() and the preference hold the new list. They may read
    // the model at once, as the workspace list view does when it rebuilds.
    m_customObservers.notify();
}

void PaletteWorkspaceModel::apply(const PaletteWorkspace &workspace)
{
    // 1. No floating palette window stays.
    for (PaletteWindow *window : PaletteWindow::paletteWindows())
        window->close();
    // An empty array, not an unset value: snapshot() needs data here and fails without it.
    m_paletteWindowPreference->setObjectValue(PaletteJson::array({}));

    // 2. A cleared layout first, so that every window takes the new one over whole.
    m_palettePreference->setObjectValue(QVariantMap {
        {key(PaletteModel::PalettesRightSidebarKey),
         PaletteContainerGroup::make({}, PaletteContainerGroupType::rightSidebar)->toJson()},
        {key(PaletteModel::PalettesLeftSidebarKey),
         PaletteContainerGroup::make({}, PaletteContainerGroupType::leftSidebar)->toJson()},
        {key(PaletteModel::PalettesRulerbarKey), PaletteContainerGroup::make({}, PaletteContainerGroupType::ruler)->toJson()},
    });

    // 3-4. The workspace's layout, absent parts empty or at their defaults: exactly five entries.
    const PaletteContainerGroupPtr right =
        workspace.rightSidebar ? workspace.rightSidebar : PaletteContainerGroup::make({}, PaletteContainerGroupType::rightSidebar);
    const PaletteContainerGroupPtr left =
        workspace.leftSidebar ? workspace.leftSidebar : PaletteContainerGroup::make({}, PaletteContainerGroupType::leftSidebar);
    const PaletteContainerGroupPtr ruler =
        workspace.rulerBar ? workspace.rulerBar : PaletteContainerGroup::make({}, PaletteContainerGroupType::ruler);
    // Tool settings have no cleared state of their own, so an absent part becomes a
    // default-constructed one.
    const std::shared_ptr<ToolPaletteViewModel> tools =
        workspace.canvasToolPalette ? workspace.canvasToolPalette : std::make_shared<ToolPaletteViewModel>();
    // The values are JSON bytes inside the map, the form dataEntry() expects, so snapshot() can
    // read back what is written here. The collapse flag is on unless the workspace says otherwise.
    m_palettePreference->setObjectValue(QVariantMap {
        {key(PaletteModel::PalettesRightSidebarKey), right->toJson()},
        {key(PaletteModel::PalettesLeftSidebarKey), left->toJson()},
        {key(PaletteModel::PalettesRulerbarKey), ruler->toJson()},
        {key(PaletteModel::CanvasToolPalette), tools->toJson()},
        {key(PaletteModel::AutoCollapsePalettesKey), PaletteJson::boolean(workspace.autocollapse.value_or(true))},
    });

    // 5-6. The floating windows of the workspace.
    PaletteWindowDataManager::shared().setWindows(workspace.windows.value_or(QList<PaletteWindowData> {}));
    PaletteModel::writeWindowPaletteStorage(m_paletteWindowPreference);

    // 7. Floating windows to open: every document window takes the layout up, and the front
    // one opens them. Without any, each window's palettes follow "Palettes" on their own.
    auto *windows = static_cast<DocumentWindows *>(m_windows.data());
    if (PaletteWindowDataManager::shared().windows().isEmpty() || !windows)
        return;
    // All controllers reload before the front one opens anything, so the floating palettes appear
    // over windows that already have the new layout.
    for (TavloWindowController *controller : windows->allControllers())
        controller->reloadPaletteLayout();
    if (TavloWindowController *front = windows->frontController()) {
        // The flag is lowered before the front window updates its floating palettes, and they are
        // cascaded after that update; keep this order.
        PaletteModel::PaletteWindowsCreated = false;
        front->updateFloatingPalettes();
        front->cascadeFloatingPalettes();
    }
}

std::optional<PaletteWorkspace> PaletteWorkspaceModel::snapshot(PaletteWorkspaceProblem *problem) const
{
    // Returns the empty result itself, so each failure can report and leave in one statement.
    // `problem` may be null.
    auto fail = [problem](PaletteWorkspaceError error, const QString &message) -> std::optional<PaletteWorkspace> {
        if (problem)
            *problem = {error, message};
        return std::nullopt;
    };
    const QVariant palettes = m_palettePreference->objectValue();
    if (palettes.typeId() != QMetaType::QVariantMap) {
        qCDebug(workspacesLog) << "problem snapshotting palettes: palette preference dictionary value is nil";
        return fail(PaletteWorkspaceError::nilPreference, QStringLiteral("palette preference dictionary value is nil"));
    }
    const QVariantMap dictionary = palettes.toMap();
    PaletteWorkspace workspace;
    try {
        // Pairs each preference key with the field it fills, so one loop handles all three groups.
        // A missing key leaves its field null and is not an error.
        const std::pair<const char *, PaletteContainerGroupPtr *> places[] = {
            {PaletteModel::PalettesRightSidebarKey, &workspace.rightSidebar},
            {PaletteModel::PalettesLeftSidebarKey, &workspace.leftSidebar},
            {PaletteModel::PalettesRulerbarKey, &workspace.rulerBar},
        };
        for (const auto &[name, field] : places) {
            if (const auto data = dataEntry(dictionary, name)) {
                *field = PaletteContainerGroup::fromJson(PaletteJson::parse(*data));
                // Never the identity of a group a window shows now.
                (*field)->resetID();
            }
        }
        const QVariant windows = m_paletteWindowPreference->objectValue();
        // Unlike a missing sidebar entry, missing window data fails the whole snapshot, and the
        // groups read so far are dropped with the local workspace.
        if (windows.typeId() != QMetaType::QByteArray) {
            qCDebug(workspacesLog) << "problem snapshotting palettes: palettes window preference is empty";
            return fail(PaletteWorkspaceError::nilPreference, QStringLiteral("palettes window preference is empty"));
        }
        QList<PaletteWindowData> records;
        for (const QJsonValue &record : PaletteJson::asArray(PaletteJson::parse(windows.toByteArray()), "palette windows"))
            records.append(PaletteWindowData::fromJson(record));
        // Present even when there are no records, so a snapshot without floating palettes is
        // stored with an empty list and not an absent one.
        workspace.windows = records;
        workspace.name = newWorkspaceName(m_custom);
        if (const auto data = dataEntry(dictionary, PaletteModel::CanvasToolPalette))
            workspace.canvasToolPalette = ToolPaletteViewModel::fromJson(PaletteJson::parse(*data));
        // The same default apply() uses. An entry of the wrong type in the dictionary leaves it in
        // place, while data that does not parse to a boolean throws.
        workspace.autocollapse = true;
        if (const auto data = dataEntry(dictionary, PaletteModel::AutoCollapsePalettesKey)) {
            const QJsonValue flag = PaletteJson::parse(*data);
            if (!flag.isBool())
                throw PaletteDecodeError {QStringLiteral("the auto-collapse setting is not a boolean")};
            workspace.autocollapse = flag.toBool();
        }
    } catch (const PaletteDecodeError &error) {
        // Covers the groups, window records, tool settings and collapse flag alike; the decoder's
        // message is the only hint as to which one failed.
        return fail(PaletteWorkspaceError::dataDecode, error.message);
    }
    workspace.id = QUuid::createUuid();
    workspace.editable = true;
    return workspace;
}

std::optional<PaletteWorkspace> PaletteWorkspaceModel::takeSnapshot()
{
    PaletteWorkspaceProblem problem;
    std::optional<PaletteWorkspace> workspace = snapshot(&problem);
    if (!workspace) {
        qCDebug(workspacesLog).noquote() << QStringLiteral("problem taking palette snapshot: %1").arg(problem.message);
        return std::nullopt;
    }
    // Callers get a copy equal to the stored entry, which is what lets the view select the new row
    // by comparison.
    m_custom.append(*workspace);
    customChanged();
    return workspace;
}

void PaletteWorkspaceModel::rename(const PaletteWorkspace &workspace, const QString &name)
{
    // Compares all fields, old name included, so a copy taken before an earlier rename is no
    // longer found.
    const auto found = std::find(m_custom.begin(), m_custom.end(), workspace);
    if (found == m_custom.end()) {
        qCDebug(workspacesLog) << "problem renaming palette workspace: workspace not found";
        return;
    }
    PaletteWorkspace renamed = *found;
    renamed.name = name;
    // Renaming also fills in an absent collapse flag as true. apply() treats the two alike, but
    // equality does not.
    renamed.autocollapse = found->autocollapse.value_or(true);
    *found = renamed;
    customChanged();
}

// With "Workspace", "Workspace 2" and "Sketch 9" the result is "Workspace 3": the sketch lacks the
// stem and is skipped. With "Workspace" alone, `greatest` stays "0" and the result is "Workspace
// 1".
QString PaletteWorkspaceModel::newWorkspaceName(const QList<PaletteWorkspace> &custom)
{
    const QString stem = QStringLiteral("Workspace");
    bool anyCandidate = false;
    QString greatest = QStringLiteral("0");
    for (const PaletteWorkspace &workspace : custom) {
        // The stem may stand anywhere in the name, in this exact case: "My Workspace 4" counts,
        // "workspace 4" does not.
        if (!workspace.name.contains(stem))
            continue;
        anyCandidate = true;
        const QString number = trailingNumber(workspace.name);
        if (!number.isEmpty() && numericallyLess(greatest, number))
            greatest = number;
    }
    if (!anyCandidate)
        return stem;
    // The greatest number by value, of any length: "Workspace 10" follows "Workspace 9".
    return stem + QLatin1Char(' ') + incremented(greatest);
}
