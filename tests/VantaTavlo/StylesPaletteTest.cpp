// The styles palette in a document window whose canvas has a theme with three variants, as a
// person uses it: the strip gives the selection a variant, the check box makes it follow or
// ignore the canvas styles, a favourite style is applied by a click, renamed, deleted and
// dragged to another place; each change to the canvas is one undo step that puts the saved
// canvas back exactly, and nothing reaches locked graphics or a read-only document.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Canvas/Overlay/SelectionHudPresenter.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Window/PaletteSidebars.h>

#include <TavloUI/Inspectors/Themes/GraphicThemePickerPalette.h>
#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/Palettes/PaletteWindowData.h>
#include <TavloUI/Inspectors/Themes/StylesPalette.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StylesManager.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

class StylesPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        clearSavedStyles();
        InspectorWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        theme = std::make_shared<VTModel>();
        VFWithoutUndo(undo(), [&] {
            theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
            for (int i = 0; i < 3; ++i)
                theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40 * (i + 1), 40, 20)), ThemeStyle::variant(i));
            canvas->setThemeScope(1);
            canvas->setTheme(theme);
        });
        undo()->removeAllActions();
        themes = window->graphicThemeViewModel.get();
    }
    void TearDown() override { clearSavedStyles(); }
    static void clearSavedStyles()
    {
        for (auto kind : {StylesManager::Kind::Shape, StylesManager::Kind::Line, StylesManager::Kind::Text})
            StylesManager::shared().setStyles(kind, {});
    }
    /// The strip's tile numbered `number` ("1" is the first variant).
    static ThemeStylePreview *preview(QWidget &content, const QString &number)
    {
        for (auto *tile : content.findChildren<ThemeStylePreview *>())
            if (tile->numberText() == number)
                return tile;
        return nullptr;
    }
    static QString title(QWidget &content)
    {
        return content.findChild<QLabel *>(QStringLiteral("useCanvasStylesTitle"))->text();
    }
    static Qt::CheckState checkState(QWidget &content)
    {
        return content.findChild<PaletteCheckBox *>(QStringLiteral("useCanvasStylesCheckBox"))->checkState();
    }

    /// A menu item's title without the dash of a mixed state.
    static QString plainTitle(const QAction *action)
    {
        QString title = action->text();
        if (title.startsWith(MultipleValuesPopUpButton::mixedMark()))
            title.remove(0, MultipleValuesPopUpButton::mixedMark().size());
        return title;
    }
    /// Chooses the item titled `title` of the theme style pop-up `picker`.
    static void choose(MultipleValuesPickerExtended<GraphicPtr> &picker, const QString &title)
    {
        for (QAction *action : picker.itemActions())
            if (plainTitle(action) == title)
                action->trigger();
        settle();
    }

    /// Chooses the item named `name` of the window's Inspectors menu, as a person does.
    void openInspector(const char *name)
    {
        auto *inspectors = controller->window()->findChild<QMenu *>(QStringLiteral("inspectorsMenu"));
        ASSERT_TRUE(inspectors);
        QMetaObject::invokeMethod(inspectors, "aboutToShow");
        QAction *item = controller->window()->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_TRUE(item && item->isEnabled()) << name;
        item->trigger();
        settle();
    }

    VTModelPtr theme;
    std::shared_ptr<GraphicThemeViewModel> themes;
};

TEST_F(StylesPaletteTest, TwoShapesGivenVariantTwoFromTheStripInOneStep)
{
    select({wide, narrow});
    auto content = palette(PaletteType::styles, DisplayMode::full);
    EXPECT_EQ(title(*content), QStringLiteral("Use canvas styles: <b>Base Style (Shape)</b>"));
    EXPECT_EQ(checkState(*content), Qt::Checked);
    const PlistDictionary saved = savedCanvas();
    ThemeStylePreview *second = preview(*content, QStringLiteral("2"));
    ASSERT_TRUE(second);
    second->button()->click();
    settle();
    for (const GraphicPtr &shape : {wide, narrow}) {
        EXPECT_EQ(shape->themeVariantIndex(), 1);
        EXPECT_EQ(shape->referenceGraphic(), theme->variants().at(1));
    }
    EXPECT_EQ(title(*content), QStringLiteral("Use canvas styles: <b>Variant 2</b>"));
    EXPECT_TRUE(second->isMarkedSelected());
    EXPECT_EQ(themes->variantMenuState(1), ThemeMenuState::on);
    EXPECT_EQ(themes->baseStyleMenuState(), ThemeMenuState::off);
    TestPictures::save(content->grab(), QStringLiteral("styles-palette-variant.png"));
    expectOneStepBackTo(saved);

    // Indexes outside the theme's variants change nothing.
    for (int index : {-1, 3}) {
        themes->variantMenuAction(index);
        EXPECT_FALSE(undo()->canUndo()) << index;
    }
}

TEST_F(StylesPaletteTest, AMixedSelectionAndTheCheckBox)
{
    VFWithoutUndo(undo(), [&] {
        wide->setThemeVariantIndex(1);
        theme->applyToGraphic(*wide);
        narrow->setFollowTheme(false);
    });
    select({wide, narrow});
    auto content = palette(PaletteType::styles, DisplayMode::full);
    const MultipleValues<GraphicPtr> &style = themes->style().wrappedValue();
    ASSERT_TRUE(style.isMultiple());
    EXPECT_EQ(*style.multipleSet(), (GraphicThemeViewModel::StyleSet {theme->variants().at(1), GraphicThemeViewModel::ignoreThemePlaceholder()}));
    EXPECT_FALSE(themes->styleIsDisabled());
    EXPECT_EQ(themes->baseStyleMenuState(), ThemeMenuState::off);
    EXPECT_EQ(themes->variantMenuState(1), ThemeMenuState::mixed);
    EXPECT_EQ(themes->ignoresThemeMenuState(), ThemeMenuState::mixed);
    EXPECT_EQ(title(*content), QStringLiteral("Use canvas styles: <b>(mixed selection)</b>"));
    EXPECT_EQ(checkState(*content), Qt::PartiallyChecked);

    // A click on the mixed box makes both follow the base style, in one step.
    const PlistDictionary saved = savedCanvas();
    content->findChild<PaletteCheckBox *>(QStringLiteral("useCanvasStylesCheckBox"))->click();
    settle();
    for (const GraphicPtr &shape : {wide, narrow}) {
        EXPECT_TRUE(shape->followTheme());
        EXPECT_EQ(shape->referenceGraphic(), theme->solidGraphic());
    }
    EXPECT_EQ(checkState(*content), Qt::Checked);
    expectOneStepBackTo(saved);

    // Everything ignoring the theme: the strip is disabled and the box off.
    select({narrow});
    EXPECT_TRUE(themes->styleIsDisabled());
    EXPECT_EQ(themes->ignoresThemeMenuState(), ThemeMenuState::on);
    EXPECT_EQ(title(*content), QStringLiteral("Use canvas styles"));
    EXPECT_EQ(checkState(*content), Qt::Unchecked);
    EXPECT_FALSE(preview(*content, QStringLiteral("1"))->button()->isEnabled());
}

TEST_F(StylesPaletteTest, LockedGraphicsAndReadOnlyDocumentsKeepTheirStyle)
{
    VFWithoutUndo(undo(), [&] { narrow->setIsLocked(true); });
    select({wide, narrow});
    auto content = palette(PaletteType::styles, DisplayMode::full);
    preview(*content, QStringLiteral("3"))->button()->click();
    settle();
    EXPECT_EQ(wide->themeVariantIndex(), 2);
    EXPECT_EQ(narrow->themeVariantIndex(), Graphic::noThemeVariant);
    themes->clearTheme();
    EXPECT_FALSE(wide->followTheme());
    EXPECT_TRUE(narrow->followTheme()) << "a locked graphic keeps following";
    undo()->removeAllActions();

    window->setReadOnly(true);
    themes->updatePalette();
    const PlistDictionary saved = savedCanvas();
    themes->resetTheme();
    themes->variantMenuAction(0);
    themes->clearCanvasSelectionThemeStyleOverrides();
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_TRUE(themes->disabled());
}

// The graphic theme picker: base style, the variants by number, "Ignore Theme"; it shows the
// selection's theme style, writes the chosen one in one step, and reads the display theme.
TEST_F(StylesPaletteTest, TheGraphicThemePickerOffersTheBaseStyleEachVariantAndIgnore)
{
    using Picker = MultipleValuesPickerExtended<GraphicPtr>;
    GraphicThemePickerPalette view(themes);
    auto picker = [&] { return static_cast<Picker *>(view.picker()); };
    auto titles = [&] {
        QStringList shown;
        for (QAction *action : picker()->itemActions())
            shown << (action->isSeparator() ? QStringLiteral("-") : plainTitle(action));
        return shown;
    };
    EXPECT_EQ(titles(), (QStringList {u"Base Canvas Style"_qs, u"Variant 1"_qs, u"Variant 2"_qs, u"Variant 3"_qs,
                                      u"-"_qs, u"Ignore Theme"_qs}));

    VFWithoutUndo(undo(), [&] {
        wide->setThemeVariantIndex(1);
        theme->applyToGraphic(*wide);
    });
    select({wide});
    ASSERT_TRUE(picker()->selectedItem());
    EXPECT_EQ(picker()->selectedItem()->text(), QStringLiteral("Variant 2"));
    EXPECT_TRUE(picker()->isEnabled());

    // Variant 2 and a graphic ignoring the theme: mixed, still enabled; a choice writes both.
    VFWithoutUndo(undo(), [&] { narrow->setFollowTheme(false); });
    select({wide, narrow});
    EXPECT_EQ(picker()->selectedItem(), picker()->mixedItem());
    EXPECT_TRUE(picker()->isEnabled());
    const PlistDictionary saved = savedCanvas();
    choose(*picker(), QStringLiteral("Variant 3"));
    for (const GraphicPtr &shape : {wide, narrow}) {
        EXPECT_TRUE(shape->followTheme());
        EXPECT_EQ(shape->themeVariantIndex(), 2);
    }
    EXPECT_EQ(picker()->selectedItem()->text(), QStringLiteral("Variant 3"));
    expectOneStepBackTo(saved);
    ASSERT_EQ(picker()->selectedItem(), picker()->mixedItem()) << "undo shows the mixed selection again";
    choose(*picker(), QStringLiteral("Ignore Theme"));
    EXPECT_FALSE(wide->followTheme());
    EXPECT_FALSE(narrow->followTheme());
    undo()->undo();

    // The display theme's variants replace the canvas's.
    auto shown = std::make_shared<VTModel>();
    VFWithoutUndo(undo(), [&] {
        shown->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        shown->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40, 40, 20)), ThemeStyle::variant(0));
    });
    window->displayTheme.set(shown);
    themes->updatePalette();
    EXPECT_EQ(titles(), (QStringList {u"Base Canvas Style"_qs, u"Variant 1"_qs, u"-"_qs, u"Ignore Theme"_qs}));
    window->displayTheme.set(std::weak_ptr<VTModel>());
    themes->updatePalette();

    // A read-only document shows the style but cannot change it.
    window->setReadOnly(true);
    themes->updatePalette();
    EXPECT_FALSE(picker()->isEnabled());
    TestPictures::save(view.grab(), QStringLiteral("graphic-theme-picker.png"));
}

// The context palette ("Properties" of Window > Inspectors) shows the selection's theme style
// beside its styles button: choosing a variant there is one step, passes by locked graphics
// and is not offered in a read-only document.
TEST_F(StylesPaletteTest, TheContextPalettesStylesRowGivesTheSelectionAVariant)
{
    using Picker = MultipleValuesPickerExtended<GraphicPtr>;
    PaletteWindowDataManager::shared().setWindows({});
    delegate.hooks().frontWindowController = [this] { return controller; };
    // The sidebar's styles palettes stand behind other tabs and the selection HUD stays away:
    // only the row shows the theme style.
    PreferencesController::inspectorHUDActivationPreference()->setEnumeratedValue(SelectionHudPresenter::Never);
    const auto restoreHud = qScopeGuard([] {
        PreferencesController::inspectorHUDActivationPreference()->setEnumeratedValue(SelectionHudPresenter::OnSelection);
    });
    PaletteModel &layout = controller->paletteSidebars()->paletteModel();
    for (const PaletteContainerGroupPtr &place : {layout.rightSidebar(), layout.leftSidebar(), layout.rulerBar()})
        for (const PaletteContainerPtr &column : place ? place->containers() : PaletteContainerList {})
            for (const PaletteGroupPtr &group : column->paletteGroups())
                for (const PalettePtr &other : group->palettes())
                    if (group->selectedType() == PaletteType::styles && other->type() != PaletteType::styles)
                        group->setSelectedType(other->type());
    select({wide, narrow});
    openInspector("inspector.smart");
    if (HasFatalFailure())
        return;
    ContextPalette *context = nullptr;
    for (PaletteWindow *floating : PaletteWindow::paletteWindows())
        if (!context)
            context = floating->findChild<ContextPalette *>();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->isVisible());
    struct CloseFloating
    {
        ~CloseFloating()
        {
            for (PaletteWindow *floating : PaletteWindow::paletteWindows())
                floating->close();
            settle();
            PaletteWindowDataManager::shared().setWindows({});
        }
    } closeFloating;
    // The window opens as tall as the palette's rows: the styles row shows in it.
    QWidget *floating = context->window();
    auto *stylesRow = context->findChild<QWidget *>(QStringLiteral("contextRow.styles"));
    ASSERT_TRUE(stylesRow);
    EXPECT_TRUE(stylesRow->isVisible());
    const QRect rowArea(stylesRow->mapTo(floating, QPoint(0, 0)), stylesRow->size());
    EXPECT_FALSE(rowArea.isEmpty());
    EXPECT_TRUE(floating->rect().contains(rowArea)) << "row at " << rowArea.y() << ", window " << floating->height();
    const QImage shot = floating->grab().toImage();
    TestPictures::save(shot, QStringLiteral("properties-window.png"));
    const QImage row = shot.copy(rowArea);
    const bool drawn = [&] {
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x)
                if (row.pixel(x, y) != row.pixel(0, 0))
                    return true;
        return false;
    }();
    EXPECT_TRUE(drawn) << "the row's area is blank";
    // The row's pop-up, found again after each refresh of the palette's rows.
    auto picker = [&]() -> Picker * {
        auto *row = context->findChild<QWidget *>(QStringLiteral("contextRow.styles"));
        auto *shown = row ? row->findChild<GraphicThemePickerPalette *>() : nullptr;
        return shown ? static_cast<Picker *>(shown->picker()) : nullptr;
    };
    ASSERT_TRUE(picker());
    ASSERT_TRUE(picker()->selectedItem());
    EXPECT_EQ(picker()->selectedItem()->text(), QStringLiteral("Base Canvas Style"));
    EXPECT_TRUE(picker()->isEnabled());

    const PlistDictionary saved = savedCanvas();
    choose(*picker(), QStringLiteral("Variant 2"));
    for (const GraphicPtr &shape : {wide, narrow}) {
        EXPECT_TRUE(shape->followTheme());
        EXPECT_EQ(shape->themeVariantIndex(), 1);
        EXPECT_EQ(shape->referenceGraphic(), theme->variants().at(1));
    }
    EXPECT_EQ(picker()->selectedItem()->text(), QStringLiteral("Variant 2"));
    expectOneStepBackTo(saved);
    EXPECT_EQ(picker()->selectedItem()->text(), QStringLiteral("Base Canvas Style"));

    // The row follows the selection's style when another control changes it (the canvas
    // styles' "Apply Variant 3 to Canvas Selection") and when the selection changes.
    window->themeViewModel.get()->applyToCanvasSelection(ThemeStyle::variant(2));
    auto shows = [&](const QString &title) {
        return picker() && picker()->selectedItem() && picker()->selectedItem()->text() == title;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(QStringLiteral("Variant 3")); }, 2000));
    undo()->undo();
    settle();
    VFWithoutUndo(undo(), [&] {
        narrow->setThemeVariantIndex(2);
        theme->applyToGraphic(*narrow);
    });
    select({narrow});
    ASSERT_TRUE(picker());
    EXPECT_EQ(picker()->selectedItem()->text(), QStringLiteral("Variant 3"));

    // A locked shape keeps its style; with only locked shapes the pop-up is off.
    VFWithoutUndo(undo(), [&] { narrow->setIsLocked(true); });
    select({wide, narrow});
    choose(*picker(), QStringLiteral("Ignore Theme"));
    EXPECT_FALSE(wide->followTheme());
    EXPECT_TRUE(narrow->followTheme());
    EXPECT_EQ(narrow->themeVariantIndex(), 2);
    undo()->undo();
    settle();
    select({narrow});
    EXPECT_FALSE(picker()->isEnabled());

    // A read-only document shows the style and offers no choice.
    window->setReadOnly(true);
    select({wide});
    ASSERT_TRUE(picker());
    EXPECT_EQ(picker()->selectedItem()->text(), QStringLiteral("Base Canvas Style"));
    EXPECT_FALSE(picker()->isEnabled());
    undo()->removeAllActions();
    const PlistDictionary readOnly = savedCanvas();
    choose(*picker(), QStringLiteral("Variant 1"));
    EXPECT_EQ(savedCanvas(), readOnly);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(StylesPaletteTest, AFavouriteStyleIsAppliedRenamedDeletedAndReordered)
{
    VFWithoutUndo(undo(), [&] {
        narrow->setFillStyle(narrow->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0)));
    });
    const GraphicPtr red = StylesManager::shared().copyStyleFrom(*narrow, QStringLiteral("Red"));
    ASSERT_TRUE(red);
    select({wide});
    auto content = palette(PaletteType::styles, DisplayMode::medium);
    EXPECT_EQ(content->findChild<QWidget *>(QStringLiteral("favoriteStylesList"))->height(), 146);
    auto items = content->findChildren<SavedStyleItem *>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front()->toolTip(), QStringLiteral("Red"));

    // A click applies it: one step, undone exactly.
    const PlistDictionary saved = savedCanvas();
    QTest::mouseClick(items.front(), Qt::LeftButton);
    settle();
    EXPECT_EQ(wide->fillStyle()->color(), VTColor::srgb(1, 0, 0));
    expectOneStepBackTo(saved);

    // Renamed through the sheet; the empty name is stored as typed.
    items.front()->rename();
    auto *sheet = content->window()->findChild<QDialog *>(QStringLiteral("styleNameSheet"));
    ASSERT_TRUE(sheet);
    auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("styleNameField"));
    EXPECT_EQ(field->text(), QStringLiteral("Red"));
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(red->graphicName(), QStringLiteral("Red")) << "Return saves nothing";
    // Save is announced as a change of the saved styles, which writes the styles document.
    int announced = 0;
    const int observer = StylesManager::shared().addChangeObserver([&](const StylesManager &) { ++announced; });
    field->setText(QStringLiteral("Scarlet"));
    sheet->findChild<QPushButton *>(QStringLiteral("saveStyleName"))->click();
    settle();
    EXPECT_EQ(red->graphicName(), QStringLiteral("Scarlet"));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(content->findChildren<SavedStyleItem *>().front()->toolTip(), QStringLiteral("Scarlet"));
    items.front()->rename();
    sheet = content->window()->findChild<QDialog *>(QStringLiteral("styleNameSheet"));
    ASSERT_TRUE(sheet);
    field = sheet->findChild<QLineEdit *>(QStringLiteral("styleNameField"));
    EXPECT_EQ(field->text(), QStringLiteral("Scarlet"));
    field->clear();
    sheet->findChild<QPushButton *>(QStringLiteral("saveStyleName"))->click();
    settle();
    StylesManager::shared().removeChangeObserver(observer);
    EXPECT_EQ(red->graphicName(), QString());
    EXPECT_EQ(announced, 2);

    // Dragging over the others moves the dragged style live; a line style's drag moves nothing.
    GraphicList four;
    for (const char *name : {"A", "B", "C", "D"})
        four.push_back(StylesManager::shared().copyStyleFrom(*wide, QString::fromLatin1(name)));
    StylesManager::shared().setShapeStyles(four);
    settle();
    auto tile = [&](const GraphicPtr &style) {
        for (auto *item : content->findChildren<SavedStyleItem *>())
            if (item->style() == style)
                return item;
        return static_cast<SavedStyleItem *>(nullptr);
    };
    auto enter = [&](const GraphicPtr &over, const QString &type) {
        QMimeData data;
        data.setData(type, QByteArray::number(42));
        QDragEnterEvent event(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(tile(over), &event);
        settle();
    };
    auto *styles = content->findChild<StylesPalette *>(QString(), Qt::FindDirectChildrenOnly);
    StylesPalette *shown = styles ? styles : qobject_cast<StylesPalette *>(content.get());
    ASSERT_TRUE(shown);
    // The tiles stay the same widgets while the list is reordered under them: the dragged
    // tile is still in its own mouse move, inside the drag, and the entered one in its event.
    const QPointer<SavedStyleItem> dragged(tile(four[0]));
    const QPointer<SavedStyleItem> entered(tile(four[1]));
    shown->setDragging(four[0]);
    enter(four[1], StyleDragTypes::forMode(StylesPaletteMode::shape));
    EXPECT_EQ(StylesManager::shared().shapeStyles(), (GraphicList {four[1], four[0], four[2], four[3]}));
    EXPECT_TRUE(dragged && entered) << "a reorder keeps the tiles";
    EXPECT_EQ(tile(four[0]), dragged.data());
    ASSERT_TRUE(dragged && entered);
    EXPECT_LT(entered->x(), dragged->x()) << "the tiles are laid out in the new order";
    enter(four[2], StyleDragTypes::forMode(StylesPaletteMode::shape));
    EXPECT_EQ(StylesManager::shared().shapeStyles(), (GraphicList {four[1], four[2], four[0], four[3]}));
    enter(four[3], StyleDragTypes::forMode(StylesPaletteMode::line));
    EXPECT_EQ(StylesManager::shared().shapeStyles(), (GraphicList {four[1], four[2], four[0], four[3]}));
    EXPECT_EQ(relocatedStyles(four, 3, 1), (GraphicList {four[0], four[3], four[1], four[2]}));

    // A drag started by the mouse on C: passing over D moves C after it, and C's tile, which
    // started the drag, lives on through it.
    const QPointer<SavedStyleItem> source(tile(four[2]));
    bool passed = false;
    QTimer::singleShot(0, [&] {
        enter(four[3], StyleDragTypes::forMode(StylesPaletteMode::shape));
        passed = bool(source);
        QDrag::cancel();
    });
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), source->mapToGlobal(QPointF(40, 40)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(source, &move);
    settle();
    EXPECT_TRUE(passed);
    EXPECT_EQ(StylesManager::shared().shapeStyles(), (GraphicList {four[1], four[0], four[3], four[2]}));
    EXPECT_EQ(tile(four[2]), source.data());

    // Delete from the tile's menu.
    tile(four[1])->contextMenu()->findChild<QAction *>(QStringLiteral("deleteStyle"))->trigger();
    settle();
    EXPECT_EQ(StylesManager::shared().shapeStyles().size(), 3u);
    EXPECT_EQ(content->findChildren<SavedStyleItem *>().size(), 3);
}

// A right click on a favourite style in the window's sidebar opens the tile's menu, Delete and
// Rename, and the tile's border is blue and four pixels wide until the menu closes, with a choice
// or without one.
TEST_F(StylesPaletteTest, ARightClickOnAFavouriteStyleOpensItsMenuAndMarksTheTileUntilItCloses)
{
    const GraphicPtr kept = StylesManager::shared().copyStyleFrom(*wide, QStringLiteral("Kept"));
    const GraphicPtr doomed = StylesManager::shared().copyStyleFrom(*narrow, QStringLiteral("Doomed"));
    ASSERT_TRUE(kept && doomed);
    select({wide});
    // Opened from the window's Inspectors menu.
    delegate.hooks().frontWindowController = [this] { return controller; };
    openInspector("inspector.styles");
    if (HasFatalFailure())
        return;
    const auto closePopover = qScopeGuard([] {
        if (QWidget *popover = QApplication::activePopupWidget())
            popover->close();
        settle();
    });
    const auto tile = [&](const GraphicPtr &style) -> SavedStyleItem * {
        for (QWidget *shown : QApplication::topLevelWidgets())
            for (auto *item : shown->findChildren<SavedStyleItem *>())
                if (item->style() == style && item->isVisible())
                    return item;
        return nullptr;
    };
    SavedStyleItem *item = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (item = tile(doomed)) != nullptr; }, 3000)) << "the tile shows";
    const auto border = [&] {
        item->repaint();
        return item->grab().toImage().pixelColor(item->width() / 2, 1);
    };
    const QColor plain = border();

    const auto rightClick = [&] {
        QTest::mouseClick(item, Qt::RightButton, {}, item->rect().center());
        settle();
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    QMenu *menu = rightClick();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu, item->contextMenu()) << "the tile's own menu, not one of the palette or the window";
    QStringList items;
    for (QAction *action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList {QStringLiteral("Delete"), QStringLiteral("Rename")}));
    EXPECT_TRUE(item->isMenuPresented());
    const QColor marked = border();
    EXPECT_GT(marked.blue(), 200);
    EXPECT_LT(marked.red(), 60) << "blue while the menu is open";
    // Closed without a choice.
    QTest::keyClick(menu, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(item->isMenuPresented());
    EXPECT_EQ(border(), plain);
    EXPECT_EQ(StylesManager::shared().shapeStyles().size(), 2u);

    // With the keyboard: Tab gives the tile the keyboard, and the menu key or Shift+F10 asks
    // for the same menu without a right press. It opens at the tile, wherever the pointer rests.
    // The palette is brought where the whole menu fits on the screen beside the tile.
    QWidget *shelf = item->window();
    shelf->move(shelf->pos() - item->mapToGlobal(QPoint(0, 0)) + QPoint(100, 100));
    settle();
    const QRect tileOnScreen(item->mapToGlobal(QPoint(0, 0)), item->size());
    QCursor::setPos(tileOnScreen.bottomRight() + QPoint(300, 200));
    for (const auto &[key, modifiers, name] : {std::tuple {Qt::Key_Menu, Qt::KeyboardModifiers(), "the menu key"},
                                               std::tuple {Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier), "Shift+F10"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(AppTestSupport::tabTo(item)) << "Tab reaches the tile";
        AppTestSupport::pressInWindowOf(item, key, modifiers);
        EXPECT_EQ(qobject_cast<QMenu *>(QApplication::activePopupWidget()), item->contextMenu());
        EXPECT_TRUE(item->isMenuPresented());
        EXPECT_TRUE(tileOnScreen.contains(item->contextMenu()->pos()))
            << "the menu opens at the tile, not at the pointer: " << item->contextMenu()->pos().x() << ","
            << item->contextMenu()->pos().y();
        item->contextMenu()->close();
        settle();
    }

    // Delete, chosen as a person chooses it; a right click opens the menu where it pressed.
    menu = rightClick();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->pos(), tileOnScreen.center()) << menu->pos().x() << "," << menu->pos().y();
    QAction *remove = menu->actions().front();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
    settle();
    EXPECT_EQ(StylesManager::shared().shapeStyles(), (GraphicList {kept}));
    EXPECT_FALSE(tile(doomed));
}

TEST_F(StylesPaletteTest, TheKindFollowsTheSelectionAndDeleteAllEmptiesOnlyItsKind)
{
    std::shared_ptr<LineGraphic> line;
    VFWithoutUndo(undo(), [&] {
        line = LineGraphic::make({QPointF(100, 300), QPointF(300, 300)});
        canvas->addGraphic(line, canvas->layerAtIndex(0));
    });
    StylesManager::shared().copyStyleFrom(*line, QStringLiteral("Dashed"));
    StylesManager::shared().copyStyleFrom(*wide, QStringLiteral("Plain"));
    auto content = palette(PaletteType::styles, DisplayMode::full);
    auto *shown = qobject_cast<StylesPalette *>(content.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(content->findChild<QWidget *>(QStringLiteral("favoriteStylesList"))->height(), 266);
    select({line});
    EXPECT_EQ(themes->stylesPaletteMode(), StylesPaletteMode::line);
    EXPECT_EQ(shown->deleteAllAction()->text(), QStringLiteral("Delete All Favorite Line Styles"));
    select({line, wide});
    EXPECT_EQ(themes->stylesPaletteMode(), StylesPaletteMode::line) << "a mixed selection keeps the kind";

    // The Role menu offers the roles of what is selected.
    select({line});
    GraphicThemeStylePicker *picker = content->findChild<GraphicThemeStylePicker *>();
    emit picker->gearMenu()->aboutToShow();
    QMenu *roles = picker->gearMenu()->findChild<QMenu *>(QStringLiteral("roleMenu"));
    ASSERT_TRUE(roles);
    for (QAction *action : roles->actions()) {
        if (action->isSeparator())
            continue;
        const bool lineRole = action->text() == QStringLiteral("Line") || action->text() == QStringLiteral("Connection");
        EXPECT_EQ(action->isEnabled(), lineRole) << action->text().toStdString();
    }

    // Delete All on the line kind leaves the shape styles.
    shown->deleteAllAction()->trigger();
    QMessageBox *alert = shown->deleteAllAlert()->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Delete All Favorite Line Styles"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("This cannot be undone."));
    for (QAbstractButton *button : alert->buttons())
        if (button->text() == QStringLiteral("Delete All"))
            button->click();
    settle();
    EXPECT_TRUE(StylesManager::shared().lineStyles().empty());
    EXPECT_EQ(StylesManager::shared().shapeStyles().size(), 1u);
    EXPECT_EQ(content->findChild<QLabel *>(QStringLiteral("noStylesSaved"))->text(), QStringLiteral("No line styles saved"));
    EXPECT_FALSE(shown->deleteAllAction()->isEnabled());

    // The kind picker switches every styles palette of the window.
    auto other = palette(PaletteType::styles, DisplayMode::full);
    themes->setStylesPaletteMode(StylesPaletteMode::text);
    settle();
    EXPECT_EQ(other->findChild<QLabel *>(QStringLiteral("noStylesSaved"))->text(), QStringLiteral("No text styles saved"));
    TestPictures::save(content->grab(), QStringLiteral("styles-palette-empty.png"));
}

TEST_F(StylesPaletteTest, TheThemeEditorAsSourceDisablesTheThemeStyles)
{
    select({wide});
    window->setInspectorSource(GraphicInspectorSource::ThemeEditor);
    themes->updatePalette();
    EXPECT_TRUE(themes->style().wrappedValue().isNone());
    EXPECT_TRUE(themes->role().wrappedValue().isNone());
    EXPECT_TRUE(themes->disabled());
}

} // namespace
