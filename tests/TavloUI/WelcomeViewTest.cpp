// The welcome pages as a person walks through them: the button moves on page by page, names
// the last step "Set Up" and then hands over to the application once.

#include "common/TestPictures.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/WelcomeView/WelcomeView.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

TEST(WelcomeViewTest, ContinueWalksThroughThePagesAndSetUpHandsOverOnce)
{
    ensureApplication();
    int setUps = 0;
    WelcomeView view([&](WelcomeActionChoice choice) {
        EXPECT_EQ(choice, WelcomeActionChoice::applicationSpecificSetup);
        ++setUps;
    });
    view.resize(640, 560);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.currentPage(), WelcomePage::hero);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Continue"));
    auto *heading = view.pages()->currentWidget()->findChild<QLabel *>(QStringLiteral("welcomeTitle"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(), QStringLiteral("Welcome to VantaTavlo"));

    TestPictures::save(view.grab(), QStringLiteral("WelcomeViewTest-hero.png"));
    QTest::mouseClick(view.actionButton(), Qt::LeftButton);
    EXPECT_EQ(view.currentPage(), WelcomePage::newInV8);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Continue"));
    QApplication::processEvents();
    TestPictures::save(view.grab(), QStringLiteral("WelcomeViewTest-new.png"));
    // The links of the dark pages are drawn in the light link colour.
    auto *body = view.pages()->currentWidget()->findChild<QLabel *>(QStringLiteral("welcomeText"));
    ASSERT_TRUE(body);
    if (body->text().contains(QStringLiteral("href="))) {
        EXPECT_TRUE(body->text().contains(view.palette().color(QPalette::Link).name()));
    }
    QTest::mouseClick(view.actionButton(), Qt::LeftButton);
    EXPECT_EQ(view.currentPage(), WelcomePage::dataPrivacy);
    QApplication::processEvents();
    TestPictures::save(view.grab(), QStringLiteral("WelcomeViewTest-privacy.png"));
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Set Up"));
    EXPECT_EQ(setUps, 0);
    QTest::mouseClick(view.actionButton(), Qt::LeftButton);
    EXPECT_EQ(setUps, 1);

    // Choosing a page by its dot names the button for that page.
    auto *dots = view.findChild<QWidget *>(QStringLiteral("welcomePageDots"));
    ASSERT_TRUE(dots);
    const int pitch = dots->width() / 3;
    QTest::mouseClick(dots, Qt::LeftButton, {}, QPoint(pitch / 2, dots->height() / 2));
    EXPECT_EQ(view.currentPage(), WelcomePage::hero);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Continue"));
    QTest::mouseClick(dots, Qt::LeftButton, {}, QPoint(2 * pitch + pitch / 2, dots->height() / 2));
    EXPECT_EQ(view.currentPage(), WelcomePage::dataPrivacy);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Set Up"));
}

TEST(WelcomeViewTest, ThePagesLinkToNoSiteOutsideTheApplication)
{
    // The project has no web site of its own: what ships with it is all a page may point to.
    for (WelcomePage page : WelcomeView::allPages()) {
        const QString text = WelcomeView::text(page);
        EXPECT_FALSE(text.contains(QStringLiteral("http:")) || text.contains(QStringLiteral("https:")))
            << WelcomeView::title(page).toStdString();
    }
}
