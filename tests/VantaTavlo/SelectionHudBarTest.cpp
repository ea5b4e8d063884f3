// The selection HUD's bar in a real document window: its palette buttons and their popovers,
// the one popover record, the related palettes of the right-click menus, the role switches,
// the unlock button, and the text controls with mixed bold text, alignment and the flow picker.
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Shell/ApplicationLinks.h>

#include <TavloUI/Inspectors/TextPosition/TextPositionViewModel.h>
#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/SelectionHud/HUDControls.h>
#include <TavloUI/SelectionHud/SelectionHUDTip.h>
#include <TavloUI/SelectionHud/SelectionHUDView.h>
#include <TavloUI/SelectionHud/SelectionHUDViewControllerProtocol.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtGui/QDesktopServices>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <Vanta/VFPreference.h>

namespace {

/// A host listing fixed kinds, recording what the bar tells it.
struct RecordingHost : SelectionHUDViewControllerProtocol
{
    explicit RecordingHost(QList<PaletteType> kinds) : kinds(std::move(kinds)) {}
    const QList<PaletteType> &hudPaletteTypes() const override { return kinds; }
    void setPaletteTypes() override {}
    bool showingPopover() const override { return showing; }
    void setShowingPopover(bool value) override
    {
        showing = value;
        reports.append(value);
    }
    QList<PaletteType> kinds;
    bool showing = false;
    QList<bool> reports;
};

class SelectionHudBarTest : public InspectorWindowFixture
{
protected:
    void TearDown() override
    {
        for (QWidget *popover : PalettePopovers::openPopovers())
            if (popover)
                popover->close();
        settle();
    }
    /// The window's own bar, shown for the selection.
    SelectionHUDView *bar() const { return controller->window()->findChild<SelectionHUDView *>(); }
    static QStringList titles(QMenu &menu)
    {
        QStringList out;
        for (QAction *action : menu.actions())
            if (!action->isSeparator())
                out << action->text();
        return out;
    }
    static QAction *item(QMenu &menu, const QString &title)
    {
        for (QAction *action : menu.actions())
            if (action->text() == title)
                return action;
        return nullptr;
    }
    static SolidGraphic *solid(const GraphicPtr &graphic) { return dynamic_cast<SolidGraphic *>(graphic.get()); }
};

TEST_F(SelectionHudBarTest, AButtonOpensItsPaletteAndOnePopoverAtATime)
{
    select({wide});
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud && hud->isVisible());
    EXPECT_FALSE(hud->shownPopover().isOpen());
    auto *color = qobject_cast<HUDButton *>(hud->control(PaletteType::color));
    auto *stroke = qobject_cast<HUDButton *>(hud->control(PaletteType::stroke));
    ASSERT_TRUE(color && stroke);
    EXPECT_EQ(color->size(), QSize(HUDButtonSize, HUDButtonSize));
    EXPECT_EQ(HUDButtonPreview::kind(PaletteType::color, *window), QStringLiteral("color"));

    QTest::mouseClick(color, Qt::LeftButton);
    settle();
    EXPECT_TRUE(hud->shownPopover().showsHudPopover(PaletteType::color));
    ASSERT_TRUE(hud->openPopover());
    EXPECT_EQ(hud->openPopover()->property("paletteType").toString(), QStringLiteral("color"));
    EXPECT_EQ(hud->popoverAnchor(), color);

    // Another button: the first popover goes, the second comes.
    QTest::mouseClick(stroke, Qt::LeftButton);
    settle();
    EXPECT_TRUE(hud->shownPopover().showsHudPopover(PaletteType::stroke));
    EXPECT_FALSE(hud->shownPopover().showsHudPopover(PaletteType::color));
    int open = 0;
    for (QWidget *popover : PalettePopovers::openPopovers())
        open += popover && popover->isVisible();
    EXPECT_EQ(open, 1);

    // Dismissed: no palette, the size kept; the HUD may move again.
    hud->closePopover();
    settle();
    EXPECT_FALSE(hud->shownPopover().isOpen());
    EXPECT_EQ(hud->shownPopover().popoverMode, DisplayMode::hud);
    EXPECT_FALSE(hud->openPopover());
}

TEST_F(SelectionHudBarTest, RightClickMenusOfferRelatedPalettesAtFullSize)
{
    select({wide});
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud);
    using T = PaletteType;
    EXPECT_EQ(hud->relatedPaletteTypes(T::color), QList<T>({T::color, T::fill, T::image, T::shadow}));
    EXPECT_EQ(hud->relatedPaletteTypes(T::stroke), QList<T>({T::stroke, T::shadow}));
    EXPECT_EQ(hud->relatedPaletteTypes(T::editingTextPosition), QList<T>());
    QMenu menu;
    hud->fillContextMenu(menu, T::color);
    EXPECT_EQ(titles(menu), QStringList({PaletteTypes::title(T::color), PaletteTypes::title(T::fill), PaletteTypes::title(T::image),
                                         PaletteTypes::title(T::shadow)}));
    item(menu, PaletteTypes::title(T::fill))->trigger();
    settle();
    EXPECT_TRUE(hud->shownPopover().showsFullPopover(T::color));
    EXPECT_EQ(hud->shownPopover().type, T::fill);
    EXPECT_EQ(hud->popoverAnchor(), hud->control(T::color)) << "anchored at the colour button";
    ASSERT_TRUE(hud->openPopover());
    EXPECT_EQ(hud->openPopover()->property("paletteType").toString(), QStringLiteral("fill"));

    // Only lines: the colour is the stroke's; nothing selected: a control's own kind.
    GraphicPtr line = LineGraphic::make({QPointF(500, 400), QPointF(600, 450)});
    VFWithoutUndo(undo(), [&] { canvas->addGraphic(line, canvas->layerAtIndex(0)); });
    select({line});
    window->updateGraphicPalettes();
    EXPECT_EQ(hud->relatedPaletteTypes(T::color), QList<T>({T::color, T::stroke, T::shadow}));
    select({});
    EXPECT_EQ(hud->relatedPaletteTypes(T::editingTextPosition), QList<T>({T::editingTextPosition}));
}

TEST_F(SelectionHudBarTest, RolesNeedFittingGraphicsAndOverridesNeedOverrides)
{
    GraphicPtr line = LineGraphic::make({QPointF(500, 400), QPointF(600, 450)});
    VFWithoutUndo(undo(), [&] { canvas->addGraphic(line, canvas->layerAtIndex(0)); });
    select({line});
    window->updateGraphicPalettes();
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud);
    QMenu menu;
    hud->fillContextMenu(menu, PaletteType::styles);
    QAction *clear = item(menu, QStringLiteral("Clear Overrides"));
    ASSERT_TRUE(clear);
    EXPECT_FALSE(clear->isEnabled());
    auto *roles = menu.findChild<QMenu *>(QStringLiteral("hudRoleMenu"));
    ASSERT_TRUE(roles);
    for (const char *title : {"Shape", "Text", "Label"})
        EXPECT_FALSE(item(*roles, QString::fromLatin1(title))->isEnabled()) << title;
    for (const char *title : {"Line", "Connection"})
        EXPECT_TRUE(item(*roles, QString::fromLatin1(title))->isEnabled()) << title;
}

TEST_F(SelectionHudBarTest, TheUnlockButtonUnlocksTheSelectionInOneStep)
{
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    select({wide});
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud);
    auto *unlock = qobject_cast<HUDButton *>(hud->control(PaletteType::unlock));
    ASSERT_TRUE(unlock) << "a locked graphic gives the unlock button";
    EXPECT_EQ(hud->control(PaletteType::color), nullptr);
    const PlistDictionary before = savedCanvas();
    QTest::mouseClick(unlock, Qt::LeftButton);
    settle();
    EXPECT_FALSE(wide->isLocked());
    expectOneStepBackTo(before);
    EXPECT_TRUE(wide->isLocked());
}

TEST_F(SelectionHudBarTest, TextControlsMakeMixedBoldBoldAndAlignTheText)
{
    VFWithoutUndo(undo(), [&] {
        TextAttributes plain = defaultTextAttributes();
        TextAttributes bold = plain;
        bold.character.setBold(true);
        AttributedString mixed(QStringLiteral("plain "), plain);
        mixed.append(QStringLiteral("bold"), bold);
        solid(wide)->setTextContents(mixed);
        solid(narrow)->setTextContents(AttributedString(QStringLiteral("narrow"), plain));
    });
    select({wide, narrow});
    window->updateGraphicPalettes();
    RecordingHost host({PaletteType::fontOnly, PaletteType::fontEmphasis, PaletteType::editingTextPosition});
    SelectionHUDView hud(&host, window);
    hud.show();
    auto *emphasis = qobject_cast<HUDMenuButton *>(hud.control(PaletteType::fontEmphasis));
    ASSERT_TRUE(emphasis && hud.control(PaletteType::fontOnly) && hud.control(PaletteType::editingTextPosition));
    emphasis->refillMenu();
    QAction *boldSwitch = item(*emphasis->hudMenu(), QStringLiteral("Bold"));
    ASSERT_TRUE(boldSwitch);
    EXPECT_FALSE(boldSwitch->isChecked()) << "mixed bold shows off";
    const PlistDictionary before = savedCanvas();
    boldSwitch->trigger();
    settle();
    for (const GraphicPtr &shape : {wide, narrow})
        for (const CharacterRun &run : solid(shape)->textContents().characterRuns())
            EXPECT_TRUE(run.value.isBold());
    expectOneStepBackTo(before);

    // The Font palette item of the emphasis menu opens the full Font palette at that control.
    emphasis->refillMenu();
    item(*emphasis->hudMenu(), PaletteTypes::title(PaletteType::font))->trigger();
    settle();
    EXPECT_TRUE(hud.shownPopover().showsFullPalette(PaletteType::font));
    EXPECT_EQ(hud.popoverAnchor(), emphasis);
    EXPECT_EQ(host.reports, QList<bool>({true}));
    hud.closePopover();
    settle();
    EXPECT_EQ(host.reports, QList<bool>({true, false}));

    // "Align Justified" gives every shape justified text; the flow picker sits beside it.
    auto *alignment = hud.control(PaletteType::editingTextPosition)->findChild<HUDMenuButton *>();
    ASSERT_TRUE(alignment);
    EXPECT_TRUE(hud.control(PaletteType::editingTextPosition)->findChild<QWidget *>(QStringLiteral("hudTextFlow")));
    alignment->refillMenu();
    QAction *justified = item(*alignment->hudMenu(), QStringLiteral("Align Justified"));
    ASSERT_TRUE(justified);
    justified->trigger();
    settle();
    window->updateGraphicPalettes();
    EXPECT_EQ(window->textPositionViewModel.get()->paragraphAlignment().currentValue(),
              MultipleValues<VTTextHorizontalAlignment>::one(VTTextHorizontalAlignment(3)));
}

// The font size and font palettes at HUD size, and the References palette from the symbol menu.
TEST_F(SelectionHudBarTest, TheTextAndSymbolPalettesOpenFromTheBar)
{
    select({wide});
    RecordingHost host({PaletteType::fontSize, PaletteType::font, PaletteType::references});
    SelectionHUDView hud(&host, window);
    hud.show();
    settle();
    for (PaletteType kind : {PaletteType::fontSize, PaletteType::font}) {
        auto *button = qobject_cast<HUDButton *>(hud.control(kind));
        ASSERT_TRUE(button) << qPrintable(PaletteTypes::rawValue(kind));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        ASSERT_TRUE(hud.openPopover()) << qPrintable(PaletteTypes::rawValue(kind));
        EXPECT_EQ(hud.openPopover()->property("paletteType").toString(), PaletteTypes::rawValue(kind));
    }
    auto *symbols = qobject_cast<HUDMenuButton *>(hud.control(PaletteType::references));
    ASSERT_TRUE(symbols);
    symbols->refillMenu();
    EXPECT_TRUE(symbols->hudMenu()->findChild<QAction *>(QStringLiteral("hudEditSymbol"))) << "one graphic selected";
    item(*symbols->hudMenu(), PaletteTypes::title(PaletteType::references))->trigger();
    settle();
    EXPECT_TRUE(hud.shownPopover().showsFullPalette(PaletteType::references));
    EXPECT_EQ(hud.popoverAnchor(), symbols);
    ASSERT_TRUE(hud.openPopover());
    EXPECT_EQ(hud.openPopover()->property("paletteType").toString(), QStringLiteral("references"));
}

TEST_F(SelectionHudBarTest, TheTipShowsOnceAndItsLinkComesBackToTheApplication)
{
    VFPreference *shown = SelectionHUDTip::shownPreference();
    const bool before = shown->boolValue();
    shown->setBoolValue(false);
    QWidget anchor;
    anchor.show();
    SelectionHUDTip *tip = SelectionHUDTip::showOnce(&anchor);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(shown->boolValue());
    EXPECT_EQ(SelectionHUDTip::showOnce(&anchor), nullptr) << "once only";
    auto *message = tip->findChild<QLabel *>(QStringLiteral("selectionHudTipMessage"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->text().contains(QStringLiteral("(vantatavlo:///open-canvas-settings)")));

    QList<QUrl> opened;
    {
        ApplicationLinks links([&](const QUrl &url) { opened.append(url); });
        emit message->linkActivated(QStringLiteral("vantatavlo:///open-canvas-settings"));
        settle();
    }
    EXPECT_EQ(opened, QList<QUrl>({SelectionHUDTip::canvasSettingsURL()}));
    shown->setBoolValue(before);
}

} // namespace
