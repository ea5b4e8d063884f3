// The user's styles document (following its file on disk, made from the default template when
// missing or unreadable) and the custom themes found in connected folders and the themes file.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTStylesDocument.h>
#include <VantaTavlo/Shell/ConnectedFolderRegistry.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Shell/ThemeScan.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/StylesManager.h>
#include <TavloShapes/Themes/ThemeManager.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

/// Runs the event loop until `done` holds or the time is up; answers `done()`.
template<typename Condition>
bool waitFor(Condition done, int milliseconds = 3000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return done();
}

void spinEvents(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

bool writeGarbage(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("this is no document") > 0;
}

QString installTemplate(const Sandbox &sandbox, int canvases = 2)
{
    const QString path = sandbox.path(QStringLiteral("installed/Templates/UX and UI/Blank.ttemplate"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeDocument(path, canvases) ? path : QString();
}

struct StylesNotices
{
    StylesNotices()
        : token(NotificationCenter::defaultCenter().addObserver(
              QString::fromLatin1(ModelNotifications::StylesDidChange), nullptr,
              [this](const Notification &notification) { senders.push_back(notification.sender); }))
    {
    }
    std::vector<const void *> senders;
    NotificationToken token;
};

TEST(VTStylesDocumentTest, ReadsThemelessAndFailsOnMissingFiles)
{
    Sandbox sandbox;
    const QString path = sandbox.path(QStringLiteral("Styles.tavlo"));
    ASSERT_TRUE(writeDocument(path, 2));
    Error error;
    auto document = VTStylesDocument::themelessDocumentWithContentsOfURL(path, DocumentTypes::Tavlo, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_FALSE(document->requiresTheme());
    EXPECT_EQ(canvasTitles(*document), (QStringList{"Canvas 1", "Canvas 2"}));
    EXPECT_EQ(document->fileURL(), path);

    Error missing;
    EXPECT_FALSE(VTStylesDocument::themelessDocumentWithContentsOfURL(sandbox.path(QStringLiteral("none.tavlo")),
                                                                      DocumentTypes::Tavlo, &missing));
    EXPECT_FALSE(missing.isNull());
}

TEST(VTStylesDocumentTest, EachOutsideRewritePostsOneNotice)
{
    Sandbox sandbox;
    const QString path = sandbox.path(QStringLiteral("Styles.tavlo"));
    ASSERT_TRUE(writeDocument(path, 1));
    Error error;
    auto document = VTStylesDocument::themelessDocumentWithContentsOfURL(path, DocumentTypes::Tavlo, &error);
    ASSERT_TRUE(document);
    StylesNotices notices;

    // Without being registered, the document does not follow its file.
    ASSERT_TRUE(writeDocument(path, 2));
    spinEvents(300);
    EXPECT_TRUE(notices.senders.empty());

    document->registerAsFilePresenter();
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(writeDocument(path, round + 2)); // written beside, then renamed over
        ASSERT_TRUE(waitFor([&] { return notices.senders.size() >= size_t(round); }));
        spinEvents(300);
        ASSERT_EQ(notices.senders.size(), size_t(round)) << "round " << round;
        EXPECT_EQ(notices.senders.back(), document.get());
    }

    document->unregisterAsFilePresenter();
    ASSERT_TRUE(writeDocument(path, 1));
    spinEvents(300);
    EXPECT_EQ(notices.senders.size(), 2u);
}

TEST(StylesLoadingTest, AMissingStylesFileIsMadeFromTheDefaultTemplate)
{
    Sandbox sandbox;
    ASSERT_FALSE(installTemplate(sandbox, 2).isEmpty());
    VTDocumentController controller;
    TavloAppDelegate delegate(controller);
    const QString path = TavloAppDelegate::stylesDocumentURL();
    ASSERT_FALSE(QFileInfo::exists(path));

    delegate.loadStyles();
    ASSERT_TRUE(delegate.stylesDocument());
    EXPECT_TRUE(QFileInfo(path).isDir()) << "saved as a package";
    EXPECT_EQ(delegate.stylesDocument()->fileURL(), path);
    EXPECT_TRUE(delegate.stylesDocument()->isFilePresenter());
    EXPECT_FALSE(delegate.stylesDocument()->isDocumentEdited());

    // The next launch reads the saved document.
    TavloAppDelegate again(controller);
    again.loadStyles();
    ASSERT_TRUE(again.stylesDocument());
    EXPECT_EQ(canvasTitles(*again.stylesDocument()),
              (QStringList{"Canvas 1", "Canvas 2", "Shape Styles", "Line Styles", "Text Styles"}));
}

TEST(StylesLoadingTest, TheStyleManagerKeepsItsStylesInTheStylesDocument)
{
    Sandbox sandbox;
    ASSERT_FALSE(installTemplate(sandbox).isEmpty());
    VTDocumentController controller;
    StylesManager &styles = StylesManager::shared();
    {
        TavloAppDelegate delegate(controller);
        delegate.loadStyles();
        ASSERT_TRUE(delegate.stylesDocument());
        EXPECT_EQ(styles.stylesDocument(), delegate.stylesDocument());
        EXPECT_TRUE(styles.shapeStyles().empty());
        styles.copyStyleFrom(*ShapedGraphic::make(QRectF(0, 0, 40, 30), QStringLiteral("Rectangle")),
                             QStringLiteral("Warm"));
        EXPECT_FALSE(delegate.stylesDocument()->isDocumentEdited()) << "saved at once";
    }
    EXPECT_FALSE(styles.stylesDocument()) << "the delegate took its document with it";
    styles.removeAllStyles(StylesManager::Kind::Shape);

    // The next launch reads the style back.
    TavloAppDelegate again(controller);
    again.loadStyles();
    ASSERT_EQ(styles.shapeStyles().size(), 1u);
    EXPECT_EQ(styles.shapeStyles().front()->graphicName(), QStringLiteral("Warm"));

    // Another process adds a style to the file: it is read anew.
    const QString path = TavloAppDelegate::stylesDocumentURL();
    Error error;
    auto other = VTStylesDocument::themelessDocumentWithContentsOfURL(path, DocumentTypes::TavloPackage, &error);
    ASSERT_TRUE(other) << error.toString().toStdString();
    VTModel *canvas = nullptr;
    for (const VTModelPtr &model : other->portfolio()->models())
        if (model->sheetTitle() == StylesManager::canvasTitle(StylesManager::Kind::Shape))
            canvas = model.get();
    ASSERT_TRUE(canvas);
    auto cool = ShapedGraphic::make(QRectF(0, 0, 40, 30), QStringLiteral("Circle"));
    cool->setGraphicName(QStringLiteral("Cool"));
    canvas->addGraphics({cool});
    ASSERT_TRUE(other->writeSafelyToURL(path, DocumentTypes::TavloPackage, SaveOperation::Save, &error))
        << error.toString().toStdString();
    QDeadlineTimer deadline(5000);
    while (styles.shapeStyles().size() != 2 && !deadline.hasExpired())
        spinEvents(50);
    EXPECT_EQ(styles.shapeStyles().size(), 2u);
    styles.removeAllStyles(StylesManager::Kind::Shape);
}

TEST(StylesLoadingTest, AnUnreadableStylesFileIsKeptAsideAndReplaced)
{
    Sandbox sandbox;
    ASSERT_FALSE(installTemplate(sandbox).isEmpty());
    VTDocumentController controller;
    TavloAppDelegate delegate(controller);
    QList<Error> presented;
    delegate.hooks().presentError = [&](const Error &error) { presented << error; };
    const QString path = TavloAppDelegate::stylesDocumentURL();
    ASSERT_TRUE(writeGarbage(path));

    delegate.loadStyles();
    ASSERT_TRUE(delegate.stylesDocument());
    EXPECT_TRUE(QFileInfo(path).isDir());
    const QStringList kept = QFileInfo(path).dir().entryList({QStringLiteral("Styles (unreadable *).tavlo")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile old(QFileInfo(path).dir().filePath(kept.front()));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("this is no document"));
    ASSERT_EQ(presented.size(), 1);
    EXPECT_TRUE(presented.front().localizedDescription().contains(kept.front()));
}

TEST(StylesLoadingTest, WithoutATemplateNothingIsMade)
{
    Sandbox sandbox;
    VTDocumentController controller;
    TavloAppDelegate delegate(controller);
    EXPECT_TRUE(TavloAppDelegate::fallbackTemplateURL().isEmpty());
    delegate.loadStyles();
    EXPECT_FALSE(delegate.stylesDocument());
    EXPECT_FALSE(QFileInfo::exists(TavloAppDelegate::stylesDocumentURL()));
}

TEST(ThemeScanTest, NestedThemesCountHiddenOnesDoNot)
{
    Sandbox sandbox;
    const QString folder = sandbox.path(QStringLiteral("connected"));
    for (const char *name : {"b.ttheme", "nested/deeper/a.ttheme", ".hidden.ttheme", ".secret/c.ttheme"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(writeDocument(path, 1)) << name;
    }
    ASSERT_TRUE(writeDocument(QDir(folder).filePath(QStringLiteral("not-a-theme.tavlo")), 1));
    ASSERT_TRUE(writeGarbage(QDir(folder).filePath(QStringLiteral("broken.ttheme"))));

    const CustomThemeScan scan = scanCustomThemes({folder, sandbox.path(QStringLiteral("absent"))}, {});
    EXPECT_EQ(scan.paths, (QStringList{QDir(folder).filePath(QStringLiteral("b.ttheme")),
                                       QDir(folder).filePath(QStringLiteral("nested/deeper/a.ttheme"))}));
    EXPECT_EQ(scan.folderDocuments.size(), 2u);
    EXPECT_FALSE(scan.userDocument);
}

TEST(ThemeScanTest, TheUserThemesFileFallsBackToTheTavloName)
{
    Sandbox sandbox;
    const QString themes = sandbox.path(QStringLiteral("Themes.ttheme"));
    const QString older = sandbox.path(QStringLiteral("Themes.tavlo"));

    EXPECT_TRUE(scanCustomThemes({}, themes).paths.isEmpty()) << "no file: no themes";

    ASSERT_TRUE(writeGarbage(themes));
    ASSERT_TRUE(writeDocument(older, 3));
    CustomThemeScan scan = scanCustomThemes({}, themes);
    EXPECT_EQ(scan.paths, QStringList{older});
    ASSERT_TRUE(scan.userDocument);
    EXPECT_EQ(scan.userDocument->portfolio()->models().size(), 3u);

    ASSERT_TRUE(writeDocument(themes, 1));
    scan = scanCustomThemes({}, themes);
    EXPECT_EQ(scan.paths, QStringList{themes});
}

TEST(ThemeScanTest, TheThemeManagerGetsFolderThemesThenTheUsersFile)
{
    Sandbox sandbox;
    const QString folder = sandbox.path(QStringLiteral("connected"));
    QDir().mkpath(folder);
    ASSERT_TRUE(writeDocument(QDir(folder).filePath(QStringLiteral("a.ttheme")), 2));
    const QString themes = sandbox.path(QStringLiteral("Themes.ttheme"));
    ASSERT_TRUE(writeDocument(themes, 1));

    ThemeManager manager;
    CustomThemeScan scan = scanCustomThemes({folder}, themes);
    GraphDocument *user = scan.userDocument.get();
    manager.setCustomThemeDocuments(std::move(scan.folderDocuments), std::move(scan.userDocument));
    ASSERT_EQ(manager.customThemes().size(), 3u);
    EXPECT_EQ(manager.customThemes().back()->sheetTitle(), QStringLiteral("Canvas 1"));
    EXPECT_TRUE(manager.customThemes().front()->isTheme());
    EXPECT_EQ(manager.customThemesDocument(), user);

    manager.setCustomThemeDocuments({}, nullptr);
    EXPECT_TRUE(manager.customThemes().empty());
    EXPECT_EQ(manager.customThemesDocument(), nullptr);
}

TEST(ThemeScanTest, OnlyFoldersServingThemesAreScanned)
{
    Sandbox sandbox;
    const QString themed = sandbox.path(QStringLiteral("themed"));
    const QString other = sandbox.path(QStringLiteral("other"));
    QDir().mkpath(themed);
    QDir().mkpath(other);
    ASSERT_TRUE(writeDocument(QDir(themed).filePath(QStringLiteral("t.ttheme")), 1));
    ASSERT_TRUE(writeDocument(QDir(other).filePath(QStringLiteral("o.ttheme")), 1));
    ConnectedFolderRegistry &registry = TavloAppDelegate::connectedFolderRegistry();
    ASSERT_TRUE(registry.addFolder(other, {ConnectedFolderUse::Templates}));
    ASSERT_TRUE(registry.addFolder(themed, {ConnectedFolderUse::Themes, ConnectedFolderUse::LinkedDocuments}));
    EXPECT_EQ(registry.folderURLs(ConnectedFolderUse::Themes), QStringList{themed});

    VTDocumentController controller;
    TavloAppDelegate delegate(controller);
    EXPECT_EQ(delegate.loadCustomThemes(), QFileInfo::exists(ThemeManager::themesURL()) ? 2 : 1);
}

} // namespace
