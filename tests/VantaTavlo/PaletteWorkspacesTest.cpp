// Palette workspaces: their stored JSON, the name of a new workspace, a stored list that does
// not read, snapshots of the current layout, and applying a workspace to the open windows.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/PaletteSidebars.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Workspaces/PaletteWorkspaceModel.h>

#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

namespace {

VFPreference *preference(const QString &key)
{
    return VFPreference::preferenceForKey(key);
}

VFPreference *workspacesPreference()
{
    return preference(PaletteWorkspaceStorage::PaletteWorkspacesKey);
}

// The sidebars, the ruler bar, the canvas tools and the auto-collapse switch share one preference,
// a map with an entry for each. The floating windows are not in it: they have their own preference
// under PalettesWindowsKey.
QVariantMap storedPalettes()
{
    return preference(QString::fromLatin1(PaletteModel::PalettesKey))->objectValue().toMap();
}

/// A workspace with every part present.
PaletteWorkspace fullWorkspace()
{
    // Each call creates a new id, so the results of two calls are different workspaces and never
    // compare equal. A test that needs equal ones must keep one result and copy it.
    PaletteWorkspace workspace;
    workspace.id = QUuid::createUuid();
    workspace.name = QStringLiteral("Mine");
    workspace.editable = true;
    workspace.rightSidebar = PaletteModel::rightSidebarDefault();
    workspace.leftSidebar = PaletteModel::leftSidebarDefault();
    workspace.rulerBar = PaletteModel::minibarDefault();
    workspace.windows = QList<PaletteWindowData> {PaletteWindowData(PaletteModel::toolWindowDefault())};
    auto tools = std::make_shared<ToolPaletteViewModel>();
    tools->setInverted(true);
    workspace.canvasToolPalette = tools;
    workspace.autocollapse = false;
    return workspace;
}

// Bytes that do not parse, or that hold something other than an object, give an empty object here,
// so a test then fails on a missing key and not on a crash.
QJsonObject jsonObject(const QByteArray &data)
{
    return QJsonDocument::fromJson(data).object();
}

TEST(PaletteWorkspaceRecordTest, RecordsRoundTripThroughTheirJsonWithAbsentPartsLeftOut)
{
    AppTestSupport::Sandbox sandbox;
    const PaletteWorkspace full = fullWorkspace();
    // The bare copy drops four parts but keeps both sidebars. Resetting them on the copy leaves
    // the full workspace as it was, so the loop below gets two distinct cases with the same id and
    // name.
    PaletteWorkspace bare = full;
    bare.rulerBar = nullptr;
    bare.windows.reset();
    bare.canvasToolPalette = nullptr;
    bare.autocollapse.reset();
    for (const PaletteWorkspace &workspace : {full, bare}) {
        SCOPED_TRACE(workspace.rulerBar ? "full" : "bare");
        const QByteArray json = workspace.toJson();
        const PaletteWorkspace read = PaletteWorkspace::fromJson(PaletteJson::parse(json));
        EXPECT_EQ(read, workspace);
        // Comparing bytes as well as values shows that writing is stable: a record that is read
        // and written again gives exactly the same JSON.
        EXPECT_EQ(read.toJson(), json);
    }
    const QJsonObject bareJson = jsonObject(bare.toJson());
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. An absent part
    // has no key at all; it is not written as null.
    EXPECT_EQ(bareJson.keys(), (QStringList {"editable", "id", "leftSidebar", "name", "rightSidebar"}));
    // An id without braces is 32 hexadecimal digits and 4 hyphens, 36 characters. With braces it
    // would be 38.
    EXPECT_EQ(bareJson.value(QStringLiteral("id")).toString().size(), 36);

    // Unknown keys are ignored and gone after the next write.
    QJsonObject extra = jsonObject(full.toJson());
    // Adding the key to otherwise complete JSON shows that an unknown key neither makes the read
    // fail nor changes the resulting workspace.
    extra.insert(QStringLiteral("colour"), QStringLiteral("blue"));
    const PaletteWorkspace read = PaletteWorkspace::fromJson(extra);
    EXPECT_EQ(read, full);
    EXPECT_FALSE(jsonObject(read.toJson()).contains(QStringLiteral("colour")));
}

TEST(PaletteWorkspaceRecordTest, EqualityComparesEveryFieldWhileTheHashTakesTheIdentityAlone)
{
    AppTestSupport::Sandbox sandbox;
    const PaletteWorkspace workspace = fullWorkspace();
    PaletteWorkspace renamed = workspace;
    renamed.name = QStringLiteral("Other");
    EXPECT_FALSE(renamed == workspace);
    // Equal workspaces must have equal hashes, but the reverse need not hold. The hash stays the
    // same across a rename because the id does, and only the equality test tells the two apart.
    EXPECT_EQ(qHash(renamed), qHash(workspace));
    PaletteWorkspace withoutTools = workspace;
    withoutTools.canvasToolPalette = nullptr;
    EXPECT_FALSE(withoutTools == workspace);
    PaletteWorkspace copy = workspace;
    EXPECT_EQ(copy, workspace);
}

TEST(PaletteWorkspaceRecordTest, AListWithOneWorkspaceMissingARequiredKeyDoesNotReadAtAll)
{
    AppTestSupport::Sandbox sandbox;
    // Every round removes one required key from the second record and leaves the first record
    // whole. The decoder must give no list, not a list with the good record alone, and must say
    // why in the problem text.
    for (const char *required : {"id", "name", "editable"}) {
        SCOPED_TRACE(required);
        QJsonObject broken = jsonObject(fullWorkspace().toJson());
        broken.remove(QLatin1String(required));
        const QByteArray list = "[" + fullWorkspace().toJson() + "," + QJsonDocument(broken).toJson() + "]";
        QString problem;
        EXPECT_FALSE(PaletteWorkspace::decodeList(list, &problem));
        EXPECT_FALSE(problem.isEmpty());
    }
    QString problem;
    // An empty list is a successful read: the optional holds a value and that value has no
    // entries. Callers must keep this apart from an empty optional, which means that the bytes
    // could not be read.
    const auto empty = PaletteWorkspace::decodeList("[]", &problem);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

// Only the id and the name are set. Choosing a new name needs nothing else, so the layout parts
// stay as a new PaletteWorkspace has them.
PaletteWorkspace named(const QString &name)
{
    PaletteWorkspace workspace;
    workspace.id = QUuid::createUuid();
    workspace.name = name;
    return workspace;
}

// The number is compared as a number of any length. From Workspace 9 and Workspace 10 the greatest
// is 10, so the next is Workspace 11; compared as text, 9 would win and give Workspace 10, which
// is taken. A plain Workspace has no number and leads to Workspace 1. Twenty nines do not fit in
// 64 bits, yet the result must still be a one followed by twenty zeros.
TEST(PaletteWorkspaceNameTest, ANewNameTakesOneMoreThanTheGreatestNumberByValue)
{
    const struct
    {
        const char *name;
        QStringList custom;
        QString expected;
    } cases[] = {
        {"none", {}, "Workspace"},
        {"no candidate", {"Other"}, "Workspace"},
        {"a plain Workspace", {"Workspace"}, "Workspace 1"},
        {"one numbered", {"Workspace 1"}, "Workspace 2"},
        {"number anywhere after the word", {"My Workspace 7", "Other"}, "Workspace 8"},
        {"ten after nine", {"Workspace 9", "Workspace 10"}, "Workspace 11"},
        {"order of the list does not count", {"Workspace 10", "Workspace 2"}, "Workspace 11"},
        {"case counts", {"workspace 5"}, "Workspace"},
        {"beyond 64 bits", {"Workspace 99999999999999999999"}, "Workspace 100000000000000000000"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        QList<PaletteWorkspace> custom;
        for (const QString &name : row.custom)
            custom.append(named(name));
        EXPECT_EQ(PaletteWorkspaceModel::newWorkspaceName(custom), row.expected);
    }
}

class PaletteWorkspaceModelTest : public ::testing::Test
{
protected:
    // The sandbox is a member, so it is already in place when this body registers the defaults.
    // The window manager is shared by the whole process and could still hold the floating windows
    // of an earlier test, so its list is emptied.
    PaletteWorkspaceModelTest()
    {
        PaletteModel::registerDefaults();
        PaletteWindowDataManager::shared().setWindows({});
    }
    AppTestSupport::Sandbox sandbox;
};

TEST_F(PaletteWorkspaceModelTest, AnUnreadableStoredListIsKeptAsideAndNeverLost)
{
    // This is valid JSON, but the id is a number and the name and the editable flag are missing,
    // so the list does not decode.
    workspacesPreference()->setObjectValue(QByteArrayLiteral("[{\"id\": 12}]"));
    PaletteWorkspaceModel model;
    // A list that fails to read leaves the custom workspaces empty, while the five built-in ones
    // are there regardless of what is stored.
    EXPECT_TRUE(model.custom().isEmpty());
    EXPECT_EQ(model.builtin().size(), 5);
    // Reading alone writes nothing.
    EXPECT_EQ(workspacesPreference()->objectValue().toByteArray(), QByteArrayLiteral("[{\"id\": 12}]"));
    EXPECT_FALSE(preference(PaletteWorkspaceStorage::UnreadableWorkspacesKey)->hasNonDefaultValue());

    // The snapshot is the first change, and storing it replaces the unreadable bytes. They must
    // therefore be copied under UnreadableWorkspacesKey, unchanged, by the time the new list is
    // written.
    ASSERT_TRUE(model.takeSnapshot());
    EXPECT_EQ(preference(PaletteWorkspaceStorage::UnreadableWorkspacesKey)->objectValue().toByteArray(),
              QByteArrayLiteral("[{\"id\": 12}]"));
    QString problem;
    // Decoding the preference directly, not through the model, shows that the new stored list is
    // readable and equal to the one in memory.
    const auto stored = PaletteWorkspace::decodeList(workspacesPreference()->objectValue().toByteArray(), &problem);
    ASSERT_TRUE(stored) << problem.toStdString();
    EXPECT_EQ(*stored, model.custom());

    // A fresh installation reads the registered empty list.
    workspacesPreference()->restoreDefaultValue();
    PaletteWorkspaceModel fresh;
    EXPECT_TRUE(fresh.custom().isEmpty());
}

TEST_F(PaletteWorkspaceModelTest, SnapshotsRenamesAndDeletionsAreStored)
{
    PaletteModel layout; // writes nothing; the defaults are registered
    PaletteWorkspaceModel model;
    const std::optional<PaletteWorkspace> first = model.takeSnapshot();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, QStringLiteral("Workspace"));
    EXPECT_TRUE(first->editable);
    // These parts are asserted together because the lines below dereference the sidebars, and a
    // missing one would crash the test.
    ASSERT_TRUE(first->rightSidebar && first->leftSidebar && first->rulerBar && first->windows);
    // New identities: never those of the groups the windows show.
    EXPECT_NE(first->rightSidebar->id(), layout.rightSidebar()->id());
    EXPECT_NE(first->leftSidebar->id(), layout.leftSidebar()->id());
    // The first snapshot already took the plain name, so the second gets the number 1.
    EXPECT_EQ(model.takeSnapshot()->name, QStringLiteral("Workspace 1"));

    // The model finds a workspace by comparing it with its own entries. The rename changes the
    // entry but not the copy in first, which still says Workspace, so the second rename matches
    // nothing and does nothing.
    model.rename(*first, QStringLiteral("Drawing"));
    EXPECT_EQ(model.custom().front().name, QStringLiteral("Drawing"));
    // A stale copy is not found.
    model.rename(*first, QStringLiteral("Again"));
    EXPECT_EQ(model.custom().front().name, QStringLiteral("Drawing"));

    // A second model reads the preference afresh, so equality here proves that both snapshots and
    // the rename were stored, not just kept in memory.
    PaletteWorkspaceModel reread;
    ASSERT_EQ(reread.custom().size(), 2);
    EXPECT_EQ(reread.custom(), model.custom());
    EXPECT_TRUE(model.removeCustom(model.custom().front()));
    EXPECT_EQ(PaletteWorkspaceModel().custom(), model.custom());

    // Without a stored window list the snapshot fails and nothing is added.
    preference(QString::fromLatin1(PaletteModel::PalettesWindowsKey))->setObjectValue(QStringLiteral("none"));
    PaletteWorkspaceProblem problem;
    // snapshot reports the reason in its argument, whereas takeSnapshot only returns an empty
    // optional. The list keeps one entry: two snapshots less the one deletion above.
    EXPECT_FALSE(model.snapshot(&problem));
    EXPECT_EQ(problem.error, PaletteWorkspaceError::nilPreference);
    EXPECT_FALSE(model.takeSnapshot());
    EXPECT_EQ(model.custom().size(), 1);
}

/// Two document windows open, as the application has them.
class PaletteWorkspaceWindowsTest : public PaletteWorkspaceModelTest
{
protected:
    PaletteWorkspaceWindowsTest()
    {
        // This flag is static and outlives a test, so it is cleared before the first document
        // window opens and once more on the way out.
        PaletteModel::PaletteWindowsCreated = false;
        // The documents are closed without saving, so no test waits for a dialog that nobody
        // answers.
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        for (auto *document : {&first, &second})
            controllers.append(AppTestSupport::showNewDocument(documents, windows, *document, 1));
        // Without the document windows the model could not reach their palettes, and apply would
        // have no open window to lay out.
        model.setDocumentWindows(&windows);
    }
    ~PaletteWorkspaceWindowsTest() override
    {
        // This body runs before the members are destroyed, so the floating windows close while the
        // document windows still exist. Events are settled before the shared list is emptied, so
        // that pending closes are handled first.
        for (PaletteWindow *window : PaletteWindow::paletteWindows())
            window->close();
        AppTestSupport::settleEvents();
        PaletteWindowDataManager::shared().setWindows({});
        PaletteModel::PaletteWindowsCreated = false;
    }
    /// The layout of a place: its columns (a window keeps its own place's identity).
    static QByteArray json(const PaletteContainerGroupPtr &group)
    {
        // A missing group gives empty bytes, so two missing groups compare equal.
        if (!group)
            return {};
        const QJsonValue columns = QJsonDocument::fromJson(group->toJson()).object().value(QStringLiteral("containers"));
        return QJsonDocument(columns.toArray()).toJson(QJsonDocument::Compact);
    }
    static PaletteModel &palettesOf(TavloWindowController *controller)
    {
        return controller->paletteSidebars()->paletteModel();
    }
    // An unknown name throws, which ends the test as a failure at once.
    const PaletteWorkspace &builtin(const QString &name) const
    {
        for (const PaletteWorkspace &workspace : model.builtin())
            if (workspace.name == name)
                return workspace;
        throw std::runtime_error("no such workspace");
    }

    // Members are built in this order and destroyed in reverse: the delegate refers to the
    // documents, and the windows refer to both, so these three lines must not be reordered.
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows {documents, delegate.router()};
    std::shared_ptr<VTTavloDocument> first;
    std::shared_ptr<VTTavloDocument> second;
    QList<TavloWindowController *> controllers;
    PaletteWorkspaceModel model;
};

TEST_F(PaletteWorkspaceWindowsTest, ApplyingAWorkspaceLaysItOutInEveryWindow)
{
    const PaletteWorkspace &compact = builtin(QStringLiteral("Compact"));
    // Applying stores the layout and lays it out in the open windows. Events are settled before
    // checking, since part of that work may arrive through the event loop.
    model.apply(compact);
    AppTestSupport::settleEvents();
    const QVariantMap stored = storedPalettes();
    // The map returns its keys sorted, hence the alphabetical order. All five entries are present
    // after one apply.
    EXPECT_EQ(stored.keys().join(u','), QStringLiteral("AutoCollapsePalettes,CanvasToolPalette,LeftSidebar,RightSidebar,Rulerbar"));
    EXPECT_EQ(stored.value(QStringLiteral("RightSidebar")).toByteArray(), compact.rightSidebar->toJson());
    EXPECT_EQ(stored.value(QStringLiteral("AutoCollapsePalettes")).toByteArray(), QByteArrayLiteral("true"));
    EXPECT_EQ(stored.value(QStringLiteral("CanvasToolPalette")).toByteArray(), ToolPaletteViewModel().toJson());
    for (TavloWindowController *controller : controllers) {
        PaletteModel &palettes = palettesOf(controller);
        // Only the columns are compared, because each window keeps its own identity for a place
        // and the full JSON would differ.
        EXPECT_EQ(json(palettes.rightSidebar()), json(compact.rightSidebar));
        EXPECT_EQ(json(palettes.leftSidebar()), json(compact.leftSidebar));
        EXPECT_EQ(json(palettes.rulerBar()), json(compact.rulerBar));
        for (const PaletteContainerPtr &container : palettes.rightSidebar()->containers())
            EXPECT_TRUE(container->compact());
    }
    EXPECT_TRUE(PaletteWindow::paletteWindows().isEmpty());
    // The empty window list is written out as an empty JSON array, not left unset.
    EXPECT_EQ(preference(QString::fromLatin1(PaletteModel::PalettesWindowsKey))->objectValue().toByteArray(),
              QByteArrayLiteral("[]"));
}

TEST_F(PaletteWorkspaceWindowsTest, AllWindowsEmptiesTheSidebarsAndOpensThreeFloatingWindowsInOrder)
{
    const PaletteWorkspace &all = builtin(QStringLiteral("All Windows"));
    model.apply(all);
    AppTestSupport::settleEvents();
    for (TavloWindowController *controller : controllers) {
        // The sidebar groups themselves remain; only their columns are gone. The ruler bar is
        // still laid out from the workspace.
        EXPECT_TRUE(palettesOf(controller).rightSidebar()->containers().isEmpty());
        EXPECT_TRUE(palettesOf(controller).leftSidebar()->containers().isEmpty());
        EXPECT_EQ(json(palettesOf(controller).rulerBar()), json(all.rulerBar));
    }
    const QList<PaletteWindowData> &records = PaletteWindowDataManager::shared().windows();
    // The size is asserted, not merely expected, because the loop indexes three records. Comparing
    // by index also fixes the order of the windows.
    ASSERT_EQ(records.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(json(records[i].group), json(all.windows->at(i).group));
    EXPECT_EQ(PaletteWindow::paletteWindows().size(), 3);

    // Back to the default: every floating window closes and the list is stored empty.
    model.apply(builtin(QStringLiteral("Default")));
    AppTestSupport::settleEvents();
    EXPECT_TRUE(PaletteWindowDataManager::shared().windows().isEmpty());
    // A closed window may still be listed for a while, so the check is that none is visible, not
    // that the list is empty.
    for (PaletteWindow *window : PaletteWindow::paletteWindows())
        EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(storedPalettes().size(), 5);
    EXPECT_EQ(json(palettesOf(controllers.front()).rightSidebar()), json(builtin(QStringLiteral("Default")).rightSidebar));
}

TEST_F(PaletteWorkspaceWindowsTest, ASnapshotAppliedLaterBringsItsLayoutBack)
{
    const std::optional<PaletteWorkspace> mine = model.takeSnapshot();
    ASSERT_TRUE(mine);
    model.apply(builtin(QStringLiteral("Mixed")));
    AppTestSupport::settleEvents();
    // Seeing the right sidebar empty proves that Mixed really replaced the layout, so the match
    // after the second apply cannot come from a layout that never changed.
    EXPECT_TRUE(palettesOf(controllers.back()).rightSidebar()->containers().isEmpty());
    model.apply(*mine);
    AppTestSupport::settleEvents();
    for (TavloWindowController *controller : controllers)
        EXPECT_EQ(json(palettesOf(controller).rightSidebar()), json(mine->rightSidebar));
}

} // namespace
