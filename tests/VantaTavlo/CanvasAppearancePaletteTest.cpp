// The canvas appearance palette in a document window as a person uses it: its six groups in
// every display mode, the default magnets (mixed over two canvases, written to both, applied
// to the selected shapes or every shape of the canvases after a confirmation, locked shapes
// kept), the canvas styles' default lines and connections, the canvas fill given back from the
// canvas styles, and continuous automatic layout over several canvases.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>

#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Inspectors/CanvasAppearance/CanvasAppearancePalette.h>
#include <TavloUI/Inspectors/CanvasAppearance/LineStyleSection.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagnetSet.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Adds to the inspector window what the palette tests share: the view model behind the palette, a
// way to select several canvases, canvas styles with known default lines, and a search for the
// confirmation alert. Preparations run inside VFWithoutUndo so that the undo steps a test counts
// come from the edits it makes.
class CanvasAppearancePaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        // A fatal failure in the base set-up returns from that function but not from this one.
        // Without this check the next line could use a window that was never made.
        if (HasFatalFailure())
            return;
        appearance = window->canvasAppearanceViewModel.get();
    }
    std::unique_ptr<QWidget> palette(DisplayMode mode = DisplayMode::full) const
    {
        // The base class has a function of the same name, which this one hides, so the call has to
        // be qualified.
        return InspectorWindowFixture::palette(PaletteType::canvasAppearance, mode);
    }
    VTModel *addCanvas()
    {
        VTModel *added = nullptr;
        VFWithoutUndo(undo(), [&] { added = document->portfolio()->addModel(); });
        return added;
    }
    void selectCanvases(const std::vector<VTModel *> &canvases)
    {
        std::vector<VTModelPtr> shared;
        // The window takes shared pointers, while the tests hold plain ones into the document's
        // portfolio.
        for (VTModel *c : canvases)
            shared.push_back(c->shared_from_this());
        window->setSelectedCanvases(shared);
        // The palettes are brought up to date and pending events handled here, so a test can read
        // the view model straight after selecting.
        window->updateCanvasPalettes();
        settle();
    }
    /// Gives the canvas canvas styles of its own with a default line and connection.
    VTModelPtr giveTheme(VTModel &target, VTLineType lineType)
    {
        auto theme = std::make_shared<VTModel>();
        VFWithoutUndo(undo(), [&] {
            auto line = LineGraphic::make({QPointF(0, 0), QPointF(50, 0)});
            line->setLineType(lineType);
            theme->addThemeGraphic(line, ThemeStyle::line());
            // The connection keeps the line type a new line has; the one passed in goes to the
            // default line above it.
            theme->addThemeGraphic(LineGraphic::make({QPointF(0, 20), QPointF(50, 20)}), ThemeStyle::connection());
            target.setThemeScope(1);
            target.setTheme(theme);
        });
        // Clears whatever is on the undo stack, so a test that follows with an edit can expect
        // that edit to be the first step.
        undo()->removeAllActions();
        // Read back from the canvas, so that tests work on the styles the canvas really uses.
        return target.theme();
    }
    // The cast is to a reference, so a graphic that has no magnets throws instead of giving a
    // misleading tag.
    static int magnetTag(const GraphicPtr &graphic) { return dynamic_cast<VTMagneticGraphic &>(*graphic).magnetTag(); }
    // Finds the alert by object name among the top-level windows. A closed box may still be in
    // that list until it is deleted, so hidden ones are passed over, and null means that no alert
    // is showing.
    static QMessageBox *shownAlert()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("applyMagnetsAlert") && top->isVisible())
                return qobject_cast<QMessageBox *>(top);
        return nullptr;
    }

    std::shared_ptr<CanvasAppearanceViewModel> appearance;
};

// The names of the palette's direct children are read in child order, and six groups with five
// dividers between them make eleven names. The same list must come out in all four display modes.
TEST_F(CanvasAppearancePaletteTest, SixGroupsPartedByDividersInEveryDisplayMode)
{
    for (DisplayMode mode : {DisplayMode::full, DisplayMode::medium, DisplayMode::hud, DisplayMode::smart}) {
        SCOPED_TRACE(DisplayModes::rawValue(mode).toStdString());
        auto content = palette(mode);
        ASSERT_TRUE(qobject_cast<CanvasAppearancePalette *>(content.get()));
        QStringList order;
        // Layouts are children too but not widgets, and helper widgets may have no name; both are
        // left out of the comparison.
        for (QObject *child : content->children())
            if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->objectName().isEmpty())
                order << widget->objectName();
        EXPECT_EQ(order, (QStringList {"themeSection", "paletteDivider", "canvasFillGroup", "paletteDivider",
                                       "defaultConnectionsSection", "paletteDivider", "defaultLinesSection", "paletteDivider",
                                       "defaultMagnetsGroup", "paletteDivider", "autoLayoutGroup"}));
        TestPictures::save(content->grab(), QStringLiteral("canvas-appearance-palette-%1.png").arg(DisplayModes::rawValue(mode)));
    }
    // The colour palette belongs to the whole application, so it is kept and put back, or later
    // tests would run in dark colours.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    TestPictures::save(palette()->grab(), QStringLiteral("canvas-appearance-palette-full-dark.png"));
    QApplication::setPalette(original);
}

// Goes from writing the setting to applying it, and relies on the order: the undo brings the first
// canvas back to set 1, and that 1 is what the shapes must carry in the later steps.
TEST_F(CanvasAppearancePaletteTest, DefaultMagnetsAreWrittenToEverySelectedCanvasAndApplied)
{
    VTModel *second = addCanvas();
    VFWithoutUndo(undo(), [&] {
        // Different sets on the two canvases make the mixed value that the view model must report.
        canvas->appearanceSettings()->setDefaultMagnetSet(1);
        second->appearanceSettings()->setDefaultMagnetSet(2);
    });
    selectCanvases({canvas, second});
    EXPECT_TRUE(appearance->magnetSet().wrappedValue().isMultiple());
    auto content = palette();
    const PlistDictionary before = savedCanvas();
    // Entry 0 is none, so entry 2 stands for set 2. The second canvas has that set already; the
    // first changes from 1 to 2.
    pick(*content, "defaultMagnetsPicker", 2); // none, then the cardinal sets from 1
    EXPECT_EQ(canvas->appearanceSettings()->defaultMagnetSet(), 2);
    EXPECT_EQ(second->appearanceSettings()->defaultMagnetSet(), 2);
    ASSERT_TRUE(undo()->canUndo());
    // One undo must restore both canvases, to 1 and 2, and leave the saved canvas equal to what it
    // was before the pick.
    undo()->undo();
    settle();
    EXPECT_EQ(canvas->appearanceSettings()->defaultMagnetSet(), 1);
    EXPECT_EQ(second->appearanceSettings()->defaultMagnetSet(), 2);
    EXPECT_EQ(savedCanvas(), before);

    // Several canvases: the command and its confirmation name them, and count them.
    QAction *all = menuItem(*content, "defaultMagnetsGearMenu", QStringLiteral("Apply This to All Shapes"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->text(), QStringLiteral("Apply This to All Shapes on the Selected Canvases"));
    all->trigger();
    settle();
    QMessageBox *alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Apply this magnet configuration to all shapes on the selected canvases?"));
    EXPECT_EQ(alert->buttons().front()->text(), QStringLiteral("Apply to 2 Canvases"));
    // The tags are noted while the alert is open, to show that cancelling changes none of them.
    const int wideTag = magnetTag(wide);
    const int narrowTag = magnetTag(narrow);
    for (QAbstractButton *button : alert->buttons())
        if (button->text() == QStringLiteral("Cancel")) {
            button->click();
            // Leaves the loop at once, because the click closes the box whose buttons are being
            // visited.
            break;
        }
    settle();
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(magnetTag(wide), wideTag) << "cancelled: nothing applied";

    // One canvas: the selected shapes, then every shape; a locked one keeps its magnets.
    selectCanvases({canvas});
    // Locked without an undo step and before the snapshot below, so that stepping back after the
    // apply does not meet the lock as a change of its own.
    VFWithoutUndo(undo(), [&] { narrow->setIsLocked(true); });
    select({wide, narrow});
    QAction *selected = menuItem(*content, "defaultMagnetsGearMenu", QStringLiteral("Apply This to the Selected Shapes"));
    ASSERT_TRUE(selected && selected->isEnabled());
    const PlistDictionary unapplied = savedCanvas();
    selected->trigger();
    settle();
    EXPECT_EQ(magnetTag(wide), 1);
    EXPECT_EQ(magnetTag(narrow), narrowTag) << "a locked shape keeps its magnets";
    // The apply must be undone in one step. That also gives the unlocked shape its old magnets
    // back, so the next apply has something to change again.
    expectOneStepBackTo(unapplied);

    // With nothing selected the command for selected shapes must be disabled, while the one for
    // the whole canvas stays available.
    select({});
    EXPECT_FALSE(menuItem(*content, "defaultMagnetsGearMenu", QStringLiteral("Apply This to the Selected Shapes"))->isEnabled());
    // Looked up again, because its wording depends on how many canvases are selected: it named the
    // selected canvases before and names a single canvas now.
    all = menuItem(*content, "defaultMagnetsGearMenu", QStringLiteral("Apply This to All Shapes"));
    ASSERT_TRUE(all && all->isEnabled());
    EXPECT_EQ(all->text(), QStringLiteral("Apply This to All Shapes on Canvas"));
    all->trigger();
    settle();
    alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Apply this magnet configuration to all shapes on the canvas?"));
    QAbstractButton *apply = alert->buttons().front();
    EXPECT_EQ(apply->text(), QStringLiteral("Apply"));
    apply->click();
    settle();
    EXPECT_EQ(magnetTag(wide), 1);
    EXPECT_EQ(magnetTag(narrow), narrowTag);
    expectOneStepBackTo(unapplied);

    // A read-only document offers nothing to apply and keeps its settings.
    window->setReadOnly(true);
    window->updateCanvasPalettes();
    EXPECT_FALSE(menuItem(*content, "defaultMagnetsGearMenu", QStringLiteral("Apply This to All Shapes"))->isEnabled());
    // Writes through the view model's binding and not through a control, so it is the model side
    // that has to refuse the 3 and keep the 1.
    appearance->magnetSet().setWrappedValue(MultipleValues<int>::one(3));
    EXPECT_EQ(canvas->appearanceSettings()->defaultMagnetSet(), 1);
    // Made writable again before the fixture is taken down.
    window->setReadOnly(false);
}

TEST_F(CanvasAppearancePaletteTest, DefaultLinesAndConnectionsEditTheCanvasStylesLines)
{
    auto content = palette();
    // Without canvas styles of its own the canvas has no default line to edit, so the section's
    // view model must offer an empty list.
    EXPECT_TRUE(appearance->lineViewModel()->inspectedGraphics().empty()) << "a canvas without canvas styles of its own";
    const VTModelPtr theme = giveTheme(*canvas, VTLineType::Straight);
    ASSERT_TRUE(theme && theme->lineGraphic() && theme->connectionLineGraphic());
    // The styles were set behind the palette's back, so it has to be told to look again before the
    // view models can show the new lines.
    window->updateCanvasPalettes();
    settle();
    EXPECT_EQ(appearance->lineViewModel()->inspectedGraphics(), GraphicList {theme->lineGraphic()});
    EXPECT_EQ(appearance->connectionViewModel()->inspectedGraphics(), GraphicList {theme->connectionLineGraphic()});

    auto *lines = content->findChild<QWidget *>(QStringLiteral("defaultLinesSection"));
    ASSERT_TRUE(lines);
    // The search starts from this section, because the connections section has a picker with the
    // same name.
    pick(*lines, "lineTypePicker", 1);
    auto *defaultLine = dynamic_cast<LineGraphic *>(theme->lineGraphic().get());
    auto *connection = dynamic_cast<LineGraphic *>(theme->connectionLineGraphic().get());
    // The picker lists the line types in the order of allCases, so entry 1 has to give the type at
    // index 1.
    EXPECT_EQ(defaultLine->lineType(), allCases<VTLineType>().at(1));
    EXPECT_EQ(connection->lineType(), VTLineType::Straight) << "the connection is a section of its own";
    ASSERT_TRUE(undo()->canUndo());
    undo()->undo();
    settle();
    EXPECT_EQ(defaultLine->lineType(), VTLineType::Straight);

    // Each section's button opens the whole line palette for its line.
    for (const auto &[section, type] : {std::pair {"defaultLinesSection", PaletteType::canvasAppearanceLines},
                                        std::pair {"defaultConnectionsSection", PaletteType::canvasAppearanceConnections}}) {
        SCOPED_TRACE(section);
        auto *button = content->findChild<QWidget *>(QString::fromLatin1(section))->findChild<PalettePopoverButton *>();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->palette()->type(), type);
        button->tap();
        settle();
        // The button remembers the popover it opened last; the tap must have made one before its
        // contents can be searched.
        ASSERT_TRUE(button->lastPopover());
        auto *popover = button->lastPopover()->findChild<CanvasAppearanceLinePalettePopover *>();
        ASSERT_TRUE(popover);
        EXPECT_GE(popover->findChild<QWidget *>(QStringLiteral("linePaletteContents"))->minimumWidth(),
                  CanvasAppearanceLinePalettePopover::minimumContentWidth);
        // Closed before the next section is tried, so that its popover opens with no other in the
        // way.
        button->lastPopover()->close();
        settle();
    }

    window->setReadOnly(true);
    window->updateCanvasPalettes();
    // As with the magnets, the value is set past the controls, and the line must still be straight
    // afterwards.
    appearance->lineViewModel()->lineType().setWrappedValue(MultipleValues<VTLineType>::one(allCases<VTLineType>().at(1)));
    EXPECT_EQ(defaultLine->lineType(), VTLineType::Straight) << "a read-only document keeps its canvas styles";
    window->setReadOnly(false);
}

// Undo and redo go through the command router, the way a menu would send them. After an undo the
// line, the view model and the text in the picker must all agree, since the picker could go stale
// while the line is already right.
TEST_F(CanvasAppearancePaletteTest, DefaultLineSectionsShowTheCanvasStylesLinesAfterUndo)
{
    const VTModelPtr theme = giveTheme(*canvas, VTLineType::Straight);
    window->updateCanvasPalettes();
    auto content = palette();
    CommandRouter &router = delegate.router();
    struct Case
    {
        const char *section;
        GraphicPtr line;
        std::shared_ptr<LineStyleViewModel> viewModel;
    };
    for (const Case &c : {Case {"defaultLinesSection", theme->lineGraphic(), appearance->lineViewModel()},
                          Case {"defaultConnectionsSection", theme->connectionLineGraphic(), appearance->connectionViewModel()}}) {
        SCOPED_TRACE(c.section);
        auto *section = content->findChild<QWidget *>(QString::fromLatin1(c.section));
        ASSERT_TRUE(section);
        auto *picker = section->findChild<MultipleValuesPopUpButton *>(QStringLiteral("lineTypePicker"));
        ASSERT_TRUE(picker);
        // Reads the picker afresh on each call and gives an empty text when nothing is selected.
        const auto shownType = [&] { return picker->selectedItem() ? picker->selectedItem()->text() : QString(); };
        const QString straight = shownType();
        ASSERT_FALSE(straight.isEmpty());
        pick(*section, "lineTypePicker", 1);
        ASSERT_EQ(dynamic_cast<LineGraphic &>(*c.line).lineType(), allCases<VTLineType>().at(1));
        const QString picked = shownType();
        // If both types had the same text, the comparison after the undo could not tell a
        // refreshed picker from a stale one.
        ASSERT_NE(picked, straight);
        ASSERT_TRUE(router.perform(CommandIds::Undo));
        settle();
        EXPECT_EQ(dynamic_cast<LineGraphic &>(*c.line).lineType(), VTLineType::Straight);
        EXPECT_EQ(c.viewModel->lineType().wrappedValue(), MultipleValues<VTLineType>::one(VTLineType::Straight));
        EXPECT_EQ(shownType(), straight) << "the picker still shows the undone type";
        ASSERT_TRUE(router.perform(CommandIds::Redo));
        settle();
        EXPECT_EQ(shownType(), picked);
        // Takes back the redone edit and drops the history, so the second section starts with
        // straight lines and an empty stack.
        undo()->undo();
        undo()->removeAllActions();
        settle();
    }
}

TEST_F(CanvasAppearancePaletteTest, TheCanvasFillComesBackFromTheCanvasStyles)
{
    const VTModelPtr theme = giveTheme(*canvas, VTLineType::Straight);
    VFWithoutUndo(undo(), [&] {
        // The styles get a red fill and the canvas a blue one, so that they differ and the reset
        // button has something to bring back.
        theme->canvasBackgroundGraphic()->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(0.8, 0.1, 0.1)));
        canvas->canvasBackgroundGraphic()->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(0.1, 0.1, 0.8)));
    });
    window->updateCanvasPalettes();
    auto content = palette();
    auto *reset = content->findChild<QToolButton *>(QStringLiteral("canvasFillReset"));
    ASSERT_TRUE(reset);
    EXPECT_TRUE(appearance->canvasFillDiffersFromTheme());
    // The test does not show the palette on screen, so the question is whether the button would be
    // visible if its palette were.
    EXPECT_TRUE(reset->isVisibleTo(content.get()));
    reset->click();
    settle();
    EXPECT_FALSE(appearance->canvasFillDiffersFromTheme());
    // The canvas must now have the red of its styles, and with nothing left to reset the button
    // hides itself.
    EXPECT_EQ(canvas->canvasBackgroundGraphic()->fillStyle()->firstSwatchColor(), VTColor::srgb(0.8, 0.1, 0.1));
    EXPECT_FALSE(reset->isVisibleTo(content.get()));
    EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("fillPaletteContents"))) << "the canvas fill is edited here";
}

// Four ways to change the fill are each checked for the same cycle: one undo restores the old fill
// and leaves the stack empty, and one redo brings the new fill back.
TEST_F(CanvasAppearancePaletteTest, EachCanvasFillEditIsOneUndoStepOfTheDocument)
{
    const VTModelPtr theme = giveTheme(*canvas, VTLineType::Straight);
    const GraphicPtr background = canvas->canvasBackgroundGraphic();
    VFWithoutUndo(undo(), [&] {
        theme->canvasBackgroundGraphic()->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(0.8, 0.1, 0.1)));
        background->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(0.1, 0.1, 0.8)));
    });
    window->updateCanvasPalettes();
    auto content = palette();
    CommandRouter &router = delegate.router();
    // This style element serves as the reference for all the cases, which is why each of them has
    // to end with the canvas back on this fill.
    const auto before = background->fillStyle();
    const QString gradient = fillName(VTFillType::Gradient);
    // The canvas fill rows as they are shown now (they are made again as the fill changes).
    const auto fillContents = [&] { return content->findChild<QWidget *>(QStringLiteral("fillPaletteContents")); };
    const auto colorWell = [&] { return fillContents()->findChild<ColorWell *>(QStringLiteral("fillColorWell")); };

    struct Case
    {
        const char *edit;
        std::function<void()> perform;
    };
    const std::vector<Case> cases {
        {"colour panel",
         [&] {
             // A failed assertion here ends the lambda and not the test; the check after the edit
             // then stops the test, because the fill has not changed.
             ASSERT_TRUE(colorWell());
             colorWell()->applyPanelColor(VTColor::srgb(0, 0.6, 0, 1));
         }},
        {"swatch",
         [&] {
             ASSERT_TRUE(colorWell());
             colorWell()->setSwatchColor(VTColor::srgb(0.9, 0.9, 0, 1));
         }},
        {"fill type",
         [&] {
             auto *picker = fillContents()->findChild<MultipleValuesPopUpButton *>(QStringLiteral("fillTypePicker"));
             ASSERT_TRUE(picker);
             for (QAction *action : picker->popUpMenu()->actions())
                 if (action->text() == gradient)
                     action->trigger();
         }},
        {"back to the canvas styles' fill", [&] { content->findChild<QToolButton *>(QStringLiteral("canvasFillReset"))->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        // The next checks count steps from an empty stack. giveTheme() cleared it for the first
        // case, and the end of the loop clears it for the following ones.
        ASSERT_FALSE(undo()->canUndo());
        c.perform();
        settle();
        const auto changed = background->fillStyle();
        // Compared by content, so an edit that replaced the style by an equal one would not count
        // as a change.
        ASSERT_FALSE(changed->isSimilarToStyleElement(*before, true)) << "the edit changed nothing";
        ASSERT_TRUE(router.validate(CommandIds::Undo).enabled);
        ASSERT_TRUE(router.perform(CommandIds::Undo));
        settle();
        EXPECT_TRUE(background->fillStyle()->isSimilarToStyleElement(*before, true));
        // If an edit had put two steps on the stack, one would still be there after a single undo.
        EXPECT_FALSE(undo()->canUndo()) << "the edit was more than one step";
        ASSERT_TRUE(router.perform(CommandIds::Redo));
        settle();
        EXPECT_TRUE(background->fillStyle()->isSimilarToStyleElement(*changed, true));
        // Undoes the redo, so the next case starts from the blue fill again. The reset in the last
        // case needs that difference from the red of the canvas styles.
        undo()->undo();
        undo()->removeAllActions();
        settle();
    }
}

TEST_F(CanvasAppearancePaletteTest, ContinuousAutoLayoutOverSeveralCanvases)
{
    // Empty canvases: laying them out has nothing to move.
    VTModel *first = addCanvas();
    VTModel *second = addCanvas();
    // The first canvas has the setting off and the second has it on, which is what makes the check
    // box show its partial state.
    VFWithoutUndo(undo(), [&] { DocumentLayoutViewModel::setAutolayoutToggle(*second, true); });
    selectCanvases({first, second});
    auto content = palette();
    auto *toggle = content->findChild<PaletteCheckBox *>(QStringLiteral("continuousAutoLayout"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->checkState(), Qt::PartiallyChecked);
    // A click on the mixed box must turn the setting on for both canvases, not flip each of them.
    toggle->click();
    settle();
    EXPECT_TRUE(DocumentLayoutViewModel::autolayoutToggle(*first));
    EXPECT_TRUE(DocumentLayoutViewModel::autolayoutToggle(*second));
    auto *options = content->findChild<QToolButton *>(QStringLiteral("autoLayoutOptions"));
    ASSERT_TRUE(options);
    options->click();
    settle();
    // Several popovers may be open, so one that holds the layout palette is enough, in whatever
    // position it stands.
    bool layoutShown = false;
    for (QWidget *popover : PalettePopovers::openPopovers())
        layoutShown |= bool(popover->findChild<QWidget *>(QStringLiteral("layoutPalette")));
    EXPECT_TRUE(layoutShown) << "the layout palette opens beside the button";
    // Closes the popovers of this window, so that the layout palette is gone before the window is
    // taken down.
    PalettePopovers::closePalettePopovers(controller->window());
}

} // namespace
