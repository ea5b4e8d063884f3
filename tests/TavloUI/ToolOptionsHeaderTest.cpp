// The first row of a tool's options and where a tool button's options popover points.

#include "support/ViewTestSupport.h"

#include <TavloUI/Palettes/ToolPaletteViewModel.h>
#include <TavloUI/ToolPalette/ToolHeaderView.h>
#include <TavloUI/ToolPalette/ToolView.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

TEST(ToolOptionsHeaderTest, EachToolShowsItsCommandsAndItsSentence)
{
    ensureApplication();
    struct Row { int tool; QStringList commands; };
    const Row rows[] = {
        {0, {"help"}},
        {1, {"reset", "sample", "help"}},
        {9, {"clear", "sample", "help"}},
        {10, {"clear", "sample", "help"}},
        {12, {"help"}}, // the zoom tool holds nothing to clear
        {15, {"help"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tool);
        ToolHeaderView header(row.tool, nullptr);
        QStringList shown;
        for (const char *name : {"clear", "reset", "sample", "help"})
            if (header.command(QString::fromLatin1(name)))
                shown << QString::fromLatin1(name);
        EXPECT_EQ(shown, row.commands);
        EXPECT_EQ(header.nameLabel()->text(), QStringLiteral("Tool")) << "no window to name the tool";
        EXPECT_EQ(header.helpLabel()->text(), ToolHeaderView::helpText(row.tool));
    }
    EXPECT_TRUE(ToolHeaderView::helpText(9).contains(QStringLiteral("graphic\u2019s style")));
    EXPECT_TRUE(ToolHeaderView::helpText(9).contains(QStringLiteral("\u201cbrush\u201d")));
    EXPECT_TRUE(ToolHeaderView::helpText(5).contains(QStringLiteral("B\u00e9zier")));
    EXPECT_TRUE(ToolHeaderView::helpText(11).contains(QStringLiteral("shapes.\n\n Click")));
    EXPECT_TRUE(ToolHeaderView::helpText(15).isEmpty());
    EXPECT_EQ(ToolHeaderView::helpAnchor(QStringLiteral("Point Editor")), QStringLiteral("anchor:tool-point-editor"));
    EXPECT_EQ(ToolHeaderView::helpAnchor(QStringLiteral("Rubber Stamp")), QStringLiteral("anchor:tool-rubber-stamp"));
}

TEST(ToolOptionsHeaderTest, TheOptionsPopoverPointsBackAtTheStripFromTheCanvasSide)
{
    using L = ToolPaletteViewModel::Location;
    using O = ToolPaletteViewModel::Orientation;
    struct Row { bool onCanvas; O orientation; L location; bool rightSidebar; Qt::Edge edge; };
    const Row rows[] = {
        {false, O::vertical, L::northWest, false, Qt::RightEdge},
        {false, O::horizontal, L::southEast, true, Qt::LeftEdge},
        {true, O::horizontal, L::northWest, false, Qt::BottomEdge},
        {true, O::horizontal, L::northEast, false, Qt::BottomEdge},
        {true, O::horizontal, L::southWest, false, Qt::TopEdge},
        {true, O::vertical, L::northWest, false, Qt::RightEdge},
        {true, O::vertical, L::southWest, false, Qt::RightEdge},
        {true, O::vertical, L::southEast, false, Qt::LeftEdge},
        {true, O::vertical, L::northEast, true, Qt::LeftEdge},
    };
    for (const Row &row : rows) {
        ToolPaletteViewModel record;
        record.onCanvas = row.onCanvas;
        record.setOrientation(row.orientation);
        record.location = row.location;
        EXPECT_EQ(ToolView::optionsEdge(record, row.rightSidebar), row.edge)
            << row.onCanvas << int(row.orientation) << int(row.location);
    }
}
