// The typed preferences, the application's code defaults, and the preferences window as the
// menu command and the application's URLs open it.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Preferences/PreferenceClient.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/PreferencesWindow.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>

#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QUrl>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;

namespace {

VFPreferenceWrapper &defaults()
{
    return VFPreferenceWrapper::sharedPreferenceWrapper();
}

TEST(PreferencesControllerTest, CodeDefaultsAndTheExportFileType)
{
    Sandbox sandbox;
    PreferencesController controller;
    EXPECT_TRUE(controller.isGroupEditingMaskEnabled());
    EXPECT_FALSE(controller.exportOutlinerCompress());
    EXPECT_EQ(controller.exportTavloPreferredFileType(), 1);

    const std::pair<const char *, int> stored[] = {{"package", 2}, {"flat", 0}, {"auto", 1}, {"folder", 1}, {"", 1}};
    for (const auto &[name, value] : stored) {
        SCOPED_TRACE(name);
        defaults().setObject(QString::fromLatin1(name), PreferencesController::ExportTavloPreferredFileTypeKey);
        EXPECT_EQ(controller.exportTavloPreferredFileType(), value);
    }
    controller.setExportTavloPreferredFileType(0);
    EXPECT_EQ(defaults().stringForKey(PreferencesController::ExportTavloPreferredFileTypeKey), QStringLiteral("flat"));
    // A number without a name is refused and the stored name stays.
    controller.setExportTavloPreferredFileType(7);
    EXPECT_EQ(controller.exportTavloPreferredFileType(), 0);
}

TEST(PreferencesControllerTest, WritersStoreTheirTypesAndReadersAnswerThem)
{
    Sandbox sandbox;
    PreferencesController controller;
    EXPECT_FALSE(controller.interlacePNG());
    EXPECT_EQ(controller.compressionFactor(), 0.0f);
    EXPECT_FALSE(controller.measurementUnits().isValid());

    controller.setCompressionFactor(0.75f);
    EXPECT_EQ(defaults().objectForKey(PreferencesController::JPEGCompressionKey).typeId(), QMetaType::Float);
    EXPECT_EQ(controller.compressionFactor(), 0.75f);

    controller.setExportTavloNotes(true);
    controller.setAutomaticDashSubstitutionEnabled(true);
    controller.setSingleClickTogglesSelectionHUD(true);
    controller.setExportResolutionUnits(QStringLiteral("dpcm"));
    EXPECT_EQ(defaults().objectForKey(PreferencesController::ExportTavloNotesKey).typeId(), QMetaType::Bool);
    EXPECT_TRUE(controller.exportTavloNotes());
    EXPECT_TRUE(controller.automaticDashSubstitutionEnabled());
    EXPECT_FALSE(controller.automaticQuoteSubstitutionEnabled());
    EXPECT_TRUE(controller.singleClickTogglesSelectionHUD());
    EXPECT_EQ(controller.exportResolutionUnits().toString(), QStringLiteral("dpcm"));

    defaults().setObject(QStringList {QStringLiteral("/a"), QStringLiteral("/b")}, PreferencesController::ShapeSearchPathsKey);
    EXPECT_EQ(controller.shapeSearchPaths(), (QStringList {QStringLiteral("/a"), QStringLiteral("/b")}));
}

TEST(PreferencesControllerTest, SpellingWriterSkipsAnUnchangedValue)
{
    Sandbox sandbox;
    PreferencesController controller;
    const QString key = PreferencesController::ContinuallyCheckSpellingKey;
    int writes = 0;
    NotificationToken token = VFPreference::addObserverForPreference(VFPreference::preferenceForKey(key),
                                                                     [&](VFPreference *) { ++writes; });
    controller.setContinuallyCheckSpelling(false);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(VFPreference::preferenceForKey(key)->hasNonDefaultValue());
    controller.setContinuallyCheckSpelling(true);
    controller.setContinuallyCheckSpelling(true);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(controller.continuallyCheckSpelling());
}

TEST(PreferencesControllerTest, TheWindowListsTheBuiltInPagesAndOpensOnTheAskedOne)
{
    Sandbox sandbox;
    PreferencesController controller(PreferencesController::builtInClientRecords());
    EXPECT_EQ(controller.currentClientIdentifier(), QStringLiteral("com.vantaworks.VantaTavlo.AppearancePreferences.Basic"));
    EXPECT_TRUE(controller.setCurrentClientRecord(QStringLiteral("com.vantaworks.VantaTavlo.VTModePreferences.Basic")));
    EXPECT_FALSE(controller.setCurrentClientRecord(QStringLiteral("com.vantaworks.VantaTavlo.Nothing.Basic")));
    EXPECT_FALSE(controller.hasPreferencesWindow());

    ASSERT_TRUE(controller.showPreferencesPanel());
    PreferencesWindow *window = controller.preferencesWindow();
    QStringList identifiers;
    for (PreferenceClient *client : window->clients())
        identifiers << client->identifier();
    EXPECT_EQ(identifiers, (QStringList {QStringLiteral("com.vantaworks.VantaTavlo.AppearancePreferences.Basic"),
                                         QStringLiteral("com.vantaworks.VantaTavlo.CanvasPreferences.Basic"),
                                         QStringLiteral("com.vantaworks.VantaTavlo.GeneralPreferences.Basic"),
                                         QStringLiteral("com.vantaworks.VantaTavlo.VTModePreferences.Basic"),
                                         QStringLiteral("com.vantaworks.VantaTavlo.MultiTouchPreferences.Basic")}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentClient()->identifier(), QStringLiteral("com.vantaworks.VantaTavlo.VTModePreferences.Basic"));

    controller.showPreferencesPanel(QStringLiteral("com.vantaworks.VantaTavlo.CanvasPreferences.Basic"));
    EXPECT_EQ(window->currentClient()->identifier(), QStringLiteral("com.vantaworks.VantaTavlo.CanvasPreferences.Basic"));

    // A record whose page cannot be made is left out; the others stay.
    PreferencesController partial;
    partial.addClientRecord({QStringLiteral("broken"), QStringLiteral("Broken"), {}, [](Error *) { return nullptr; }});
    ASSERT_NE(partial.preferencesWindow(), nullptr);
    EXPECT_TRUE(partial.preferencesWindow()->clients().empty());
}

TEST(PreferencesControllerTest, TheResetButtonFollowsThePage)
{
    Sandbox sandbox;
    PreferencesController controller(PreferencesController::builtInClientRecords());
    PreferencesWindow *window = controller.preferencesWindow();
    ASSERT_NE(window, nullptr);
    window->selectClient(QStringLiteral("com.vantaworks.VantaTavlo.GeneralPreferences.Basic"));
    EXPECT_FALSE(window->resetButton()->isEnabled());
    PreferenceClient *page = window->currentClient();
    defaults().setObject(true, QStringLiteral("ShowGraphicIDs"));
    page->valuesHaveChanged();
    EXPECT_TRUE(window->resetButton()->isEnabled());
    window->resetButton()->click();
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("ShowGraphicIDs")));
    EXPECT_FALSE(window->resetButton()->isEnabled());
}

TEST(PreferencesControllerTest, TheCommandAndTheCanvasSettingsURLOpenTheSharedWindow)
{
    Sandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate(documents);
    PreferencesController &shared = PreferencesController::sharedPreferenceController();

    CommandState state = delegate.router().validate(CommandIds::ShowPreferences);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.title, QStringLiteral("Preferences..."));
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowPreferences));
    ASSERT_TRUE(shared.hasPreferencesWindow());
    EXPECT_TRUE(shared.preferencesWindow()->isVisible());
    shared.preferencesWindow()->hide();

    ASSERT_TRUE(delegate.openURL(QUrl(QStringLiteral("vantatavlo:///open-canvas-settings")), {}, nullptr));
    EXPECT_TRUE(shared.preferencesWindow()->isVisible());
    EXPECT_EQ(shared.preferencesWindow()->currentClient()->identifier(),
              QStringLiteral("com.vantaworks.VantaTavlo.CanvasPreferences.Basic"));
}

} // namespace
