// Live links have no peers on this system: the helper keeps its names and its life cycle only.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Shell/LinkBackHelper.h>
#include <VantaTavlo/Shell/LoadActions.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(LinkBackHelperTest, MadeWhenLaunchingFinishesAndGoneAtTheEnd)
{
    AppTestSupport::ensureApplication();
    LoadActionRegistry registry;
    LinkBackHelper::registerLoadAction(registry);
    EXPECT_TRUE(LinkBackHelper::bundleIdentifiers().isEmpty()) << "set by the load action";
    registry.runAll();

    const QStringList &identifiers = LinkBackHelper::bundleIdentifiers();
    ASSERT_EQ(identifiers.size(), 12);
    EXPECT_EQ(identifiers.front(), URLSchemeHandler::BundleIdentifier);
    EXPECT_EQ(QSet<QString>(identifiers.begin(), identifiers.end()).size(), 12);
    EXPECT_EQ(LinkBackHelper::ServerName, QStringLiteral("VantaTavlo"));

    EXPECT_EQ(LinkBackHelper::shared(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(LinkBackHelper::shared(), nullptr);
    EXPECT_FALSE(LinkBackHelper::hasPublishedServers());
    LinkBackHelper::controllerWillEnd();
    EXPECT_EQ(LinkBackHelper::shared(), nullptr);
}

} // namespace
