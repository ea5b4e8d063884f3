// The presentation page as the application gets it: found by the bundle registry, loaded into
// the preferences window, and writing the four highlight defaults.
#include "support/ImportTestSupport.h"

#include <Preferences/PreferenceClient.h>
#include <Preferences/PreferenceControls.h>
#include <Preferences/PreferencesController.h>
#include <Preferences/PreferencesWindow.h>

#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

namespace {

// Loads the presentation preferences page from its built plug-in and checks that its controls and
// the stored defaults follow each other. Each test starts with a preferences file in a new
// temporary folder, so no stored value carries over from one test to the next. SetUp goes from the
// bundle registry to the controller, its window and finally the page found by this identifier. The
// tests then work the page's real widgets and read the defaults back, or write the defaults and
// look at the widgets.
const QString Identifier = QStringLiteral("com.vantaworks.VantaTavlo.VTPresentationPreferences.Basic");

class PresentationPrefsTest : public ::testing::Test
{
protected:
    // The order matters: widgets need the application, and the storage file must be switched
    // before the controller and the page read any preference. A failed ASSERT here keeps the test
    // body from running, so the tests can use m_page without checking it.
    void SetUp() override
    {
        ImportTestSupport::application();
        ASSERT_TRUE(m_folder.isValid());
        VFPreference::setStorageFile(m_folder.filePath(QStringLiteral("preferences.ini")));
        m_registry.addSearchPath(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins"));
        m_registry.scan();
        m_controller = std::make_unique<PreferencesController>();
        // Exactly one preference page is expected in the plug-in folder; adding another there
        // means changing this number.
        ASSERT_EQ(m_controller->addPluginClientRecords(m_registry), 1);
        ASSERT_NE(m_controller->preferencesWindow(), nullptr);
        m_page = m_controller->preferencesWindow()->clientWithIdentifier(Identifier);
        ASSERT_NE(m_page, nullptr);
        m_page->updateUI();
    }
    // The storage file is a setting shared by the whole process, so it is put back for later
    // tests. This happens before the temporary folder is removed, and after the controller is
    // gone. It also runs when SetUp stopped early, where resetting an empty pointer does nothing.
    void TearDown() override
    {
        m_controller.reset();
        VFPreference::setStorageFile({});
    }

    // These look a control up by type alone and return the first one found, or null. They hold as
    // long as the page has one control of each type.
    QButtonGroup *behaviors() const { return m_page->findChild<QButtonGroup *>(); }
    QCheckBox *badge() const { return m_page->findChild<QCheckBox *>(); }
    QSlider *slider() const { return m_page->findChild<QSlider *>(); }
    VFPreferenceWrapper &defaults() const { return VFPreferenceWrapper::sharedPreferenceWrapper(); }

    QTemporaryDir m_folder;
    VFTypeRegistry m_types;
    // Built from m_types, so it has to be declared after it: members are constructed in the order
    // of their declaration.
    VFBundleRegistry m_registry {m_types};
    std::unique_ptr<PreferencesController> m_controller;
    // Not owned by the fixture; it comes from the controller's window and must not be used once
    // TearDown has reset the controller.
    PreferenceClient *m_page = nullptr;
};

TEST_F(PresentationPrefsTest, TheRegistryFindsThePageAndTheWindowLoadsIt)
{
    PreferencesWindow *window = m_controller->preferencesWindow();
    ASSERT_EQ(window->clients().size(), 1u);
    EXPECT_EQ(window->clients().back(), m_page);
    EXPECT_EQ(m_page->title(), QStringLiteral("Presentation"));
    EXPECT_TRUE(m_page->wantsAutosizing());
    EXPECT_EQ(m_page->controller(), m_controller.get());
    EXPECT_TRUE(m_controller->setCurrentClientRecord(Identifier));
    EXPECT_EQ(window->currentClient(), m_page);
}

// Behaviour 2 shows the badge box as off and disabled, but that is display only: the stored value
// must stay true so that choosing another behaviour brings the tick back.
TEST_F(PresentationPrefsTest, BehaviourTwoDisablesTheBadgeWithoutForgettingIt)
{
    defaults().setObject(true, QStringLiteral("PresentationHighlightBadge"));
    ASSERT_TRUE(badge()->isEnabled());
    ASSERT_TRUE(badge()->isChecked());

    // click() sends the button's clicked signal as a user's press does, which setChecked() would
    // not.
    behaviors()->button(2)->click();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("PresentationHighlightBehavior")), 2);
    EXPECT_FALSE(badge()->isEnabled());
    EXPECT_FALSE(badge()->isChecked());
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("PresentationHighlightBadge")));

    behaviors()->button(1)->click();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("PresentationHighlightBehavior")), 1);
    EXPECT_TRUE(badge()->isEnabled());
    EXPECT_TRUE(badge()->isChecked());

    badge()->click();
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("PresentationHighlightBadge")));
}

TEST_F(PresentationPrefsTest, ControlsWriteTheirDefaultsAndFollowChangesMadeElsewhere)
{
    slider()->setValue(7);
    const QVariant width = defaults().objectForKey(QStringLiteral("PresentationHighlightWidth"));
    // The type is checked as well as the number: the slider counts in whole steps, but the default
    // is stored as a float.
    EXPECT_EQ(width.typeId(), QMetaType::Float);
    EXPECT_FLOAT_EQ(width.toFloat(), 7.0f);

    auto *colour = m_page->findChild<ColorButton *>();
    ASSERT_NE(colour, nullptr);
    colour->setSelectedColor(QColor::fromRgbF(0, 0.5f, 1));
    // The test sends the signal itself in place of a user picking a colour. The result is compared
    // with the button's own colour and not with 0.5, because QColor rounds its components to 16
    // bits.
    emit colour->colorChosen(colour->selectedColor());
    EXPECT_EQ(ColorButton::colorFromValue(
                  VFPreference::preferenceForKey(QStringLiteral("PresentationHighlightColor"))->colorValue()),
              colour->selectedColor());

    // Another writer of the keys (a URL, a script) moves the controls at once.
    defaults().setObject(12.0, QStringLiteral("PresentationHighlightWidth"));
    defaults().setObject(qint64(0), QStringLiteral("PresentationHighlightBehavior"));
    EXPECT_EQ(slider()->value(), 12);
    EXPECT_TRUE(behaviors()->button(0)->isChecked());
    // The slider's move to 12 must not have written back some other width.
    EXPECT_FLOAT_EQ(defaults().objectForKey(QStringLiteral("PresentationHighlightWidth")).toFloat(), 12.0f);
}

TEST_F(PresentationPrefsTest, UnstoredValuesReadTheRegisteredDefaults)
{
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("PresentationHighlightBehavior")), 0);
    EXPECT_EQ(slider()->value(), 1);
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("PresentationHighlightColor"))->colorValue(),
              (VFColorValue {1, 0, 0, 1}));
    // Showing registered defaults in the controls does not count as a change; only the slider's
    // move to 5 below does.
    EXPECT_FALSE(m_page->haveAnyDefaultsChanged());
    slider()->setValue(5);
    EXPECT_TRUE(m_page->haveAnyDefaultsChanged());
    m_page->restoreDefaultsNoPrompt();
    // The slider returns to 1 with no call to updateUI(), and its move back must not count as a
    // new change.
    EXPECT_EQ(slider()->value(), 1);
    EXPECT_FALSE(m_page->haveAnyDefaultsChanged());
}

} // namespace
