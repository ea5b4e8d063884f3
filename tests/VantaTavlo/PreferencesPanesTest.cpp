// The built-in preference pages: what each control writes, how the pages follow their keys,
// the scroll-margin preferences, the general page's reset, and the tools table.
#include "common/TestPictures.h"
#include "support/AppTestSupport.h"

#include <TavloUI/Templates/TemplateSource.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Preferences/AppearancePreferences.h>
#include <VantaTavlo/Preferences/CanvasPreferences.h>
#include <VantaTavlo/Preferences/GeneralPreferences.h>
#include <VantaTavlo/Preferences/PreferenceCell.h>
#include <VantaTavlo/Preferences/PreferenceControls.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/PreferencesWindow.h>
#include <VantaTavlo/Preferences/VTModePreferences.h>
#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Shell/TemplateFolders.h>
#include <VantaTavlo/Shell/TemplatePicker.h>

#include <TavloShapes/Actions/ScriptActionTrust.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/PreferenceFile.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QMimeData>
#include <QtCore/QSettings>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <gtest/gtest.h>

#include <algorithm>

using AppTestSupport::Sandbox;

namespace {

VFPreferenceWrapper &defaults()
{
    return VFPreferenceWrapper::sharedPreferenceWrapper();
}

template<class Page>
std::unique_ptr<Page> makePage()
{
    auto page = std::make_unique<Page>();
    page->configure(QStringLiteral("Page"), Page::defaultsKeys(), nullptr);
    page->updateUI();
    return page;
}

TEST(AppearancePreferencesTest, ControlsWriteTheirKeys)
{
    Sandbox sandbox;
    auto page = makePage<AppearancePreferences>();
    EXPECT_TRUE(page->groupEditMaskButton()->isChecked());

    defaults().setObject(true, AppearancePreferences::AlwaysUseSmallKnobsKey);
    page->controlPointSizeSegmentedControl()->setSelectedSegment(2);
    page->controlPointSizeAction();
    EXPECT_EQ(defaults().integerForKey(AppearancePreferences::ControlPointSizeKey), 2);
    EXPECT_FALSE(defaults().objectForKey(AppearancePreferences::AlwaysUseSmallKnobsKey).isValid());

    page->groupEditMaskButton()->click();
    EXPECT_FALSE(PreferencesController::sharedPreferenceController().isGroupEditingMaskEnabled());

    page->paletteControlSizeSegmentedControl()->selectSegmentWithTag(0);
    page->paletteControlSizeAction();
    EXPECT_EQ(defaults().stringForKey(TavloViewModel::PaletteControlSizeKey), QStringLiteral("mini"));

    const std::pair<ColorButton *, QString> wells[] = {
        {page->guidesColorButton(), AppearancePreferences::GuidesColorKey},
        {page->smartGuidesColorButton(), AppearancePreferences::SmartGuidesColorKey},
        {page->bezierControlHandlesColorButton(), AppearancePreferences::BezierControlHandlesColorKey}};
    for (const auto &[well, key] : wells) {
        SCOPED_TRACE(key.toStdString());
        well->setSelectedColor(QColor(10, 200, 30));
        emit well->colorChosen(well->selectedColor());
        EXPECT_EQ(ColorButton::colorFromValue(VFPreference::preferenceForKey(key)->colorValue()), QColor(10, 200, 30));
    }
    // A colour picked in the button's colour well (its swatches or picker) is stored.
    ColorWell *well = page->guidesColorButton()->well();
    ASSERT_TRUE(well);
    EXPECT_EQ(well->swatchColor()->toQColor(), QColor(10, 200, 30));
    well->setSwatchColor(VTColor::fromQColor(QColor(200, 10, 30)));
    EXPECT_EQ(ColorButton::colorFromValue(VFPreference::preferenceForKey(AppearancePreferences::GuidesColorKey)->colorValue()),
              QColor(200, 10, 30));

    AppearancePreferences::stencilPaletteImageSizeUpdate(3);
    EXPECT_EQ(defaults().stringForKey(TavloViewModel::StencilPaletteImageSizeKey), QStringLiteral("large"));
}

TEST(AppearancePreferencesTest, SizesStoredByEarlierVersionsKeepTheirMeaning)
{
    // Today: mini 0, small 1, regular 2, large 3, regular when nothing is stored.
    struct Row
    {
        QString key;
        QVariant stored;
        int size;
        const char *name;
    };
    const QString control = TavloViewModel::PaletteControlSizeKey;
    const QString stencil = TavloViewModel::StencilPaletteImageSizeKey;
    const Row rows[] = {
        {control, QVariant(), 2, "regular"},       {control, QStringLiteral("small"), 1, "small"},
        {control, qint64(0), 2, "regular"},        {control, qint64(2), 0, "mini"},
        {stencil, QStringLiteral("medium"), 2, "regular"}, {stencil, QStringLiteral("large"), 3, "large"},
        {stencil, qint64(0), 1, "small"},          {stencil, QStringLiteral("huge"), 2, "regular"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE((row.key + QLatin1Char(' ') + row.stored.toString()).toStdString());
        Sandbox sandbox;
        defaults().setObject(row.stored, row.key);
        VFPreference *preference = row.key == control ? TavloViewModel::paletteControlSizePreference()
                                                      : TavloViewModel::stencilPaletteImageSizePreference();
        EXPECT_EQ(preference->enumeratedValue(), row.size);
        if (row.stored.isValid() && row.size != 2) {
            EXPECT_EQ(defaults().stringForKey(row.key), QString::fromLatin1(row.name));
        }
    }
}

TEST(AppearancePreferencesTest, AChangedKeyMovesItsControl)
{
    Sandbox sandbox;
    auto page = makePage<AppearancePreferences>();
    defaults().setObject(qint64(1), AppearancePreferences::ControlPointSizeKey);
    defaults().setObject(false, PreferencesController::GroupEditingMaskKey);
    TavloViewModel::paletteControlSizePreference()->setEnumeratedValue(1);
    VFPreference::preferenceForKey(AppearancePreferences::GuidesColorKey)->setColorValue({0, 0, 1, 1});
    EXPECT_EQ(page->controlPointSizeSegmentedControl()->selectedSegment(), 1);
    EXPECT_FALSE(page->groupEditMaskButton()->isChecked());
    EXPECT_EQ(page->paletteControlSizeSegmentedControl()->selectedTag(), 1);
    EXPECT_EQ(page->guidesColorButton()->selectedColor(), QColor(Qt::blue));

    page->restoreDefaultsNoPrompt();
    EXPECT_TRUE(page->groupEditMaskButton()->isChecked());
    EXPECT_EQ(page->paletteControlSizeSegmentedControl()->selectedTag(), 2);
    EXPECT_FALSE(page->haveAnyDefaultsChanged());
}

// The colour buttons show the colours the canvas draws with, when nothing is stored and again
// after Restore Defaults.
TEST(AppearancePreferencesTest, TheColourButtonsShowTheColoursTheCanvasDraws)
{
    Sandbox sandbox;
    PreferencesController controller(PreferencesController::builtInClientRecords());
    PreferencesWindow *window = controller.preferencesWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->selectClient(QStringLiteral("com.vantaworks.VantaTavlo.AppearancePreferences.Basic")));
    auto *page = dynamic_cast<AppearancePreferences *>(window->currentClient());
    ASSERT_TRUE(page);
    struct Well
    {
        ColorButton *button;
        QColor (*drawn)();
        QColor byDefault;
    };
    const Well wells[] = {{page->smartGuidesColorButton(), &OverlayView::smartGuidesColor, QColor(255, 0, 255)},
                          {page->guidesColorButton(), &OverlayView::guidesColor, QColor::fromRgbF(0, 0.6f, 1)},
                          {page->bezierControlHandlesColorButton(), &OverlayView::bezierControlHandlesColor,
                           QColor(0, 100, 230)}};
    for (const Well &well : wells) {
        EXPECT_EQ(well.button->selectedColor(), well.byDefault);
        EXPECT_EQ(well.drawn(), well.byDefault);
        well.button->setSelectedColor(QColor(10, 200, 30));
        emit well.button->colorChosen(well.button->selectedColor());
        EXPECT_EQ(well.drawn(), QColor(10, 200, 30));
    }
    ASSERT_TRUE(window->resetButton()->isEnabled());
    window->resetButton()->click();
    for (const Well &well : wells) {
        EXPECT_EQ(well.button->selectedColor(), well.byDefault) << "after Restore Defaults";
        EXPECT_EQ(well.drawn(), well.byDefault);
    }
}

TEST(CanvasPreferencesTest, ScrollMarginsAndTheCanvasSwitches)
{
    Sandbox sandbox;
    EXPECT_EQ(CanvasPreferences::canvasScrollMarginPreference()->enumeratedValue(), 1);
    EXPECT_EQ(CanvasPreferences::infiniteCanvasScrollMarginPreference()->enumeratedValue(), 3);
    defaults().setObject(QStringLiteral("maximum"), CanvasPreferences::InfiniteCanvasScrollMargin);
    EXPECT_EQ(CanvasPreferences::infiniteCanvasScrollMarginPreference()->enumeratedValue(), 4);
    defaults().setObject(QStringLiteral("huge"), CanvasPreferences::CanvasScrollMargin);
    EXPECT_EQ(CanvasPreferences::canvasScrollMarginPreference()->enumeratedValue(), 1);

    auto page = makePage<CanvasPreferences>();
    EXPECT_EQ(page->size(), QSize(500, 450));
    QComboBox *margin = page->preferenceView()->scrollMarginPopUp();
    EXPECT_EQ(margin->currentData().toInt(), 1);
    margin->setCurrentIndex(margin->findData(0));
    emit margin->activated(margin->currentIndex());
    EXPECT_EQ(defaults().stringForKey(CanvasPreferences::CanvasScrollMargin), QStringLiteral("none"));

    CanvasPreferenceView *view = page->preferenceView();
    for (const QString &key : CanvasPreferenceView::booleanKeys()) {
        SCOPED_TRACE(key.toStdString());
        QCheckBox *box = view->checkBoxForKey(key);
        if (!box)
            continue; // a radio group, below
        // The rotation control and closing groups are on until switched off.
        const bool onByDefault = key == PreferencesController::DisplayRotationControlKey
            || key == PreferencesController::CloseGroupWhenEditingOutsideBoundsKey;
        EXPECT_EQ(box->isChecked(), onByDefault);
        box->click();
        EXPECT_EQ(defaults().boolForKey(key), !onByDefault);
        defaults().setObject(onByDefault, key);
        EXPECT_EQ(box->isChecked(), onByDefault) << "a change made elsewhere shows at once";
    }

    // Return and Tab: a radio group each, with a hint that names the other key.
    struct Radio { const char *key; bool byDefault; const char *onHint; const char *offHint; };
    for (const Radio &radio : {Radio{"ReturnInsertsNewline", true, "Press Alt-Return to end editing",
                                     "Press Alt-Return to begin a new line of text"},
                               Radio{"TabInsertsTab", false, "Press Alt-Tab to edit the next shape",
                                     "Press Alt-Tab to insert a tab character"}}) {
        const QString key = QString::fromLatin1(radio.key);
        SCOPED_TRACE(radio.key);
        ASSERT_TRUE(view->radioButtonForKey(key, true) && view->radioButtonForKey(key, false));
        EXPECT_TRUE(view->radioButtonForKey(key, radio.byDefault)->isChecked());
        EXPECT_EQ(view->hintForKey(key)->text(), QString::fromLatin1(radio.byDefault ? radio.onHint : radio.offHint));
        view->radioButtonForKey(key, !radio.byDefault)->click();
        EXPECT_EQ(defaults().boolForKey(key), !radio.byDefault);
        EXPECT_EQ(view->hintForKey(key)->text(), QString::fromLatin1(radio.byDefault ? radio.offHint : radio.onHint));
        defaults().setObject(radio.byDefault, key);
        EXPECT_TRUE(view->radioButtonForKey(key, radio.byDefault)->isChecked());
    }

    // The inspector HUD and the paste choice store names; a name changed elsewhere shows.
    QComboBox *hud = view->inspectorHUDPopUp();
    EXPECT_EQ(hud->currentText(), QStringLiteral("Show on Selection"));
    hud->setCurrentIndex(0);
    emit hud->activated(0);
    EXPECT_EQ(defaults().stringForKey(PreferencesController::InspectorHUDActivationKey), QStringLiteral("never"));
    defaults().setObject(QStringLiteral("whenSelectionIsClicked"), PreferencesController::InspectorHUDActivationKey);
    EXPECT_EQ(hud->currentIndex(), 2);
    QComboBox *paste = view->pasteKindPopUp();
    EXPECT_EQ(paste->currentIndex(), 0);
    paste->setCurrentIndex(2);
    emit paste->activated(2);
    EXPECT_EQ(defaults().stringForKey(CanvasPreferences::PasteFromOtherAppsKind), QStringLiteral("plainText"));
    TestPictures::save(page->grab(), QStringLiteral("PreferencesPanesTest-canvas.png"));
    {
        const QPalette before = QApplication::palette();
        QApplication::setPalette(PaletteColors::darkPalette());
        QApplication::processEvents();
        TestPictures::save(page->grab(), QStringLiteral("PreferencesPanesTest-canvas-dark.png"));
        QApplication::setPalette(before);
    }
    EXPECT_TRUE(page->haveAnyDefaultsChanged());
}

TEST(GeneralPreferencesTest, EachSwitchStoresItsKeyAndThreeOfThemTellTheirReaders)
{
    Sandbox sandbox;
    auto page = makePage<GeneralPreferences>();
    QStringList posted;
    std::vector<NotificationToken> tokens;
    for (const QString &name : {GeneralPreferences::ListViewPreferencesDidChangeNotification,
                                GeneralPreferences::ShowToolbarsInFullScreenDidChangeNotification,
                                GeneralPreferences::UseCanvasScaleForStrokeDidChangeNotification})
        tokens.push_back(NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&posted](const Notification &n) { posted << n.name; }));
    for (const auto &[key, byDefault] : GeneralPreferences::booleanKeys()) {
        SCOPED_TRACE(key.toStdString());
        QCheckBox *box = page->checkBoxForKey(key);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isChecked(), byDefault);
        box->click();
        EXPECT_EQ(defaults().boolForKey(key), !byDefault);
        defaults().setObject(byDefault, key);
        EXPECT_EQ(box->isChecked(), byDefault) << "a change made elsewhere shows at once";
    }
    EXPECT_EQ(posted, QStringList({GeneralPreferences::ListViewPreferencesDidChangeNotification,
                                   GeneralPreferences::ShowToolbarsInFullScreenDidChangeNotification,
                                   GeneralPreferences::UseCanvasScaleForStrokeDidChangeNotification}));
    posted.clear();
    page->checkBoxForKey(QStringLiteral("ShowToolbarsInFullScreen"))->click();
    page->checkBoxForKey(QStringLiteral("ShowToolbarsInFullScreen"))->click();
    EXPECT_EQ(posted.size(), 2);
}

TEST(GeneralPreferencesTest, NewDocumentsUseThePickerOrTheChosenTemplate)
{
    Sandbox sandbox;
    TemplateFolders::install();
    const QString blank = sandbox.path(QStringLiteral("installed/Templates/UX and UI/Blank.ttemplate"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(blank).absolutePath()));
    ASSERT_TRUE(AppTestSupport::writeDocument(blank, 1));
    auto page = makePage<GeneralPreferences>();
    EXPECT_TRUE(page->openPickerButton()->isChecked());
    EXPECT_FALSE(page->chooseTemplateButton()->isEnabled());
    EXPECT_EQ(page->useTemplateButton()->text(), QStringLiteral("Use Template: Blank"));
    page->useTemplateButton()->click();
    EXPECT_EQ(page->useTemplateButton()->text(), QStringLiteral("Use Template: Blank")) << "the built-in one";
    EXPECT_TRUE(TemplateSource::useDocumentTemplate());
    EXPECT_TRUE(page->chooseTemplateButton()->isEnabled());

    // A template elsewhere is named by its file name without folder or extension.
    const QString chosen = sandbox.path(QStringLiteral("Org Chart.ttemplate"));
    ASSERT_TRUE(AppTestSupport::writeDocument(chosen, 1));
    TemplateSource::setDefaultTemplate(chosen);
    EXPECT_EQ(TemplateSource::defaultDocumentTemplateURL(), chosen);
    EXPECT_EQ(page->useTemplateButton()->text(), QStringLiteral("Use Template: Org Chart"));
    // The file gone, New falls back to the built-in blank template.
    ASSERT_TRUE(QFile::remove(chosen));
    EXPECT_EQ(TemplateSource::builtInDefaultTemplate(), QDir::cleanPath(blank));
    EXPECT_EQ(TemplateSource::defaultDocumentTemplateURL(), TemplateSource::builtInDefaultTemplate());

    page->openPickerButton()->click();
    EXPECT_FALSE(TemplateSource::useDocumentTemplate());
    EXPECT_FALSE(page->chooseTemplateButton()->isEnabled());
    // Without a window to carry it, Choose... opens nothing.
    page->useTemplateButton()->click();
    page->chooseTemplateButton()->click();
    EXPECT_EQ(page->templateSheet(), nullptr);
    page->show();
    page->chooseTemplateButton()->click();
    ASSERT_TRUE(page->templateSheet());
    EXPECT_EQ(page->templateSheet()->windowTitle(), QStringLiteral("Choose a Template"));
    TestPictures::save(page->grab(), QStringLiteral("PreferencesPanesTest-general.png"));
    {
        const QPalette before = QApplication::palette();
        QApplication::setPalette(PaletteColors::darkPalette());
        QApplication::processEvents();
        TestPictures::save(page->grab(), QStringLiteral("PreferencesPanesTest-general-dark.png"));
        QApplication::setPalette(before);
    }
    page->templateSheet()->reject();
}

// A user's own copy of a built-in template, at the same place in the user's folder, stays the
// one chosen: New makes documents from it, not from the built-in one of the same name.
TEST(GeneralPreferencesTest, AUsersTemplateNamedLikeABuiltInOneStaysTheChosenOne)
{
    Sandbox sandbox;
    TemplateFolders::install();
    const QString name = QStringLiteral("UX and UI/Blank.ttemplate");
    const QString builtIn = QDir::cleanPath(sandbox.path(QStringLiteral("installed/Templates/") + name));
    const QString users = QDir::cleanPath(ResourceFolders::templatesURL() + QLatin1Char('/') + name);
    for (const QString &path : {builtIn, users}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(AppTestSupport::writeDocument(path, path == users ? 3 : 1));
    }
    auto page = makePage<GeneralPreferences>();
    page->show();
    page->useTemplateButton()->click();
    ASSERT_TRUE(TemplateSource::useDocumentTemplate());
    struct Case
    {
        QString chosen;
        QString stored;
    };
    // The built-in one is kept by its place among the built-in templates, the user's by its path.
    for (const Case &c : {Case{users, users}, Case{builtIn, name}, Case{users, users}}) {
        page->chooseTemplateButton()->click();
        ASSERT_TRUE(page->templateSheet());
        auto *picker = page->templateSheet()->findChild<TemplatePicker *>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->selectTemplate(c.chosen)) << c.chosen.toStdString();
        picker->chooseButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(VFPreference::preferenceForKey(TemplateSource::DefaultTemplateKey)->stringValue(), c.stored);
        EXPECT_EQ(TemplateSource::defaultDocumentTemplateURL(), c.chosen);
        EXPECT_EQ(TavloAppDelegate::defaultTemplateWithFallback(), c.chosen) << "the template New uses";
    }
    // A relative name stored before still finds a template only the user's folder holds.
    const QString own = QDir::cleanPath(ResourceFolders::templatesURL() + QStringLiteral("/Own.ttemplate"));
    ASSERT_TRUE(AppTestSupport::writeDocument(own, 1));
    VFPreference::preferenceForKey(TemplateSource::DefaultTemplateKey)->setStringValue(QStringLiteral("Own.ttemplate"));
    EXPECT_EQ(TemplateSource::defaultDocumentTemplateURL(), own);
}

TEST(GeneralPreferencesTest, ScriptActionsAreAllowedOnlyThroughTheConfirmation)
{
    Sandbox sandbox;
    ScriptActionTrust::setAllowRunningActionsOnObjects(false);
    auto page = makePage<GeneralPreferences>();
    page->show();
    QCheckBox *box = page->scriptActionsCheckBox();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(page->resetTrustedScriptsButton()->isEnabled());

    // Cancelled: the box goes off again and nothing is allowed.
    box->click();
    ASSERT_TRUE(page->scriptAlert());
    EXPECT_EQ(page->scriptAlert()->text().left(43), QStringLiteral("Enabling this will allow running JavaScript"));
    EXPECT_FALSE(ScriptActionTrust::allowRunningActionsOnObjects());
    EXPECT_TRUE(page->resetTrustedScriptsButton()->isEnabled()) << "the reset button follows the box";
    page->scriptAlert()->button(QMessageBox::Cancel)->click();
    QApplication::processEvents();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(ScriptActionTrust::allowRunningActionsOnObjects());

    // Enabled through the alert's first button.
    box->click();
    ASSERT_TRUE(page->scriptAlert());
    QAbstractButton *enable = nullptr;
    for (QAbstractButton *button : page->scriptAlert()->buttons())
        if (button->text() == QStringLiteral("Enable JavaScript Actions"))
            enable = button;
    ASSERT_TRUE(enable);
    enable->click();
    QApplication::processEvents();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(ScriptActionTrust::allowRunningActionsOnObjects());
    {
        // The choice is stored with the preferences, so the next launch keeps it.
        PreferenceFile::flush();
        QSettings stored(sandbox.path(QStringLiteral("preferences.ini")), QSettings::IniFormat);
        EXPECT_TRUE(stored.value(ScriptActionTrust::AllowRunningActionsKey).toBool());
        auto again = makePage<GeneralPreferences>();
        EXPECT_TRUE(again->scriptActionsCheckBox()->isChecked());
    }

    // Off goes at once, without asking.
    box->click();
    EXPECT_FALSE(page->scriptAlert());
    EXPECT_FALSE(ScriptActionTrust::allowRunningActionsOnObjects());
}

TEST(GeneralPreferencesTest, RestoringSwitchesTheScriptTrustOffAndTellsTheListViews)
{
    Sandbox sandbox;
    auto page = makePage<GeneralPreferences>();
    EXPECT_EQ(page->size(), QSize(500, 400));
    EXPECT_FALSE(page->haveAnyDefaultsChanged());
    ScriptActionTrust::setAllowRunningActionsOnObjects(true);
    EXPECT_TRUE(page->haveAnyDefaultsChanged());

    int posted = 0;
    NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ListPreferencesChangedNotification"), nullptr, [&](const Notification &) { ++posted; });
    page->restoreDefaultsNoPrompt();
    EXPECT_FALSE(ScriptActionTrust::allowRunningActionsOnObjects());
    EXPECT_FALSE(page->haveAnyDefaultsChanged());
    EXPECT_EQ(posted, 1);
}

// The script-actions box shows the trust as it stands when the page shows again, switched on or
// off elsewhere, without asking.
TEST(GeneralPreferencesTest, TheScriptActionsBoxShowsTheTrustAsItStands)
{
    Sandbox sandbox;
    ScriptActionTrust::setAllowRunningActionsOnObjects(false);
    auto page = makePage<GeneralPreferences>();
    page->show();
    for (const bool allowed : {true, false}) {
        page->hide();
        ScriptActionTrust::setAllowRunningActionsOnObjects(allowed);
        page->show();
        EXPECT_EQ(page->scriptActionsCheckBox()->isChecked(), allowed);
        EXPECT_EQ(page->resetTrustedScriptsButton()->isEnabled(), allowed);
        EXPECT_FALSE(page->scriptAlert()) << "nothing to confirm";
        EXPECT_EQ(ScriptActionTrust::allowRunningActionsOnObjects(), allowed);
    }
}

// The tools table ----------------------------------------------------------------------------------------

class FakeToolManager : public ToolManagerInterface
{
public:
    FakeToolManager() { reloadTools(true); }

    QList<ToolPtr> &allTools() override { return tools; }
    QSet<QString> enabledTools() const override { return enabled; }
    void setEnabledTools(const QSet<QString> &classNames) override { enabled = classNames; }
    void reloadTools(bool reset) override
    {
        ++reloads;
        // Like the registry: the tools follow the stored order unless it is reset.
        const QStringList stored = defaults().objectForKey(VTModePreferences::ToolOrderingKey).toStringList();
        if (!reset && !tools.isEmpty() && !stored.isEmpty()) {
            std::stable_sort(tools.begin(), tools.end(), [&](const ToolPtr &a, const ToolPtr &b) {
                return stored.indexOf(a->className) < stored.indexOf(b->className);
            });
            return;
        }
        tools.clear();
        const std::pair<const char *, char16_t> defaultTools[] = {
            {"SelectTool", u'v'}, {"ShapeTool", u's'}, {"LineTool", u'l'}, {"TextTool", u't'}, {"PenTool", u's'}, {"HandTool", 0}};
        for (const auto &[name, key] : defaultTools) {
            auto tool = std::make_shared<ToolDescription>();
            tool->className = QString::fromLatin1(name);
            tool->localizedLabel = tool->className.chopped(4);
            tool->hotKey = key;
            tools.append(tool);
        }
        enabled = {QStringLiteral("SelectTool"), QStringLiteral("ShapeTool"), QStringLiteral("LineTool")};
    }

    QStringList order() const
    {
        QStringList names;
        for (const ToolPtr &tool : tools)
            names << tool->className;
        return names;
    }

    QList<ToolPtr> tools;
    QSet<QString> enabled;
    int reloads = 0;
};

class ToolsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ToolManagerInterface::setSharedToolManager(&manager);
        page = makePage<VTModePreferences>();
        token = NotificationCenter::defaultCenter().addObserver(
            ToolManagerInterface::ActiveToolPreferencesDidChangeNotification, page.get(),
            [this](const Notification &) { ++changes; });
    }
    void TearDown() override
    {
        page.reset();
        ToolManagerInterface::setSharedToolManager(nullptr);
    }

    static std::unique_ptr<QMimeData> dragOf(const QByteArray &rows)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(ToolTableModel::RowDragType, rows);
        return data;
    }

    Sandbox sandbox;
    FakeToolManager manager;
    std::unique_ptr<VTModePreferences> page;
    NotificationToken token;
    int changes = 0;
};

TEST_F(ToolsPageTest, SharedHotKeysAreInConflictWhetherEnabledOrNot)
{
    ToolTableModel *model = page->toolModel();
    ASSERT_EQ(model->rowCount(), 6);
    const bool expected[] = {false, true, false, false, true, false};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model->isRowInConflict(row), expected[row]);
        const QVariant colour = model->data(model->index(row, ToolTableModel::HotKeyColumn), Qt::ForegroundRole);
        EXPECT_EQ(colour.isValid(), expected[row]);
    }
    EXPECT_EQ(model->data(model->index(5, ToolTableModel::HotKeyColumn), Qt::DisplayRole).toString(), QString());
    EXPECT_FALSE(model->isRowInConflict(17));
}

TEST_F(ToolsPageTest, TheEnabledColumnChangesTheManagersSet)
{
    ToolTableModel *model = page->toolModel();
    const QModelIndex pen = model->index(4, ToolTableModel::EnabledColumn);
    EXPECT_EQ(model->data(pen, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model->setData(pen, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(manager.enabled.contains(QStringLiteral("PenTool")));
    // Every tool may be switched off, the last one too.
    for (int row = 0; row < 6; ++row)
        model->setData(model->index(row, ToolTableModel::EnabledColumn), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(manager.enabled.isEmpty());
    EXPECT_EQ(changes, 7);
    EXPECT_FALSE(model->setData(model->index(0, ToolTableModel::NameColumn), QStringLiteral("x"), Qt::EditRole));
}

TEST_F(ToolsPageTest, DroppingRowsReordersAndStoresTheOrder)
{
    ToolTableModel *model = page->toolModel();
    struct Case
    {
        const char *dragged;
        int row;          // drop above this row (-1: on `onRow`)
        int onRow;
        QStringList order;
    };
    const QStringList initial = manager.order();
    const Case cases[] = {
        // Row 2 dropped on row 1 (that is, above row 2): no move.
        {"2", -1, 1, initial},
        // Row 0 dropped on row 2 lands third.
        {"0", -1, 2, {"ShapeTool", "LineTool", "SelectTool", "TextTool", "PenTool", "HandTool"}},
        // Only the first dragged row moves; dropping below the end appends.
        {"1,0", 6, -1, {"ShapeTool", "SelectTool", "TextTool", "PenTool", "HandTool", "LineTool"}},
        // Data that is not a row of this table moves nothing, and the drop is still taken.
        {"99", 0, -1, {"ShapeTool", "SelectTool", "TextTool", "PenTool", "HandTool", "LineTool"}},
        {"x", 0, -1, {"ShapeTool", "SelectTool", "TextTool", "PenTool", "HandTool", "LineTool"}},
        {"", 0, -1, {"ShapeTool", "SelectTool", "TextTool", "PenTool", "HandTool", "LineTool"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dragged);
        const auto data = dragOf(c.dragged);
        const QModelIndex parent = c.onRow >= 0 ? model->index(c.onRow, 0) : QModelIndex();
        EXPECT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, c.row, 0, parent));
        EXPECT_EQ(manager.order(), c.order);
    }
    EXPECT_EQ(defaults().objectForKey(VTModePreferences::ToolOrderingKey).toStringList(), manager.order());

    // Drag data of another kind is not taken.
    QMimeData text;
    text.setText(QStringLiteral("0"));
    EXPECT_FALSE(model->dropMimeData(&text, Qt::MoveAction, 1, 0, {}));

    // The drag carries the selected rows as plain numbers.
    std::unique_ptr<QMimeData> drag(model->mimeData({model->index(3, 0), model->index(1, 2), model->index(3, 1)}));
    EXPECT_EQ(drag->data(ToolTableModel::RowDragType), QByteArray("1,3"));
}

TEST_F(ToolsPageTest, MatricesWriteTheirKeysAndTheHintsFollow)
{
    EXPECT_EQ(page->lineCreationText().value(), QStringLiteral("Alt-click to add a point"));
    EXPECT_EQ(page->lineEditingText().value(), QStringLiteral("Alt-double-click to add a label"));
    EXPECT_TRUE(page->lineCreationMatrix()->button(1)->isChecked());

    page->lineCreationMatrix()->button(0)->click();
    EXPECT_TRUE(defaults().boolForKey(VTModePreferences::DoubleClickEndsLineKey));
    EXPECT_EQ(page->lineCreationText().value(), QStringLiteral("Double-click to end the line"));

    page->lineEditingMatrix()->button(1)->click();
    EXPECT_TRUE(defaults().boolForKey(VTModePreferences::DoubleClickCreatesLabelKey));
    EXPECT_EQ(page->lineEditingText().value(), QStringLiteral("Alt-double-click to add a point"));

    page->persistentMatrix()->button(2)->click();
    EXPECT_EQ(defaults().integerForKey(VTModePreferences::StickyBehaviorKey), 2);
    defaults().setObject(qint64(1), VTModePreferences::StickyBehaviorKey);
    EXPECT_TRUE(page->persistentMatrix()->button(1)->isChecked());
}

TEST_F(ToolsPageTest, TheManagersReloadRefreshesTheTable)
{
    ASSERT_EQ(page->toolTable()->verticalHeader()->count(), 6);
    manager.tools.removeLast();
    NotificationCenter::defaultCenter().post(ToolManagerInterface::ActiveToolPreferencesDidChangeNotification, &manager);
    EXPECT_EQ(page->toolTable()->verticalHeader()->count(), 5);
}

TEST_F(ToolsPageTest, RestoringDefaultsRestoresTheToolOrder)
{
    const QStringList initial = manager.order();
    const auto data = dragOf("0");
    page->toolModel()->dropMimeData(data.get(), Qt::MoveAction, 4, 0, {});
    page->lineCreationMatrix()->button(0)->click();
    ASSERT_NE(manager.order(), initial);
    const int reloads = manager.reloads;

    page->restoreDefaultsNoPrompt();
    EXPECT_EQ(manager.reloads, reloads + 1);
    EXPECT_EQ(manager.order(), initial);
    EXPECT_FALSE(defaults().objectForKey(VTModePreferences::ToolOrderingKey).isValid());
    EXPECT_FALSE(defaults().boolForKey(VTModePreferences::DoubleClickEndsLineKey));
    EXPECT_TRUE(page->lineCreationMatrix()->button(1)->isChecked());
    EXPECT_EQ(page->toolModel()->rowCount(), 6);
}

} // namespace

// The preference cell ------------------------------------------------------------------------------------

namespace {

class RecordingGraphic : public ShapedGraphic
{
public:
    using ShapedGraphic::ShapedGraphic;
    void draw(QPainter &painter, const VTDrawingViewProperties &) const override
    {
        calls.append(QStringLiteral("draw"));
        transform = painter.transform();
    }
    void drawShadow(QPainter &, const VTDrawingViewProperties &) const override { calls.append(QStringLiteral("shadow")); }

    mutable QStringList calls;
    mutable QTransform transform;
};

TEST(PreferenceCellTest, TheGraphicIsCentredAtItsOwnSize)
{
    const struct
    {
        QRectF cell;
        QRectF bounds;
        QPointF offset;
    } cases[] = {
        {{0, 0, 32, 32}, {0, 0, 10, 10}, {11.5, 11.5}},
        {{0, 0, 32, 32}, {100, 50, 80, 60}, {-123.5, -63.5}},   // larger than the cell: not shrunk
        {{10, 20, 31, 31}, {0, 0, 10, 10}, {20.5, 30.5}},
        {{0, 0, 20, 20}, {}, {10.5, 10.5}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreferenceCell::centringOffset(c.cell, c.bounds), c.offset);

    AppTestSupport::ensureApplication();
    PreferenceCell cell;
    EXPECT_TRUE(cell.isOpaque());
    auto graphic = std::make_shared<RecordingGraphic>(QRectF(0, 0, 80, 60));
    cell.setGraphic(graphic);
    ASSERT_EQ(cell.graphics().size(), 1u);
    EXPECT_EQ(cell.graphics().front(), graphic);
    QImage image(32, 32, QImage::Format_ARGB32);
    QPainter painter(&image);
    cell.drawInterior(painter, QRectF(0, 0, 32, 32));
    EXPECT_EQ(graphic->calls, (QStringList {QStringLiteral("shadow"), QStringLiteral("draw")}));
    const QPointF offset = PreferenceCell::centringOffset(QRectF(0, 0, 32, 32), graphic->drawingBounds());
    EXPECT_EQ(graphic->transform, QTransform::fromTranslate(offset.x(), offset.y()));
}

TEST(PreferenceCellTest, WithoutAGraphicNothingIsDrawn)
{
    AppTestSupport::ensureApplication();
    PreferenceCell cell;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    cell.drawInterior(painter, QRectF(0, 0, 16, 16));
    painter.end();
    QImage white(16, 16, QImage::Format_ARGB32);
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
    EXPECT_TRUE(cell.graphics().empty());
}

} // namespace
