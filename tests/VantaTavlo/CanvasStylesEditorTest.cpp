// The canvas styles: the window's theme view model driven through the real document window,
// the canvas styles editor above the canvas, its tiles, menus and dialogs, and the theme picker.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"
#include "support/AppTestSupport.h"
#include "support/WindowManagerClose.h"

#include "Canvas/CanvasCommandIds.h"
#include "Canvas/GraphicView.h"
#include "Shell/CommandIds.h"
#include "Shell/ConnectedFolderRegistry.h"
#include "Window/ThemeSaving.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Inspectors/CanvasAppearance/ThemeSection.h>
#include <TavloUI/Inspectors/Themes/RevertThemeCommand.h>
#include <TavloUI/Inspectors/Themes/ThemeEditor.h>
#include <TavloUI/Inspectors/Themes/ThemeEditorView.h>
#include <TavloUI/Inspectors/Themes/ThemePicker.h>
#include <TavloUI/Inspectors/Themes/ThemeStyleButton.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/Inspectors/Line/LineStyleViewModel.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Themes/ThemeManager.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

class CanvasStylesTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        theme = std::make_shared<VTModel>();
        VFWithoutUndo(undo(), [&] {
            theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
            theme->addThemeGraphic(LineGraphic::make({QPointF(0, 0), QPointF(40, 0)}), ThemeStyle::line());
            theme->addThemeGraphic(LineGraphic::make({QPointF(0, 10), QPointF(40, 10)}), ThemeStyle::connection());
            for (int i = 0; i < 3; ++i)
                theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40 * (i + 1), 40, 20)), ThemeStyle::variant(i));
            canvas->setThemeScope(1);
            canvas->setTheme(theme);
        });
        undo()->removeAllActions();
        model = window->themeViewModel.get();
        ASSERT_TRUE(model);
        model->updatePalette();
    }

    void showEditor()
    {
        ASSERT_TRUE(view->performCommand(CanvasCommandIds::EditCanvasTheme));
        settle();
        auto *host = controller->window()->findChild<ThemeEditorView *>();
        ASSERT_TRUE(host);
        editor = host->themeEditor();
        ASSERT_TRUE(editor);
    }
    ThemeStyleButton *tile(const ThemeStyle &style) const
    {
        for (ThemeStyleButton *button : editor->styleButtons())
            if (button->style() == style)
                return button;
        return nullptr;
    }
    /// Clicks the alert's button added at `index`, as a person does.
    static void clickAlertButton(QMessageBox *alert, int index)
    {
        for (QAbstractButton *button : alert->buttons())
            if (button->property("alertButtonIndex").toInt() == index) {
                button->click();
                break;
            }
        settle();
    }

    VTModelPtr theme;
    std::shared_ptr<ThemeViewModel> model;
    ThemeEditor *editor = nullptr;
};

// Remove Overrides: the graphics of hidden layers only with the option; the option to make
// unthemed graphics follow retitles the alert's button and is off again at every showing.
TEST_F(CanvasStylesTest, RemovingOverridesOnTheCanvas)
{
    VTLayer *hidden = nullptr;
    const GraphicPtr onHidden = ShapedGraphic::make(QRectF(10, 300, 30, 30));
    VFWithoutUndo(undo(), [&] {
        hidden = canvas->newLayer();
        canvas->addGraphic(onHidden, hidden);
        theme->applyToGraphic(*onHidden);
        hidden->setVisible(false);
        for (const GraphicPtr &g : {wide, onHidden})
            g->setFillStyle(g->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0)));
        narrow->setFollowTheme(false);
    });
    ASSERT_TRUE(wide->hasStyleOverrides() && onHidden->hasStyleOverrides());
    showEditor();
    editor->showRemoveOverridesAlert();
    settle();
    QMessageBox *alert = model->resetGraphicsAlert();
    ASSERT_TRUE(alert);
    auto firstButtonText = [&] {
        for (QAbstractButton *button : alert->buttons())
            if (button->property("alertButtonIndex").toInt() == 0)
                return button->text();
        return QString();
    };
    EXPECT_EQ(firstButtonText(), QStringLiteral("Reset Themed Graphics"));
    auto *includeHidden = alert->findChild<QCheckBox *>(QStringLiteral("includeHiddenLayers"));
    auto *unthemed = alert->findChild<QCheckBox *>(QStringLiteral("applyToUnthemed"));
    ASSERT_TRUE(includeHidden && unthemed);
    EXPECT_TRUE(includeHidden->isChecked());
    unthemed->click();
    EXPECT_EQ(firstButtonText(), QStringLiteral("Reset All Graphics"));
    unthemed->click();
    includeHidden->click();
    TestPictures::save(alert->grab(), QStringLiteral("remove-overrides-alert.png"));
    const PlistDictionary saved = savedCanvas();
    clickAlertButton(alert, 0);
    EXPECT_FALSE(wide->hasStyleOverrides());
    EXPECT_TRUE(onHidden->hasStyleOverrides()) << "hidden layers left out";
    EXPECT_FALSE(narrow->followTheme()) << "unthemed graphics left out";
    expectOneStepBackTo(saved);

    // The next showing: hidden layers as left, the unthemed option off again.
    unthemed->setChecked(true);
    editor->showRemoveOverridesAlert();
    settle();
    alert = model->resetGraphicsAlert();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(includeHidden->isChecked());
    EXPECT_FALSE(model->resetAppliesToUnthemedGraphics());
    clickAlertButton(alert, 1);
    EXPECT_FALSE(undo()->canUndo()) << "Cancel resets nothing";
}

// The editor as a person uses it: Edit Canvas Styles shows it with the selected graphic's style,
// a click on a tile selects that style for the inspectors, a click beside the tiles selects
// nothing, the close button takes it away.
TEST_F(CanvasStylesTest, TheEditorSelectsStylesForTheInspectors)
{
    VFWithoutUndo(undo(), [&] {
        narrow->setThemeVariantIndex(2);
        theme->applyToGraphic(*narrow);
    });
    select({narrow, wide});
    showEditor();
    EXPECT_TRUE(model->isThemeEditorVisible());
    EXPECT_EQ(model->themeStyleSelection(), ThemeStyle::variant(2)) << "the first selected graphic's style";
    EXPECT_TRUE(view->selection()->selectedGraphics().empty());
    EXPECT_EQ(window->inspectorSource(), GraphicInspectorSource::ThemeEditor);
    ASSERT_EQ(editor->variantButtons()->buttons().size(), 3);
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-styles-editor.png"));
    QApplication::setPalette(PaletteColors::darkPalette());
    settle();
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-styles-editor-dark.png"));
    QApplication::setPalette(PaletteColors::lightPalette());
    settle();

    ThemeStyleButton *lineTile = tile(ThemeStyle::line());
    ASSERT_TRUE(lineTile);
    QTest::mouseClick(lineTile, Qt::LeftButton);
    settle();
    EXPECT_EQ(model->themeStyleSelection(), ThemeStyle::line());
    EXPECT_TRUE(lineTile->isMarkedSelected());
    EXPECT_FALSE(tile(ThemeStyle::variant(2))->isMarkedSelected());
    EXPECT_EQ(window->lineStyleViewModel.get()->inspectedGraphics(), GraphicList {theme->lineGraphic()});
    QTest::mouseClick(lineTile, Qt::LeftButton);
    settle();
    EXPECT_EQ(model->themeStyleSelection(), ThemeStyle::line()) << "a second click keeps it";

    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() - 4, editor->height() - 4));
    EXPECT_FALSE(model->themeStyleSelection());
    EXPECT_FALSE(lineTile->isMarkedSelected());

    editor->closeButton()->click();
    settle();
    EXPECT_FALSE(model->isThemeEditorVisible());
    EXPECT_EQ(window->inspectorSource(), GraphicInspectorSource::CanvasSelection);
}

// The theme picker on the window: its sections, the preselected theme; Save with mixed scopes
// says so and stays open; another theme redraws the whole canvas, its background too.
TEST_F(CanvasStylesTest, ThePickerAppliesTheChosenThemeToOneScope)
{
    auto other = std::make_shared<VTModel>();
    VFWithoutUndo(undo(), [&] {
        other->setSheetTitle(QStringLiteral("Other"));
        other->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
    });
    ThemePicker *picker = presentThemePickerSheet(*model);
    ASSERT_TRUE(picker);
    settle();
    EXPECT_EQ(picker->sectionTitles().front(), QStringLiteral("Themes Used in this Document"));
    EXPECT_EQ(picker->sectionTitles().back(), QStringLiteral("Built-In Themes"));
    EXPECT_EQ(picker->theme(), theme) << "the canvases' one theme is preselected";

    // Canvases of both scopes: Save explains and stays open.
    VTModel *second = nullptr;
    VFWithoutUndo(undo(), [&] { second = document->portfolio()->addModel(); });
    window->setSelectedCanvases({canvas->shared_from_this(), second->shared_from_this()});
    model->updatePalette();
    picker->setTheme(other);
    picker->save();
    settle();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->note().isEmpty());
    EXPECT_EQ(canvas->theme(), theme);

    window->setSelectedCanvases({canvas->shared_from_this()});
    model->updatePalette();
    settle();
    settle();
    picker->save();
    EXPECT_TRUE(view->pendingDirtyRegion().contains(view->rect())) << "save";
    settle();
    // A theme the document does not use yet: the canvas takes a copy, the listed one its original.
    const VTModelPtr chosen = canvas->theme();
    ASSERT_TRUE(chosen);
    EXPECT_NE(chosen, other);
    EXPECT_EQ(chosen->originalState(), other);
    EXPECT_EQ(chosen->portfolio(), document->portfolio());
    // Undo and redo change the theme with the canvas in view: all of it is to be drawn again,
    // the background too, not only around the graphics the theme restyles.
    for (const bool undoing : {true, false}) {
        settle();
        undoing ? undo()->undo() : undo()->redo();
        EXPECT_EQ(canvas->theme(), undoing ? theme : chosen);
        EXPECT_TRUE(view->pendingDirtyRegion().contains(view->rect())) << (undoing ? "undo" : "redo");
    }
}

/// The item named `name` of `menu`, filled as when it opens.
QAction *itemNamed(QMenu *menu, const char *name)
{
    QMetaObject::invokeMethod(menu, "aboutToShow");
    for (QAction *action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

/// Chooses the Revert Theme item; the confirmation it brings up, or null.
QMessageBox *chooseRevert(QAction *item, const RevertThemeCommand &command)
{
    item->trigger();
    AppTestSupport::settleEvents();
    return command.alert();
}

// Revert Theme: offered where there is an original state in a writable document; it asks first,
// naming what it reaches; Cancel changes nothing, Revert is one step that undo takes back exactly.
// The canvas gets a copy of the original: the listed theme itself is never edited.
TEST_F(CanvasStylesTest, RevertingTheThemeAsksAndTakesOneStep)
{
    showEditor();
    QAction *item = itemNamed(editor->gearMenu(), "revertTheme");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Revert Theme\u2026"));
    EXPECT_FALSE(item->isEnabled()) << "no original state";

    auto original = std::make_shared<VTModel>();
    VFWithoutUndo(undo(), [&] {
        original->setSheetTitle(QStringLiteral("Listed"));
        original->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 60, 30)), ThemeStyle::shape());
        original->addThemeGraphic(LineGraphic::make({QPointF(0, 0), QPointF(40, 0)}), ThemeStyle::line());
        theme->setOriginalState(original);
    });
    model->updatePalette();
    window->setReadOnly(true);
    EXPECT_FALSE(itemNamed(editor->gearMenu(), "revertTheme")->isEnabled()) << "read-only";
    window->setReadOnly(false);
    item = itemNamed(editor->gearMenu(), "revertTheme");
    ASSERT_TRUE(item->isEnabled());

    const PlistDictionary saved = savedCanvas();
    QMessageBox *alert = chooseRevert(item, *editor->revertThemeCommand());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Revert Theme to Original State?"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("This will discard any customizations you have made to this theme."));
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    QStringList buttons;
    for (int index : {0, 1})
        for (QAbstractButton *button : alert->buttons())
            if (button->property("alertButtonIndex").toInt() == index)
                buttons << button->text();
    EXPECT_EQ(buttons, (QStringList {QStringLiteral("Revert"), QStringLiteral("Cancel")}));
    clickAlertButton(alert, 1);
    EXPECT_EQ(canvas->theme(), theme);
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_FALSE(undo()->canUndo()) << "Cancel";

    alert = chooseRevert(item, *editor->revertThemeCommand());
    ASSERT_TRUE(alert);
    clickAlertButton(alert, 0);
    const VTModelPtr reverted = canvas->theme();
    ASSERT_TRUE(reverted);
    EXPECT_NE(reverted, original) << "a copy, not the listed theme";
    EXPECT_EQ(reverted->originalState(), original) << "reverting again stays possible";
    EXPECT_EQ(reverted->solidGraphic()->geometricBounds().width(), 60);
    EXPECT_EQ(wide->referenceGraphic(), reverted->solidGraphic());
    EXPECT_FALSE(original->isDocumentTheme());
    EXPECT_NE(savedCanvas(), saved);
    expectOneStepBackTo(saved);
    EXPECT_EQ(canvas->theme(), theme);
}

// The revert of a shared document theme: the title counts the canvases that follow it, the three
// messages; the canvas appearance palette's canvas styles menu offers the same command.
TEST_F(CanvasStylesTest, RevertingASharedThemeNamesTheCanvasesItReaches)
{
    auto original = std::make_shared<VTModel>();
    auto shared = std::make_shared<VTModel>();
    std::vector<VTModel *> followers;
    VFWithoutUndo(undo(), [&] {
        original->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 60, 30)), ThemeStyle::shape());
        shared->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        shared->setOriginalState(original);
        canvas->setThemeScope(0);
        document->portfolio()->setSharedTheme(shared);
        for (int i = 0; i < 3; ++i) {
            VTModel *other = document->portfolio()->addModel();
            other->setThemeScope(0);
            followers.push_back(other);
        }
    });
    undo()->removeAllActions();
    model->updatePalette();
    ASSERT_EQ(canvas->theme(), shared);

    auto content = palette(PaletteType::canvasAppearance, DisplayMode::full);
    auto *section = content->findChild<ThemeSection *>();
    ASSERT_TRUE(section);
    QAction *item = itemNamed(section->actionMenu(), "revertTheme");
    ASSERT_TRUE(item && item->isEnabled());
    QMessageBox *alert = chooseRevert(item, *section->revertThemeCommand());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("This will affect 4 canvases."));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("This will discard any customizations you have made to the shared document theme."));
    clickAlertButton(alert, 1);
    EXPECT_EQ(canvas->theme(), shared) << "Cancel";

    alert = chooseRevert(item, *section->revertThemeCommand());
    ASSERT_TRUE(alert);
    clickAlertButton(alert, 0);
    const VTModelPtr reverted = canvas->theme();
    ASSERT_TRUE(reverted && reverted != original && reverted != shared);
    for (VTModel *other : followers)
        EXPECT_EQ(other->theme(), reverted);
    EXPECT_TRUE(reverted->isDocumentTheme());
    EXPECT_FALSE(original->isDocumentTheme()) << "the listed theme is left alone";
    undo()->undo();
    settle();
    EXPECT_EQ(canvas->theme(), shared);
    for (VTModel *other : followers)
        EXPECT_EQ(other->theme(), shared);
    EXPECT_FALSE(undo()->canUndo()) << "one step";

    // Canvases with different themes selected: the message speaks of their themes.
    VTModel *own = followers.front();
    VFWithoutUndo(undo(), [&] { own->setThemeScope(1); own->setTheme(theme); });
    window->setSelectedCanvases({canvas->shared_from_this(), own->shared_from_this()});
    model->updatePalette();
    item = itemNamed(section->actionMenu(), "revertTheme");
    ASSERT_TRUE(item->isEnabled());
    alert = chooseRevert(item, *section->revertThemeCommand());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("This will discard any customizations you have made to themes used by the selected canvases."));
    clickAlertButton(alert, 1);
}

// A built-in theme chosen in the picker as the document's theme: the document gets its own copy,
// so editing it leaves the listed theme as shipped, the window's Undo takes the edit back, and
// the theme can be reverted to the listed one.
TEST_F(CanvasStylesTest, AChosenBuiltInThemeIsTheDocumentsOwnCopy)
{
    Error error;
    ASSERT_TRUE(ThemeManager::shared().configureWithBuiltInThemesFrom(
        QStringLiteral(VT_SOURCE_DIR "/resources/themes/") + ThemeManager::builtInThemesFileName, &error))
        << error.localizedDescription().toStdString();
    const VTModelPtr listed = ThemeManager::shared().themeNamed(QStringLiteral("Harbour"));
    ASSERT_TRUE(listed);
    ASSERT_FALSE(listed->variants().empty());
    ASSERT_TRUE(listed->variants().front()->overridesStyle(StyleOverride::Fill));
    VFWithoutUndo(undo(), [&] { canvas->setThemeScope(0); });
    undo()->removeAllActions();
    model->updatePalette();

    ThemePicker *picker = presentThemePickerSheet(*model);
    ASSERT_TRUE(picker);
    settle();
    QWidget *item = nullptr;
    for (QWidget *cell : picker->pages().back()->findChildren<QWidget *>(QStringLiteral("themeItem")))
        if (auto *title = cell->findChild<QLabel *>(QStringLiteral("themeTitle")); title && title->text() == listed->sheetTitle())
            item = cell;
    ASSERT_TRUE(item);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(item->width() / 2, 10));
    EXPECT_EQ(picker->theme(), listed);
    auto *saveButton = picker->findChild<QPushButton *>(QStringLiteral("themePickerSave"));
    ASSERT_TRUE(saveButton);
    saveButton->click();
    settle();

    const VTModelPtr chosen = canvas->theme();
    ASSERT_TRUE(chosen);
    EXPECT_NE(chosen, listed);
    EXPECT_EQ(chosen->originalState(), listed);
    EXPECT_EQ(document->portfolio()->sharedTheme(), chosen);
    EXPECT_EQ(chosen->portfolio(), document->portfolio());
    EXPECT_TRUE(chosen->isDocumentTheme());
    EXPECT_FALSE(listed->isDocumentTheme());

    // An edit in the canvas styles editor.
    showEditor();
    QMenu menu;
    ThemeButtonMenu::fill(menu, model, ThemeStyle::variant(0));
    QAction *revertToBase = menu.findChild<QAction *>(QStringLiteral("revertToBase"));
    ASSERT_TRUE(revertToBase);
    revertToBase->trigger();
    settle();
    const std::shared_ptr<ShapedGraphic> variant = chosen->variants().front();
    EXPECT_TRUE(variant->inheritsAllStyles());
    EXPECT_TRUE(listed->variants().front()->overridesStyle(StyleOverride::Fill)) << "the listed theme is left as shipped";
    undo()->undo();
    settle();
    EXPECT_TRUE(variant->overridesStyle(StyleOverride::Fill)) << "the window's Undo takes the edit back";
    EXPECT_EQ(canvas->theme(), chosen);

    // Edited again, "Revert Theme…" brings back the listed theme's look.
    undo()->redo();
    settle();
    ASSERT_TRUE(variant->inheritsAllStyles());
    QAction *revert = itemNamed(editor->gearMenu(), "revertTheme");
    ASSERT_TRUE(revert);
    ASSERT_TRUE(revert->isEnabled());
    QMessageBox *alert = chooseRevert(revert, *editor->revertThemeCommand());
    ASSERT_TRUE(alert);
    clickAlertButton(alert, 0);
    const VTModelPtr reverted = canvas->theme();
    ASSERT_TRUE(reverted);
    EXPECT_NE(reverted, listed);
    EXPECT_EQ(reverted->originalState(), listed);
    ASSERT_FALSE(reverted->variants().empty());
    EXPECT_TRUE(reverted->variants().front()->overridesStyle(StyleOverride::Fill));
}

// A new document from a template without a theme gets the default theme as a copy of its own:
// editing its styles in one window leaves the listed theme and the next new document as they
// are, the window's Undo takes the edit back, and the theme can be reverted to the listed one.
TEST_F(CanvasStylesTest, EachNewDocumentGetsItsOwnCopyOfTheDefaultTheme)
{
    Error error;
    ASSERT_TRUE(ThemeManager::shared().configureWithBuiltInThemesFrom(
        QStringLiteral(VT_SOURCE_DIR "/resources/themes/") + ThemeManager::builtInThemesFileName, &error))
        << error.localizedDescription().toStdString();
    const VTModelPtr listed = ThemeManager::shared().defaultTheme();
    ASSERT_TRUE(listed);
    ASSERT_GE(listed->variants().size(), 2u);
    const QString blank = sandbox.path(QStringLiteral("Blank.ttemplate"));
    ASSERT_TRUE(AppTestSupport::writeDocument(blank, 2));
    auto first = documents.newDocumentFromTemplate(blank, &error);
    auto second = documents.newDocumentFromTemplate(blank, &error);
    ASSERT_TRUE(first && second) << error.toString().toStdString();

    const VTModelPtr theme = first->portfolio()->sharedTheme();
    ASSERT_TRUE(theme);
    EXPECT_NE(theme, listed);
    EXPECT_EQ(theme->originalState(), listed);
    EXPECT_EQ(theme->portfolio(), first->portfolio());
    EXPECT_FALSE(listed->isDocumentTheme());
    for (const VTModelPtr &page : first->portfolio()->models())
        EXPECT_EQ(page->theme(), theme) << "the template's canvases share the one copy";
    const VTModelPtr secondTheme = second->portfolio()->sharedTheme();
    ASSERT_TRUE(secondTheme);
    EXPECT_NE(secondTheme, theme);
    EXPECT_EQ(secondTheme->originalState(), listed);
    EXPECT_FALSE(first->undoManager()->canUndo());

    // Variant 2 copied onto the base shape style in the first window's canvas styles editor.
    auto baseStyle = [](const VTModel &of) {
        PlistDictionary styles;
        of.styleGraphic(ThemeStyle::shape())->addStyle(StyleType::All, styles);
        return styles;
    };
    const PlistDictionary shipped = baseStyle(*listed);
    TavloWindowController *newWindow = AppTestSupport::showWindowOf(windows, *first, QSize(1200, 800));
    auto *newView = qobject_cast<GraphicView *>(newWindow->tavloView());
    ASSERT_TRUE(newView);
    settle();
    ASSERT_TRUE(newView->performCommand(CanvasCommandIds::EditCanvasTheme));
    settle();
    auto *host = newWindow->window()->findChild<ThemeEditorView *>();
    ASSERT_TRUE(host && host->themeEditor());
    const std::shared_ptr<ThemeViewModel> themes = newWindow->viewModel()->themeViewModel.get();
    ASSERT_TRUE(themes);
    ASSERT_EQ(themes->singleTheme(), theme);
    QMenu menu;
    ThemeButtonMenu::fill(menu, themes, ThemeStyle::variant(1));
    auto *copyTo = menu.findChild<QMenu *>(QStringLiteral("copyTo"));
    ASSERT_TRUE(copyTo && !copyTo->actions().isEmpty());
    copyTo->actions().front()->trigger();
    settle();
    const PlistDictionary edited = baseStyle(*theme);
    ASSERT_NE(edited, shipped);
    EXPECT_EQ(baseStyle(*listed), shipped) << "the listed theme is left as shipped";
    EXPECT_EQ(baseStyle(*secondTheme), shipped) << "the other new document is left alone";
    EXPECT_TRUE(first->undoManager()->canUndo()) << "the edit is the new document's";

    QAction *revert = itemNamed(host->themeEditor()->gearMenu(), "revertTheme");
    ASSERT_TRUE(revert);
    EXPECT_TRUE(revert->isEnabled());

    newWindow->window()->activateWindow();
    newView->setFocus();
    settle();
    ASSERT_TRUE(delegate.router().perform(CommandIds::Undo));
    settle();
    EXPECT_EQ(baseStyle(*theme), shipped) << "the window's Undo takes the edit back";
    EXPECT_EQ(first->portfolio()->sharedTheme(), theme);
}

// "Revert to Base Shape Style" on a variant's tile: the variant drops its own styles and looks
// like the base shape style again, also in a theme without an original state; one undo step.
TEST_F(CanvasStylesTest, RevertingAVariantMakesItTheBaseShapeStyle)
{
    const std::shared_ptr<ShapedGraphic> variant = theme->variants().at(1);
    const GraphicPtr base = theme->solidGraphic();
    VFWithoutUndo(undo(), [&] { variant->setFillStyle(variant->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0))); });
    ASSERT_FALSE(variant->inheritsAllStyles());
    ASSERT_FALSE(*variant->fillStyle() == *base->fillStyle());
    showEditor();
    QMenu menu;
    ThemeButtonMenu::fill(menu, model, ThemeStyle::variant(1));
    QAction *revert = menu.findChild<QAction *>(QStringLiteral("revertToBase"));
    ASSERT_TRUE(revert);
    const auto red = variant->fillStyle();
    revert->trigger();
    settle();
    EXPECT_TRUE(variant->inheritsAllStyles());
    EXPECT_TRUE(*variant->fillStyle() == *base->fillStyle());
    EXPECT_EQ(variant->referenceGraphic(), base);
    EXPECT_EQ(theme->variants().at(1), variant) << "the variant keeps its place";
    ASSERT_TRUE(undo()->canUndo());
    undo()->undo();
    settle();
    EXPECT_TRUE(*variant->fillStyle() == *red);
    EXPECT_FALSE(variant->inheritsAllStyles());
    EXPECT_FALSE(undo()->canUndo()) << "one step";
}

// Save Theme As needs one theme that every selected canvas follows: otherwise the editor's and
// the canvas styles section's items are off, and a sheet already open says so and saves nothing.
TEST_F(CanvasStylesTest, SavingTheThemeNeedsOneThemeForTheSelectedCanvases)
{
    showEditor();
    auto content = palette(PaletteType::canvasAppearance, DisplayMode::full);
    auto *section = content->findChild<ThemeSection *>();
    ASSERT_TRUE(section);
    EXPECT_TRUE(itemNamed(editor->gearMenu(), "saveThemeAs")->isEnabled());
    EXPECT_TRUE(itemNamed(section->actionMenu(), "saveAsTheme")->isEnabled());
    SaveThemeAsSheet *sheet = editor->showSaveThemeSheet();
    ASSERT_TRUE(sheet);

    VTModel *unthemed = nullptr;
    VFWithoutUndo(undo(), [&] {
        unthemed = document->portfolio()->addModel();
        unthemed->setThemeScope(1);
        unthemed->setTheme(nullptr);
    });
    ASSERT_FALSE(unthemed->theme());
    window->setSelectedCanvases({canvas->shared_from_this(), unthemed->shared_from_this()});
    model->updatePalette();
    settle();
    EXPECT_FALSE(itemNamed(editor->gearMenu(), "saveThemeAs")->isEnabled()) << "one canvas follows no theme";
    EXPECT_FALSE(itemNamed(section->actionMenu(), "saveAsTheme")->isEnabled());
    sheet->nameField()->setText(QStringLiteral("Harbour"));
    EXPECT_FALSE(sheet->save());
    EXPECT_EQ(sheet->error(), QStringLiteral("The selected canvases do not use one theme."));
    EXPECT_TRUE(sheet->isVisible());
    sheet->reject();
    settle();
}

// A new user has no folder connected for themes: Save As Theme offers their own themes folder,
// which the save makes and connects, and the theme list shows the theme at once.
TEST_F(CanvasStylesTest, ANewUserSavesTheCanvasThemeAndFindsItInTheThemeList)
{
    const QString templates = sandbox.path(QStringLiteral("installed/Templates/UX and UI"));
    ASSERT_TRUE(QDir().mkpath(templates));
    ASSERT_TRUE(AppTestSupport::writeDocument(QDir(templates).filePath(QStringLiteral("Blank.ttemplate")), 1));
    ConnectedFolderRegistry::applicationRegistry().setupDefaultRegistry();
    ConnectedFolderRegistry &registry = *ConnectedFolderRegistry::defaultRegistry();
    ASSERT_TRUE(registry.folderURLs(ConnectedFolderUse::Themes).isEmpty());
    const QString own = ThemeSaving::userThemesFolder();
    ASSERT_FALSE(QFileInfo::exists(own));

    auto content = palette(PaletteType::canvasAppearance, DisplayMode::full);
    auto *section = content->findChild<ThemeSection *>();
    ASSERT_TRUE(section);
    QAction *save = itemNamed(section->actionMenu(), "saveAsTheme");
    ASSERT_TRUE(save && save->isEnabled());
    save->trigger();
    settle();
    auto *sheet = content->findChild<SaveThemeAsSheet *>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    QComboBox *location = sheet->locationPicker();
    ASSERT_TRUE(location);
    ASSERT_EQ(location->count(), 1) << "the user's own themes folder";
    EXPECT_EQ(location->currentText(), QStringLiteral("Themes"));
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Harbour"));
    auto *saveButton = sheet->findChild<QPushButton *>(QStringLiteral("saveThemeSave"));
    ASSERT_TRUE(saveButton);
    saveButton->click();
    settle();
    EXPECT_TRUE(QFileInfo::exists(ThemeSaving::themeFilePath(QStringLiteral("Harbour"), own)));
    EXPECT_EQ(registry.folderURLs(ConnectedFolderUse::Themes), QStringList {QDir::cleanPath(own)});
    EXPECT_TRUE(ThemeManager::shared().themeNamed(QStringLiteral("Harbour"))) << "listed with the custom themes";
    EXPECT_FALSE(content->findChild<SaveThemeAsSheet *>() && content->findChild<SaveThemeAsSheet *>()->isVisible());
}

// The canvas styles' alerts closed from their windows (the window manager's close button,
// Alt+F4) are cancelled, as with Cancel: nothing changes, and each shows again when asked again,
// Remove Overrides with its options. On an X server only: see CanvasStylesOnAnXServer.
TEST_F(CanvasStylesTest, AnAlertClosedFromItsWindowIsCancelledAndShowsAgain)
{
    if (!AppTestSupport::isXServerChild())
        GTEST_SKIP() << "closes a window as a window manager does: runs on an X server";
    auto original = std::make_shared<VTModel>();
    VFWithoutUndo(undo(), [&] {
        original->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 60, 30)), ThemeStyle::shape());
        theme->setOriginalState(original);
        wide->setFillStyle(wide->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0)));
    });
    model->updatePalette();
    auto content = palette(PaletteType::canvasAppearance, DisplayMode::full);
    auto *section = content->findChild<ThemeSection *>();
    ASSERT_TRUE(section);
    const PlistDictionary saved = savedCanvas();

    const struct
    {
        const char *item;
        std::function<QMessageBox *()> shown;
        const char *option; // a widget the alert shows each time, or null
    } rows[] = {
        {"removeOverrides", [section] { return section->removeOverridesAlert()->alert(); }, "includeHiddenLayers"},
        {"revertTheme", [section] { return section->revertThemeCommand()->alert(); }, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.item);
        QAction *item = itemNamed(section->actionMenu(), row.item);
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        settle();
        const QPointer<QMessageBox> alert = row.shown();
        ASSERT_TRUE(alert);
        ASSERT_TRUE(AppTestSupport::waitUntil([&] { return alert && alert->windowHandle() && alert->windowHandle()->isExposed(); }));
        ASSERT_TRUE(WindowManagerClose::request(alert));
        EXPECT_TRUE(AppTestSupport::waitUntil([&] { return !alert; })) << "the alert goes";
        settle();
        EXPECT_EQ(row.shown(), nullptr);
        EXPECT_EQ(savedCanvas(), saved) << "nothing changed";
        EXPECT_FALSE(undo()->canUndo());

        item = itemNamed(section->actionMenu(), row.item);
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        settle();
        QMessageBox *again = row.shown();
        ASSERT_TRUE(again) << "asked again, the alert shows again";
        if (row.option) {
            EXPECT_TRUE(again->findChild<QWidget *>(QString::fromLatin1(row.option))) << "with its options";
        }
        clickAlertButton(again, 1);
        EXPECT_EQ(row.shown(), nullptr);
        EXPECT_EQ(savedCanvas(), saved) << "Cancel";
    }
}

} // namespace

// A new user's theme saved and found again, on a real X server.
TEST(CanvasStylesOnAnXServer, ANewUserSavesTheCanvasThemeAndFindsItInTheThemeList)
{
    AppTestSupport::ensureApplication();
    AppTestSupport::expectPassesOnAnXServer(QStringLiteral("CanvasStylesTest.ANewUserSavesTheCanvasThemeAndFindsItInTheThemeList"));
}

// Closing the canvas styles' alerts from their windows, on a real X server.
TEST(CanvasStylesOnAnXServer, AnAlertClosedFromItsWindowIsCancelledAndShowsAgain)
{
    AppTestSupport::ensureApplication();
    AppTestSupport::expectPassesOnAnXServer(QStringLiteral("CanvasStylesTest.AnAlertClosedFromItsWindowIsCancelledAndShowsAgain"));
}
