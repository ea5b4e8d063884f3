// Edit > Spelling > Check Spelling While Typing: the item's check mark follows the setting, and
// while it is on the text being typed on a canvas shows its misspelt words underlined, except
// the word still being typed; the marks follow each paragraph's edits and the words learned.
#include "support/AppTestSupport.h"
#include "support/TextWindow.h"

#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Shell/MainWindow.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/SpellingChecker.h>

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <vector>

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

/// A band of rows of the view holding underline red, one for each line of text with a
/// misspelt word: its first row and how many red pixels it holds.
struct Band
{
    int top = 0;
    int pixels = 0;
    bool operator==(const Band &) const = default;
};

std::vector<Band> underlinedBands(QWidget *view)
{
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<Band> bands;
    int lastRow = -10;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
        if (count == 0)
            continue;
        if (y - lastRow > 3)
            bands.push_back({y, 0});
        bands.back().pixels += count;
        lastRow = y;
    }
    return bands;
}

TEST_F(TextWindowTest, EachParagraphKeepsItsMarksUntilItChangesOrAWordIsLearned)
{
    if (!SpellingChecker::shared().isAvailable())
        GTEST_SKIP() << "no spelling dictionary installed";
    PreferencesController &preferences = PreferencesController::sharedPreferenceController();
    preferences.setContinuallyCheckSpelling(true);
    const auto restore = qScopeGuard([&] { preferences.setContinuallyCheckSpelling(false); });
    TavloView *view = window->view;
    view->resize(600, 400);
    CanvasTextEditing *editing = window->startTyping();
    ASSERT_TRUE(editing);
    QTest::keyClicks(view, QStringLiteral("the wrod one"));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, QStringLiteral("fine text"));
    const std::vector<Band> first = underlinedBands(view);
    ASSERT_EQ(first.size(), 1u) << "the first paragraph's misspelt word";

    // The second paragraph gets its marks as it changes; the first keeps its own.
    QTest::keyClicks(view, QStringLiteral(" anothr is"));
    const std::vector<Band> both = underlinedBands(view);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both.front(), first.front());
    EXPECT_GT(both.back().top, first.front().top);

    // The first paragraph edited into correct words loses its mark; the second keeps its own.
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_End);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClicks(view, QStringLiteral("good words"));
    EXPECT_EQ(editing->editor()->contents().text(), QStringLiteral("the good words\nfine text anothr is"));
    EXPECT_EQ(underlinedBands(view), std::vector<Band> {both.back()});

    // The same misspelling typed again is underlined again; a word learned is underlined nowhere.
    QTest::keyClicks(view, QStringLiteral(" anothr ok"));
    EXPECT_EQ(underlinedBands(view).size(), 2u);
    SpellingChecker::shared().ignoreWord(QStringLiteral("anothr"));
    EXPECT_TRUE(underlinedBands(view).empty()) << "the learned word is checked again in both paragraphs";
    EXPECT_EQ(editing->editor()->contents().text(), QStringLiteral("the good words anothr ok\nfine text anothr is"));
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
