// The welcome pages as a person walks through them: the button moves on page by page, names
// the last step "Set Up" and then hands over to the application once.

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

    view.grab().save(QStringLiteral("WelcomeViewTest-hero.png"));
    QTest::mouseClick(view.actionButton(), Qt::LeftButton);
    EXPECT_EQ(view.currentPage(), WelcomePage::newInV8);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Continue"));
    QTest::mouseClick(view.actionButton(), Qt::LeftButton);
    EXPECT_EQ(view.currentPage(), WelcomePage::dataPrivacy);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Set Up"));
    EXPECT_EQ(setUps, 0);
    QTest::mouseClick(view.actionButton(), Qt::LeftButton);
    EXPECT_EQ(setUps, 1);

    // Choosing a page by its dot names the button for that page.
    view.pages()->setCurrentIndex(0);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Continue"));
    view.pages()->setCurrentIndex(2);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Set Up"));
}

TEST(WelcomeViewTest, ThePagesLinkToTheProjectsOwnSite)
{
    for (WelcomePage page : WelcomeView::allPages()) {
        const QString text = WelcomeView::text(page);
        qsizetype at = 0;
        while ((at = text.indexOf(QStringLiteral("href=\""), at)) >= 0) {
            at += 6;
            EXPECT_TRUE(text.mid(at).startsWith(QStringLiteral("https://www.vantaworks.com/")))
                << text.mid(at, 40).toStdString();
        }
    }
}
