// Edit > Spelling > Check Spelling While Typing: the item's check mark follows the setting, and
// while it is on the text being typed on a canvas shows its misspelt words underlined, except
// the word still being typed.
#include "support/AppTestSupport.h"
#include "support/TextWindow.h"

#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Shell/MainWindow.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/SpellingChecker.h>

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

using namespace AppTestSupport;

namespace {

QMenu *submenu(QMenu *menu, const QString &title)
{
    for (QAction *item : menu->actions())
        if (item->menu() && item->text().remove(QLatin1Char('&')) == title)
            return item->menu();
    return nullptr;
}

QMenu *editMenu(MainWindow &window)
{
    for (QAction *top : window.menuBar()->actions())
        if (top->menu() && top->text().remove(QLatin1Char('&')) == QStringLiteral("Edit"))
            return top->menu();
    return nullptr;
}

/// The pixels of the view that are the red of a spelling underline.
int redPixels(QWidget *view)
{
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return count;
}

TEST(SpellingWhileTypingTest, TheMenuItemTurnsUnderliningOnAndOffWhileAWordIsTyped)
{
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.isValid());
    if (!SpellingChecker::shared().isAvailable())
        GTEST_SKIP() << "no spelling dictionary installed";
    VTDocumentController documents;
    documents.setAutosaveFolder(sandbox.autosaveFolder());
    GraphTextView::install();
    TavloAppDelegate delegate {documents};
    MainWindow menus(delegate.router());
    QMenu *edit = editMenu(menus);
    ASSERT_TRUE(edit);
    QMenu *spelling = submenu(edit, QStringLiteral("Spelling"));
    ASSERT_TRUE(spelling);
    QStringList items;
    for (QAction *item : spelling->actions())
        items << item->text();
    EXPECT_EQ(items, QStringList {QStringLiteral("Check Spelling While Typing")}) << "no grammar checking to offer";
    QAction *whileTyping = spelling->actions().value(0);
    ASSERT_TRUE(whileTyping);
    emit spelling->aboutToShow();
    EXPECT_FALSE(whileTyping->isChecked());

    TextWindow window {documents, delegate.router(), QRectF(100, 100, 260, 60),
                       AttributedString(QStringLiteral("Typing"), defaultTextAttributes())};
    window.view->resize(600, 400);
    CanvasTextEditing *editing = window.startTyping(); // all of the text selected
    ASSERT_TRUE(editing);
    QTest::keyClicks(window.view, QStringLiteral("the wrod"));
    EXPECT_EQ(editing->editor()->contents().text(), QStringLiteral("the wrod"));
    const int plain = redPixels(window.view); // the setting is off

    whileTyping->trigger();
    EXPECT_TRUE(PreferencesController::sharedPreferenceController().continuallyCheckSpelling());
    emit spelling->aboutToShow();
    EXPECT_TRUE(whileTyping->isChecked());
    EXPECT_EQ(redPixels(window.view), plain) << "the caret still stands at the end of the word being typed";

    QTest::keyClicks(window.view, QStringLiteral(" is"));
    const int underlined = redPixels(window.view);
    EXPECT_GT(underlined, plain + 10) << "the finished word is misspelt";
    EXPECT_EQ(editing->editor()->contents().text(), QStringLiteral("the wrod is")) << "the text itself is not changed";

    QTest::keyClicks(window.view, QStringLiteral(" fine"));
    EXPECT_EQ(redPixels(window.view), underlined) << "correct words are not underlined";

    whileTyping->trigger();
    emit spelling->aboutToShow();
    EXPECT_FALSE(whileTyping->isChecked());
    EXPECT_EQ(redPixels(window.view), plain);
    EXPECT_EQ(editing->editor()->contents().text(), QStringLiteral("the wrod is fine"));
}

} // namespace
