// Connected folders, the template picker and the New command.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <TavloUI/Templates/TemplateSource.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/ConnectedFolderRegistry.h>
#include <VantaTavlo/Shell/ConnectedFoldersWindow.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Shell/TemplateFolders.h>
#include <VantaTavlo/Shell/TemplatePicker.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Import/VTImportTemplates.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTranslator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// Three passes, because handling one event may queue another that only a later pass picks up. A
// longer chain of queued calls would need more passes.
void runPendingEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Returns the cleaned path so that tests can compare it directly with the paths the lookups
// return, or an empty string when the document could not be written.
QString writeTemplate(const QString &path, int canvases)
{
    // Makes the missing parent folders first, so a path like "Pack.ttemplate/Inner.ttemplate" also
    // turns "Pack.ttemplate" into a folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeDocument(path, canvases) ? QDir::cleanPath(path) : QString();
}

int visiblePickers()
{
    int count = 0;
    // Hidden windows are top-level widgets too, so the visibility test matters: a dismissed picker
    // stays alive but must not be counted. The sum reads as (cast && visible) ? 1 : 0, since &&
    // binds tighter than ?:.
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<TemplatePicker *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

// Member order matters: the sandbox is set up before the controller and delegate and outlives
// both, and the controller must exist before it is handed to the delegate.
struct PickerFixture
{
    PickerFixture() : delegate(controller) {}
    // Asks for the picker without a completion handler and runs the event loop, because the window
    // only appears from there. Gives null when there is no shared window or it is not a
    // TemplatePicker.
    TemplatePicker *showPicker()
    {
        delegate.showResourceBrowserWithCompletionHandler({});
        runPendingEvents();
        return qobject_cast<TemplatePicker *>(TavloAppDelegate::sharedPickerWindow());
    }
    Sandbox sandbox;
    VTDocumentController controller;
    TavloAppDelegate delegate;
};

TEST(ConnectedFolderRegistryTest, FoldersAndTheirUsesAreKept)
{
    Sandbox sandbox;
    // The class set-up installs the application's registry before anything asks for it.
    TavloAppDelegate::initialize();
    ASSERT_NE(ConnectedFolderRegistry::defaultRegistry(), nullptr);

    const QString first = sandbox.path(QStringLiteral("first"));
    const QString second = sandbox.path(QStringLiteral("second"));
    QDir().mkpath(first);
    QDir().mkpath(second);
    ConnectedFolderRegistry registry(QStringLiteral("vantatavlo"), {0, 2, 1, 3, 6});
    int changes = 0;
    registry.setChangeHandler([&] { ++changes; });

    // Both refusals, a folder that does not exist and a relative path, must also leave the change
    // count alone.
    EXPECT_FALSE(registry.addFolder(sandbox.path(QStringLiteral("missing")), {0}));
    EXPECT_FALSE(registry.addFolder(QStringLiteral("relative/folder"), {0}));
    // The trailing slash is cleaned away, the repeated 2 is kept once and 4 is dropped, so the
    // stored entry is the clean path with {2}.
    EXPECT_TRUE(registry.addFolder(first + QStringLiteral("/"), {2, 4, 2})); // 4 is no use of this registry
    EXPECT_TRUE(registry.addFolder(second, {3}));
    // Adding a known folder again merges its uses: {2} and {3} become {2, 3}, and the folder keeps
    // its first place instead of getting a second entry.
    EXPECT_TRUE(registry.addFolder(first, {3}));
    // Three successful calls make three changes; the two refused ones made none.
    EXPECT_EQ(changes, 3);

    // Another registry reads what this one stored.
    ConnectedFolderRegistry reader(QStringLiteral("vantatavlo"), {0, 2, 1, 3, 6});
    EXPECT_EQ(reader.connectedFolders(),
              (QList<ConnectedFolder>{{QDir::cleanPath(first), {2, 3}}, {QDir::cleanPath(second), {3}}}));
    // Both folders have use 3 and come back in the order they were added, while only the first has
    // use 2.
    EXPECT_EQ(reader.folderURLs(3), (QStringList{QDir::cleanPath(first), QDir::cleanPath(second)}));
    EXPECT_EQ(reader.folderURLs(2), QStringList{QDir::cleanPath(first)});

    // Setting uses replaces them where adding merges: {2, 3} becomes {0}.
    registry.setUses(first, {0});
    EXPECT_TRUE(registry.removeFolder(second));
    // Removing a folder that is no longer connected reports false.
    EXPECT_FALSE(registry.removeFolder(second));
    // The reader was created and queried before these edits, so this passes only if it does not
    // answer from a stale copy.
    EXPECT_EQ(reader.connectedFolders(), (QList<ConnectedFolder>{{QDir::cleanPath(first), {0}}}));

    // The application's registry is made once and is the default one.
    ConnectedFolderRegistry &application = TavloAppDelegate::connectedFolderRegistry();
    EXPECT_EQ(&application, &TavloAppDelegate::connectedFolderRegistry());
    EXPECT_EQ(ConnectedFolderRegistry::defaultRegistry(), &application);
    EXPECT_EQ(application.scheme(), QStringLiteral("vantatavlo"));
    // The list comparison is ordered, and the order counts: the folders window's use columns are
    // located by position in this list.
    EXPECT_EQ(application.supportedUses(), (QList<int>{0, 2, 1, 3, 6}));
}

TEST(TemplatePickerTest, ListsBuiltInUserAndConnectedTemplates)
{
    Sandbox sandbox;
    // No delegate is built in this test, so the template folders are installed by hand before
    // anything is looked up.
    TemplateFolders::install();
    const QString installed = sandbox.path(QStringLiteral("installed/Templates"));
    const QString connected = sandbox.path(QStringLiteral("shared templates"));
    const QString blank = writeTemplate(installed + QStringLiteral("/UX and UI/Blank.ttemplate"), 1);
    const QString basic = writeTemplate(installed + QStringLiteral("/Basic.ttemplate"), 1);
    const QString mine = writeTemplate(ResourceFolders::templatesURL() + QStringLiteral("/Mine.ttemplate"), 1);
    const QString team = writeTemplate(connected + QStringLiteral("/Team.ttemplate"), 1);
    // This file and the next two must stay out of the result: a hidden file, a template inside a
    // hidden folder, and a document with another extension.
    writeTemplate(connected + QStringLiteral("/.Hidden.ttemplate"), 1);
    writeTemplate(connected + QStringLiteral("/.cache/Old.ttemplate"), 1);
    writeTemplate(connected + QStringLiteral("/Notes.tavlo"), 1);
    // A package is one template; a folder whose name only looks similar is a group.
    const QString package = writeTemplate(connected + QStringLiteral("/Pack.ttemplate/Inner.ttemplate"), 1);
    const QString grouped = writeTemplate(connected + QStringLiteral("/Old.ttemplates/Kept.ttemplate"), 1);
    ASSERT_TRUE(TavloAppDelegate::connectedFolderRegistry().addFolder(connected, {ConnectedFolderUse::Templates}));
    // Connected for linked documents only, so its template must not be offered even though the
    // file itself would qualify.
    const QString other = sandbox.path(QStringLiteral("links only"));
    writeTemplate(other + QStringLiteral("/Elsewhere.ttemplate"), 1);
    ASSERT_TRUE(TavloAppDelegate::connectedFolderRegistry().addFolder(other, {ConnectedFolderUse::LinkedDocuments}));

    const QList<TemplateChoice> choices = TemplatePickerSource().templates();
    // The order is by folder (installed, user, connected), and within a folder the ungrouped
    // templates precede the grouped ones. The group is the subfolder, so Blank gets "UX and UI",
    // and Pack is listed by its package folder rather than by the file inside it.
    EXPECT_EQ(choices, (QList<TemplateChoice>{{QStringLiteral("Basic"), {}, basic},
                                              {QStringLiteral("Blank"), QStringLiteral("UX and UI"), blank},
                                              {QStringLiteral("Mine"), {}, mine},
                                              {QStringLiteral("Pack"), {}, QFileInfo(package).absolutePath()},
                                              {QStringLiteral("Team"), {}, team},
                                              {QStringLiteral("Kept"), QStringLiteral("Old.ttemplates"), grouped}}));
}

// The picker, New, the preferences and the import filters look in one list of folders, in one
// order: a name found in two folders is the earlier folder's.
TEST(TemplatePickerTest, ATemplateNamedInTwoFoldersIsTheEarlierFolders)
{
    Sandbox sandbox;
    TemplateFolders::install();
    const QString installed = sandbox.path(QStringLiteral("installed/Templates"));
    const QString connected = sandbox.path(QStringLiteral("shared templates"));
    const QString user = ResourceFolders::templatesURL();
    // Plan lies in the installed and user folders, Team in the user and connected ones, so each
    // lookup below has to decide between two files.
    const QString builtInPlan = writeTemplate(installed + QStringLiteral("/Plan.ttemplate"), 1);
    writeTemplate(user + QStringLiteral("/Plan.ttemplate"), 1);
    const QString userTeam = writeTemplate(user + QStringLiteral("/Team.ttemplate"), 1);
    writeTemplate(connected + QStringLiteral("/Team.ttemplate"), 1);
    const QString connectedOnly = writeTemplate(connected + QStringLiteral("/Only/Here.ttemplate"), 1);
    ASSERT_TRUE(TavloAppDelegate::connectedFolderRegistry().addFolder(connected, {ConnectedFolderUse::Templates}));

    EXPECT_EQ(TemplateSource::templateFolders(),
              (QStringList{installed, user, QDir::cleanPath(connected)}));
    EXPECT_EQ(TemplatePickerSource().templateFolders(), TemplateSource::templateFolders());
    EXPECT_EQ(TemplateSource::templateNamed(QStringLiteral("Plan")), builtInPlan);
    EXPECT_EQ(TemplateSource::templateNamed(QStringLiteral("Team")), userTeam);
    // A template in a subfolder is named by its relative path without the extension.
    EXPECT_EQ(TemplateSource::templateNamed(QStringLiteral("Only/Here")), connectedOnly);
    // On a file system that ignores case, simply opening "plan.ttemplate" would find Plan, so the
    // lookup has to compare the names itself.
    EXPECT_TRUE(TemplateSource::templateNamed(QStringLiteral("plan")).isEmpty()) << "names are compared exactly";
    EXPECT_EQ(VTImportTemplates::templateNamed(QStringLiteral("Team")), QUrl::fromLocalFile(userTeam))
        << "the import filters' lookup is the same";
    // Five files give three titles, because a name found twice is listed once. They are in name
    // order, not folder order: Only/Here comes from the last folder yet stands first.
    EXPECT_EQ(VTImportTemplates::titles(), (QStringList{"Only/Here", "Plan", "Team"}));

    // The default template: a built-in one by its place in the first folder holding it, any
    // other by its path.
    TemplateSource::setDefaultTemplate(connectedOnly);
    EXPECT_EQ(VFPreference::preferenceForKey(TemplateSource::DefaultTemplateKey)->stringValue(), connectedOnly);
    EXPECT_EQ(TemplateSource::defaultDocumentTemplateURL(), connectedOnly);
    // A relative value is resolved against the folders in order, so the installed Plan wins over
    // the user's.
    VFPreference::preferenceForKey(TemplateSource::DefaultTemplateKey)->setStringValue(QStringLiteral("Plan.ttemplate"));
    EXPECT_EQ(TemplateSource::defaultDocumentTemplateURL(), builtInPlan);
    // The preference does not belong to this test, so it goes back to its default instead of
    // staying at "Plan.ttemplate".
    VFPreference::preferenceForKey(TemplateSource::DefaultTemplateKey)->restoreDefaultValue();
}

TEST(TemplatePickerTest, OneWindowShownAgainAndAgain)
{
    PickerFixture fixture;
    int completions = 0;
    // A null error means success. The handler refers to a local counter, so the queued call has to
    // run before the test ends.
    fixture.delegate.showResourceBrowserWithCompletionHandler([&](const Error *error) {
        EXPECT_EQ(error, nullptr);
        ++completions;
    });
    EXPECT_EQ(completions, 0) << "the picker is shown from the event loop";
    runPendingEvents();
    QWidget *first = TavloAppDelegate::sharedPickerWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Choose a Template"));
    EXPECT_EQ(fixture.delegate.pickerTitle(), QStringLiteral("Choose a Template"));

    // Asked for while the picker is already visible: this handler must be called as well, but no
    // second window may appear.
    fixture.delegate.showResourceBrowserWithCompletionHandler([&](const Error *) { ++completions; });
    runPendingEvents();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(TavloAppDelegate::sharedPickerWindow(), first);
    EXPECT_EQ(visiblePickers(), 1);

    // Dismissing closes the window but keeps it for the next time.
    qobject_cast<TemplatePicker *>(first)->cancelButton()->click();
    EXPECT_FALSE(first->isVisible());
    // Getting the same pointer back shows that Cancel hid the window rather than replacing it.
    EXPECT_EQ(fixture.showPicker(), first);
    EXPECT_TRUE(first->isVisible());

    // The Open panel never shows with the picker open.
    int panels = 0;
    // The hook stands in for the real panel. Checking inside it tests the order: the picker must
    // already be hidden at the moment the panel would open.
    fixture.delegate.hooks().showOpenPanel = [&] {
        EXPECT_FALSE(first->isVisible());
        ++panels;
    };
    fixture.delegate.router().perform(CommandIds::OpenDocument);
    // Without this count the check inside the hook could pass simply by never running.
    EXPECT_EQ(panels, 1);
}

TEST(TemplatePickerTest, ChoosingMakesAnUntitledDocumentFromTheTemplate)
{
    PickerFixture fixture;
    // Written before the picker is shown, so that it can be selected there. Three canvases make
    // the resulting document easy to recognise.
    const QString path = writeTemplate(fixture.sandbox.path(QStringLiteral("user/Templates/Three.ttemplate")), 3);
    TemplatePicker *picker = fixture.showPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->selectTemplate(path));
    picker->chooseButton()->click();

    EXPECT_FALSE(picker->isVisible());
    ASSERT_EQ(fixture.controller.documents().size(), 1u);
    const auto &document = fixture.controller.documents().front();
    // With no file URL the new document is not tied to the template file it came from.
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_EQ(canvasTitles(*document), (QStringList{"Canvas 1", "Canvas 2", "Canvas 3"}));
}

TEST(TemplatePickerTest, ConnectedFoldersProposeTemplatesFromThePickerAndLinksFromTheMenu)
{
    PickerFixture fixture;
    const QString folder = fixture.sandbox.path(QStringLiteral("team"));
    QDir().mkpath(folder);
    // The chooser is static and refers to a local string, so it has to be cleared before this test
    // returns.
    ConnectedFoldersWindow::setFolderChooser([&](QWidget *) { return folder; });

    TemplatePicker *picker = fixture.showPicker();
    ASSERT_TRUE(picker);
    picker->connectedFoldersButton()->click();
    ConnectedFoldersWindow *window = ConnectedFoldersWindow::sharedWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->proposedUseForNewFolders(), ConnectedFolderUse::Templates);
    // Takes the folder from the chooser above and connects it with the proposed use, which is
    // Templates at this point.
    window->addFolder();
    EXPECT_EQ(TavloAppDelegate::connectedFolderRegistry().folderURLs(ConnectedFolderUse::Templates),
              QStringList{QDir::cleanPath(folder)});
    EXPECT_EQ(window->folderTable()->rowCount(), 1);

    fixture.delegate.router().perform(CommandIds::ConnectedFolders);
    EXPECT_EQ(ConnectedFoldersWindow::sharedWindow(), window);
    // The menu reuses the open window and only changes its proposal; the folder already connected
    // keeps its Templates use.
    EXPECT_EQ(window->proposedUseForNewFolders(), ConnectedFolderUse::LinkedDocuments);
    EXPECT_EQ(fixture.delegate.openConnectedFoldersWindow(2)->proposedUseForNewFolders(), 2);

    // Unticking a use in the table takes it from the folder.
    QTableWidget *table = window->folderTable();
    // Column 0 is not a use, hence the 1. Use 2 (Templates) is at index 1 of {0, 2, 1, 3, 6},
    // which gives column 2.
    const int templatesColumn = 1 + int(TavloAppDelegate::connectedFolderRegistry().supportedUses().indexOf(2));
    table->item(0, templatesColumn)->setCheckState(Qt::Unchecked);
    // No events are run in between, so the table must pass the change to the registry at once.
    EXPECT_TRUE(TavloAppDelegate::connectedFolderRegistry().folderURLs(ConnectedFolderUse::Templates).isEmpty());
    ConnectedFoldersWindow::setFolderChooser({});
    window->close();
}

TEST(NewDocumentTest, ThePickerUnlessTheDefaultTemplateIsWanted)
{
    PickerFixture fixture;
    // Two canvases, so that a document made from this template can be told apart by its canvas
    // titles.
    const QString builtIn =
        writeTemplate(fixture.sandbox.path(QStringLiteral("installed/Templates/UX and UI/Blank.ttemplate")), 2);
    EXPECT_EQ(TavloAppDelegate::fallbackTemplateURL(), builtIn);

    // Off (the default): New always shows the picker.
    fixture.delegate.router().perform(CommandIds::NewDocument);
    runPendingEvents();
    ASSERT_TRUE(TavloAppDelegate::sharedPickerWindow());
    EXPECT_TRUE(TavloAppDelegate::sharedPickerWindow()->isVisible());
    EXPECT_TRUE(fixture.controller.documents().empty());
    // Hides the picker so that the next case can show that New did not bring it up again.
    fixture.delegate.closeSharedPickerWindow();

    // On, with a default template that is gone: the built-in default template.
    VFPreference::preferenceForKey(TemplateSource::UseDefaultTemplateKey)->setBoolValue(true);
    VFPreference::preferenceForKey(TemplateSource::DefaultTemplateKey)->setObjectValue(QStringLiteral("Gone.ttemplate"));
    // "Gone.ttemplate" matches no file, so the fallback is used instead of an empty path.
    EXPECT_EQ(TavloAppDelegate::defaultTemplateWithFallback(), builtIn);
    fixture.delegate.newDocument();
    runPendingEvents();
    ASSERT_EQ(fixture.controller.documents().size(), 1u);
    EXPECT_EQ(canvasTitles(*fixture.controller.documents().front()), (QStringList{"Canvas 1", "Canvas 2"}));
    EXPECT_FALSE(TavloAppDelegate::sharedPickerWindow()->isVisible());

    // And when the built-in one is missing too: the picker.
    ASSERT_TRUE(QFile::remove(builtIn));
    EXPECT_TRUE(TavloAppDelegate::fallbackTemplateURL().isEmpty());
    fixture.delegate.newDocument();
    runPendingEvents();
    // Still the one document from the previous step: with neither template available nothing is
    // created.
    EXPECT_EQ(fixture.controller.documents().size(), 1u);
    EXPECT_TRUE(TavloAppDelegate::sharedPickerWindow()->isVisible());
}

} // namespace

namespace {

/// The French names of two stock templates and of a stock folder.
class FrenchTemplateNames : public QTranslator
{
public:
    // Answers only for the "TemplateNames" context. The null string returned otherwise tells Qt
    // that there is no translation here, so the source text can be used.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // The views compare the characters; comparing the raw pointers would only compare
        // addresses.
        if (QByteArrayView(context) != "TemplateNames")
            return {};
        const QByteArrayView name(source);
        if (name == "Metric Units")
            return QStringLiteral("Unités métriques");
        if (name == "Software Design")
            return QStringLiteral("Conception de logiciels");
        return {};
    }
    // No catalogue is loaded, so the base class would report itself empty, and installTranslator
    // would then return false without announcing a language change.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(TemplatePickerTest, StockTemplatesShowTheirNamesInTheUsersLanguage)
{
    PickerFixture f;
    const QString installed = f.sandbox.path(QStringLiteral("installed/Templates"));
    writeTemplate(installed + QStringLiteral("/Metric Units.ttemplate"), 1);
    writeTemplate(installed + QStringLiteral("/Software Design/Classes.ttemplate"), 1);
    writeTemplate(installed + QStringLiteral("/Team.ttemplate"), 1);
    FrenchTemplateNames french;
    // Installed before the picker is shown, so that its list is filled with the translation in
    // place.
    QCoreApplication::installTranslator(&french);
    TemplatePicker *picker = f.showPicker();
    ASSERT_TRUE(picker);
    QStringList shown;
    for (int row = 0; row < picker->templateList()->count(); ++row)
        shown << picker->templateList()->item(row)->text();
    // The texts are already copied, so the translator can go before the checks and does not affect
    // what follows.
    QCoreApplication::removeTranslator(&french);
    EXPECT_TRUE(shown.contains(QStringLiteral("Unités métriques"))) << shown.join(u", ").toStdString();
    // The folder and the template name are translated separately: "Software Design" is in the
    // table, "Classes" is not and stays as it is.
    EXPECT_TRUE(shown.contains(QStringLiteral("Conception de logiciels / Classes"))) << shown.join(u", ").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Team"))) << "a name the table lacks stays as it is";
    picker->close();
}

namespace {

TEST(TemplatePickerTest, TheChosenTemplatesDetailsShowBelowTheList)
{
    PickerFixture fixture;
    const QString detailed = fixture.sandbox.path(QStringLiteral("user/Templates/Detailed.ttemplate"));
    QDir().mkpath(QFileInfo(detailed).absolutePath());
    {
        VTTavloDocument document;
        // Building the canvas is set-up, so it is kept out of the document's undo history.
        VFWithoutUndo(document.undoManager(), [&] {
            VTModel *canvas = document.portfolio()->addModel();
            auto layout = LayoutInfo::make();
            // The value 2 is one that the details line shows as "On".
            layout->setAutoLayout(2);
            canvas->setLayoutInfo(layout);
            auto grid = GridInfo::make();
            grid->setSnapsToGrid(true);
            canvas->setGridInfo(grid);
        });
        Error error;
        ASSERT_TRUE(document.writeSafelyToURL(detailed, DocumentTypes::Template, SaveOperation::Save, &error))
            << error.toString().toStdString();
    }
    const QString plain = writeTemplate(fixture.sandbox.path(QStringLiteral("user/Templates/Plain.ttemplate")), 1);
    TemplatePicker *picker = fixture.showPicker();
    ASSERT_TRUE(picker);

    // The path was put together by hand, so it is cleaned to match the form the picker lists.
    ASSERT_TRUE(picker->selectTemplate(QDir::cleanPath(detailed)));
    const QString shown = picker->detailsLabel()->text();
    // Only the labels of size and units are checked, not their values, so the test does not depend
    // on the defaults of a new canvas.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Automatic layout: On \u00b7 Size: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral(" \u00b7 Units: "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" \u00b7 Snap to grid: On"))) << shown.toStdString();

    // Selecting another template in the same open picker must replace the details; a plain canvas
    // has both settings off.
    ASSERT_TRUE(picker->selectTemplate(plain));
    const QString other = picker->detailsLabel()->text();
    EXPECT_TRUE(other.startsWith(QStringLiteral("Automatic layout: Off"))) << other.toStdString();
    EXPECT_TRUE(other.endsWith(QStringLiteral("Snap to grid: Off"))) << other.toStdString();
}

} // namespace
