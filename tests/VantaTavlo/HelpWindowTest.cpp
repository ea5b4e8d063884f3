// The application's help as a person reaches it: the Help menu and F1 in a document window,
// the help button of a tool's options, a help link; each shows the help window at the topic
// asked for, read from the pages shipped in the build tree. Every help anchor the code asks
// for is a topic of those pages.

#include "support/DocumentWindowFixture.h"

#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Help/HelpWindow.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>
#include <VantaTavlo/Window/ToolPaletteHostingView.h>
#include <VantaTavlo/Window/WindowCommandIds.h>
#include <VantaTavlo/Workspaces/PaletteWorkspacesPanel.h>

#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ToolPalette/ToolHeaderView.h>
#include <TavloUI/ToolPalette/ToolView.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTextBrowser>

namespace {

const QString BuiltHelp = QStringLiteral(VT_BINARY_DIR "/share/vantatavlo/Help");

class HelpWindowTest : public DocumentWindowFixture
{
protected:
    void fillCanvas(VTModel &canvas) override { canvas.addGraphic(ShapedGraphic::make(QRectF(100, 100, 80, 60))); }
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        // The application's own data folders, as it finds them beside the program (the sandbox
        // keeps the user's folders).
        ResourceFolders::setInstalledRootsForTesting({});
    }

    void TearDown() override
    {
        HelpWindow::shared().hide();
        PalettePopovers::closePalettePopovers(nullptr);
        settle();
    }

    static HelpWindow &help() { return HelpWindow::shared(); }
    static bool helpShows(const QString &topic)
    {
        return AppTestSupport::waitUntil([&] { return help().isVisible() && help().shownTopic() == topic; }, 5000);
    }

    QAction *menuItem(const QString &menu, const QString &item) const
    {
        for (QAction *top : controller->window()->menuBar()->actions())
            if (top->menu() && top->text().remove(QLatin1Char('&')) == menu) {
                emit top->menu()->aboutToShow();
                for (QAction *action : top->menu()->actions())
                    if (action->text() == item)
                        return action;
            }
        return nullptr;
    }
};

TEST_F(HelpWindowTest, TheHelpMenuAndF1ShowTheContentsOfTheShippedHelp)
{
    ASSERT_EQ(QDir(HelpWindow::folder()).canonicalPath(), QDir(BuiltHelp).canonicalPath())
        << "the help is found beside the program in the build tree";
    QAction *item = menuItem(QStringLiteral("Help"), QStringLiteral("VantaTavlo Help"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(helpShows(QString()));
    EXPECT_EQ(QFileInfo(help().shownPage()).fileName(), HelpWindow::ContentsPage);
    EXPECT_TRUE(help().browser()->toPlainText().contains(QStringLiteral("Contents")));
    EXPECT_FALSE(help().notice()->isVisible());
    help().hide();

    // The key of the menu item, pressed while drawing.
    view->setFocus();
    QApplication::setActiveWindow(controller->window());
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_TRUE(helpShows(QString())) << "F1 shows the help";
}

TEST_F(HelpWindowTest, AToolsHelpButtonShowsTheToolsSection)
{
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    ASSERT_TRUE(scroll);
    controller->window()->findChild<QAction *>(WindowCommandIds::ToggleCanvasTools)->trigger();
    settle();
    auto *strip = qobject_cast<ToolPaletteHostingView *>(scroll->toolView());
    ASSERT_TRUE(strip);
    auto *pointEditor = strip->findChild<ToolView *>(QStringLiteral("toolPalette_%1").arg(int(ToolType::PointEditor)));
    ASSERT_TRUE(pointEditor);
    // Its options, as a right click opens them; their header's help button.
    QTest::mouseClick(pointEditor, Qt::RightButton, {}, QPoint(5, 5));
    settle();
    const QList<QWidget *> open = PalettePopovers::openPopovers();
    ASSERT_FALSE(open.isEmpty());
    auto *header = open.last()->findChild<ToolHeaderView *>();
    ASSERT_TRUE(header);
    QAbstractButton *helpButton = header->command(QStringLiteral("help"));
    ASSERT_TRUE(helpButton);
    QTest::mouseClick(helpButton, Qt::LeftButton);
    ASSERT_TRUE(helpShows(QStringLiteral("tool-point-editor")));
    EXPECT_EQ(QFileInfo(help().shownPage()).fileName(), QStringLiteral("tools.html"));
    EXPECT_TRUE(help().browser()->toPlainText().contains(QStringLiteral("Point Editor")));
    EXPECT_FALSE(help().notice()->isVisible());
}

TEST_F(HelpWindowTest, AHelpLinkShowsItsTopicAndAnUnknownTopicSaysSo)
{
    Error error;
    ASSERT_TRUE(delegate.urlHandler().openURL(QUrl(QStringLiteral("vantatavlo:///help?anchor:palette-units-scale")),
                                              QString(), &error));
    ASSERT_TRUE(helpShows(QStringLiteral("palette-units-scale")));
    EXPECT_EQ(QFileInfo(help().shownPage()).fileName(), QStringLiteral("palettes.html"));

    // A topic the help does not have: its contents, and a note naming the topic.
    ASSERT_TRUE(delegate.urlHandler().openURL(QUrl(QStringLiteral("vantatavlo:///help?anchor:no-such-topic")),
                                              QString(), &error));
    ASSERT_TRUE(helpShows(QString()));
    EXPECT_EQ(QFileInfo(help().shownPage()).fileName(), HelpWindow::ContentsPage);
    EXPECT_TRUE(help().notice()->isVisible());
    EXPECT_TRUE(help().notice()->text().contains(QStringLiteral("no-such-topic"))) << help().notice()->text().toStdString();
    // Going to a topic again leaves the note behind.
    ASSERT_TRUE(help().showTopic(QStringLiteral("anchor:exporting")));
    EXPECT_FALSE(help().notice()->isVisible());
}

TEST_F(HelpWindowTest, EveryHelpAnchorTheApplicationAsksForIsATopicOfTheShippedHelp)
{
    const QStringList topics = HelpWindow::topics(BuiltHelp);
    ASSERT_FALSE(topics.isEmpty());
    EXPECT_EQ(QSet<QString>(topics.begin(), topics.end()).size(), topics.size()) << "a topic is on one page only";

    QStringList asked;
    // The anchors written in the code ("anchor:NAME"); the tools' anchors are made from their labels.
    const QRegularExpression literal(QStringLiteral("\"anchor:([a-z0-9-]+)\""));
    for (const char *area : {"TavloUI", "VantaTavlo"}) {
        QDirIterator files(QStringLiteral(VT_SOURCE_DIR "/") + QLatin1String(area), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            for (const QRegularExpressionMatch &match : literal.globalMatch(QString::fromUtf8(file.readAll())))
                if (match.captured(1) != QLatin1String("tool-"))
                    asked << match.captured(1);
        }
    }
    EXPECT_GE(asked.size(), 6) << "the palettes' and the export sheet's help buttons";
    for (int type = int(ToolType::Selection); type <= int(ToolType::Browse); ++type) {
        const QString label = controller->unlocalizedLabelForTool(type);
        ASSERT_FALSE(label.isEmpty()) << type;
        asked << HelpWindow::topicOf(ToolHeaderView::helpAnchor(label));
    }
    asked << HelpWindow::topicOf(PaletteWorkSpacesWindow::workspacesHelpURL());
    for (const QString &topic : asked) {
        EXPECT_TRUE(topics.contains(topic)) << topic.toStdString();
        EXPECT_TRUE(help().showTopic(QStringLiteral("anchor:") + topic)) << topic.toStdString();
        EXPECT_EQ(help().shownTopic(), topic);
    }

    // Every link between the pages leads to a page that is there.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)(#[^\"]*)?\""));
    for (const QFileInfo &page : QDir(BuiltHelp).entryInfoList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(page.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QRegularExpressionMatch &match : link.globalMatch(QString::fromUtf8(file.readAll())))
            EXPECT_TRUE(QFileInfo::exists(QDir(BuiltHelp).filePath(match.captured(1))))
                << page.fileName().toStdString() << ": " << match.captured(1).toStdString();
    }
}

} // namespace
