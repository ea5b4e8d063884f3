#pragma once
// A document window for the inspector palettes' tests: a saved document with two shapes (200 by
// 100 at (100, 100), 50 by 80 at (400, 120)), opened in its real window, and what the tests do
// with it: select, build a palette as the window's palettes do, type into its fields, choose
// from its pop-up menus, and compare the saved form of the canvas.

#include "DocumentWindowFixture.h"

#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <functional>
#include <initializer_list>

class InspectorWindowFixture : public DocumentWindowFixture
{
protected:
    /// The two shapes; a test that needs more graphics adds them after these.
    void fillCanvas(VTModel &canvas) override
    {
        canvas.addGraphic(ShapedGraphic::make(QRectF(100, 100, 200, 100)), canvas.layerAtIndex(0));
        canvas.addGraphic(ShapedGraphic::make(QRectF(400, 120, 50, 80)), canvas.layerAtIndex(0));
    }

    void SetUp() override
    {
        // The colour lists and favourites the palettes offer live in a folder of the test's.
        ColorList::resetRegistryForTesting(colorLists.path());
        ColorInspectorViewModel::forgetFavoritesForTesting();
        DocumentWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        wide = findShape(200);
        narrow = findShape(50);
        ASSERT_TRUE(wide && narrow);
    }

    void TearDown() override
    {
        ColorList::resetRegistryForTesting({});
        ColorInspectorViewModel::forgetFavoritesForTesting();
    }

    GraphicPtr findShape(double width) const
    {
        for (const GraphicPtr &graphic : canvas->allGraphics())
            if (!graphic->isLineLabel() && graphic->geometricBounds().width() == width)
                return graphic;
        return nullptr;
    }
    /// The palette of `type` in `mode` as the window's palettes make it (or those of the window
    /// whose view model is `windowModel`).
    std::unique_ptr<QWidget> palette(PaletteType type, DisplayMode mode, TavloViewModel *windowModel = nullptr) const
    {
        PaletteEnvironment environment;
        environment.viewModel = windowModel ? windowModel : window.get();
        std::unique_ptr<QWidget> content(Palette(type, mode, false).contentView(environment));
        content->resize(content->sizeHint().expandedTo(QSize(360, 0)));
        content->show();
        settle();
        return content;
    }
    /// One display mode's layout: a widget it shows and one it leaves out, by object name.
    struct ModeLayout
    {
        DisplayMode mode;
        const char *present;
        const char *absent;
    };
    /// Builds the palette of `type` in each mode of `layouts`, checks what each shows and leaves
    /// out, runs `check` on it, and saves its picture as "<picturePrefix>-<mode>.png".
    void expectModeLayouts(PaletteType type, std::initializer_list<ModeLayout> layouts, const QString &picturePrefix,
                           const std::function<void(QWidget &)> &check = {}) const
    {
        for (const ModeLayout &layout : layouts) {
            SCOPED_TRACE(DisplayModes::rawValue(layout.mode).toStdString());
            auto content = palette(type, layout.mode);
            if (check) {
                check(*content);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            EXPECT_TRUE(content->findChild<QWidget *>(QString::fromLatin1(layout.present)));
            EXPECT_FALSE(content->findChild<QWidget *>(QString::fromLatin1(layout.absent)));
            content->grab().save(QStringLiteral("%1-%2.png").arg(picturePrefix, DisplayModes::rawValue(layout.mode)));
        }
    }
    /// The item of the menu named `menuName` in `content` whose title starts with `title`, the
    /// menu filled as when it opens; null when there is none.
    static QAction *menuItem(QWidget &content, const char *menuName, const QString &title)
    {
        auto *menu = content.findChild<QMenu *>(QString::fromLatin1(menuName));
        if (!menu)
            return nullptr;
        QMetaObject::invokeMethod(menu, "aboutToShow");
        for (QAction *action : menu->actions())
            if (action->text().startsWith(title))
                return action;
        return nullptr;
    }
    /// Types `text` into the field named `name` (a unit field, a number field, or a widget
    /// holding one) and presses Return.
    static void type(QWidget &content, const char *name, const QString &text)
    {
        PaletteTextField *edit = nullptr;
        if (auto *unit = content.findChild<NewUnitTextField *>(QString::fromLatin1(name)))
            edit = unit->textField();
        else if (auto *number = content.findChild<TextFieldWithSteppers *>(QString::fromLatin1(name)))
            edit = number->findChild<PaletteTextField *>();
        else if (auto *holder = content.findChild<QWidget *>(QString::fromLatin1(name)))
            edit = holder->findChild<PaletteTextField *>();
        ASSERT_TRUE(edit) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    /// The text of the unit field named `name`.
    static QString shown(QWidget &content, const char *name)
    {
        auto *field = content.findChild<NewUnitTextField *>(QString::fromLatin1(name));
        return field ? field->text() : QStringLiteral("<no field>");
    }
    /// The messages shown now, on the window or on a palette (message boxes).
    static QStringList messages()
    {
        QStringList texts;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                texts << box->text() + QStringLiteral(" ") + box->informativeText();
        return texts;
    }
    static void closeMessages()
    {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget))
                box->close();
        settle();
    }
    /// Chooses the enabled menu item at `index` (separators not counted) of the picker `name`.
    static void pick(QWidget &content, const char *name, int index)
    {
        auto *picker = content.findChild<MultipleValuesPopUpButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(picker) << name;
        QList<QAction *> items;
        for (QAction *action : picker->popUpMenu()->actions())
            if (!action->isSeparator() && action->isEnabled())
                items.append(action);
        ASSERT_LT(index, items.size());
        items.at(index)->trigger();
        settle();
    }
    /// After an edit: one undo step puts the saved canvas back exactly.
    void expectOneStepBackTo(const PlistDictionary &saved)
    {
        ASSERT_TRUE(undo()->canUndo());
        undo()->undo();
        settle();
        EXPECT_EQ(savedCanvas(), saved);
        EXPECT_FALSE(undo()->canUndo()) << "the edit was more than one step";
    }

    QTemporaryDir colorLists;
    GraphicPtr wide;
    GraphicPtr narrow;
};
